#include "CliCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <exception>
#include <memory>

namespace {
int usage(QTextStream &err)
{
    printCliUsage(err);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    // Printing lays text out with fonts, which needs a (headless) GUI application.
    const bool painting = argc > 1 && qstrcmp(argv[1], "print") == 0;
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = painting ? std::make_unique<QGuiApplication>(argc, argv)
                                                     : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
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
        try {
            return c.run(args, out, err);
        } catch (const std::exception &e) {
            err << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
    }
    return usage(err);
}
