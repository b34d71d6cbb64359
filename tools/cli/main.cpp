#include "CliCommand.h"

#include <QCoreApplication>
#include <exception>

namespace {
int usage(QTextStream &err)
{
    err << "usage: cadrelle-cli COMMAND ..." << Qt::endl;
    for (const CliCommand &c : cliCommands())
        err << "  " << c.usage << Qt::endl;
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(err);
    const QString name = args.takeFirst();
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
