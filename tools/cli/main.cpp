#include "CliCommand.h"

#include "platform/desktop/Messages.h"
#include "platform/fb/Client.h"
#include "platform/stop/Stop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <exception>
#include <memory>

namespace {
int usage(QTextStream &err)
{
    printCliUsage(err);
    return CliStatus::Refused;
}

int run(const CliCommand &command, const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        cliCheckOptions(command, args); // before any work
        return command.run(args, out, err);
    } catch (const CliRefusal &e) {
        err << e.message() << Qt::endl;
        return CliStatus::Refused;
    } catch (const std::exception &e) {
        err << platform::errorText(e) << Qt::endl;
        return CliStatus::Failure;
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Ctrl+C and SIGTERM stop the command: long waits give up at once, the database is closed, and the status
    // says which signal came. A command that does not end within 1.5 s is ended after the engine has closed its
    // databases.
    platform::installStopSignals([](int) { platform::endProcessAfter(1500, [] { fb::shutdownEngines(1000); }); });

    // Printing lays text out with fonts, which needs a (headless) GUI application.
    const bool painting = argc > 1 && (qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "invoice") == 0 ||
                                       qstrcmp(argv[1], "export-invoice") == 0);
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = painting ? std::make_unique<QGuiApplication>(argc, argv)
                                                     : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    // a name that is not UTF-8 would reach the command garbled, and a file of that name be said missing
    if (const QString shown = cliNonUtf8Argument(argc, argv); !shown.isEmpty()) {
        err << QStringLiteral("l'argument « %1 » n'est pas écrit en UTF-8 : renommez le fichier (par exemple avec "
                              "convmv) ou écrivez la valeur en UTF-8")
                   .arg(shown)
            << Qt::endl;
        return CliStatus::Refused;
    }
    const QString name = args.takeFirst();
    if (name == "--help" || name == "-h") {
        printCliUsage(out);
        return 0;
    }
    if (name == CliManualSourceOption) { // not in the usage: the build makes the manual page from it
        printCliManualSource(out);
        return 0;
    }
    for (const CliCommand &c : cliCommands()) {
        if (c.name != name)
            continue;
        // The core's message boxes go to standard error; an error shown means the command failed, whatever it
        // printed (the price engine reports a failing lookup and goes on).
        bool errorShown = false;
        platform::setMessageHandler([&](platform::MessageKind kind, const QString &text) {
            err << text << Qt::endl;
            errorShown = errorShown || kind == platform::MessageKind::Error;
            return false;
        });
        int status = run(c, args, out, err);
        out.flush();
        if (status == CliStatus::Success && errorShown)
            status = CliStatus::Failure;
        if (status == CliStatus::Success && out.status() != QTextStream::Ok) {
            err << "écriture impossible sur la sortie standard" << Qt::endl;
            status = CliStatus::Failure;
        }
        if (platform::stopRequested()) {
            err << (platform::stopSignal() == SIGINT ? "interrompu (Ctrl+C)" : "interrompu (signal d'arrêt)") << Qt::endl;
            return platform::stopExitStatus();
        }
        return status;
    }
    return usage(err);
}
