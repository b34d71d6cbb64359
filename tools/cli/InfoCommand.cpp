#include "CliCommand.h"

#include "app/SystemInformation.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Database.h"

namespace {
int info(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    if (positional.size() != 1) {
        err << "usage: cadrelle-cli info DATABASE [--user NAME --password PASSWORD]" << Qt::endl;
        return 2;
    }
    fb::Database db;
    db.setDatabaseName(positional.first());
    db.setUserName(cliOption(args, "--user", "SYSDBA"));
    db.setPassWord(cliOption(args, "--password", "plumbrook"));
    db.setParams({"sql_dialect=3", "lc_ctype=UTF8"});
    db.setCharacterSet("UTF8");
    const QStringList lines =
        SystemInformationLines(ReadDatabaseInformation(db), QString(), platform::frenchLocale());
    for (const QString &line : lines)
        out << line << Qt::endl;
    return 0;
}
} // namespace

CADRELLE_CLI_COMMAND(info, "info", "info DATABASE [--user NAME --password PASSWORD]", info)
