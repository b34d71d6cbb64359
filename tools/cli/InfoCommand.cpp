#include "CliCommand.h"

#include "app/SystemInformation.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Database.h"

namespace {
int info(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args);
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli info BASE [--user NOM --password MOT_DE_PASSE]" << Qt::endl;
        return 2;
    }
    fb::Database db;
    cliConfigureConnection(db, positional.first(), args);
    const QStringList lines =
        SystemInformationLines(ReadDatabaseInformation(db), QString(), platform::frenchLocale());
    for (const QString &line : lines)
        out << line << Qt::endl;
    return 0;
}
} // namespace

CADRELLE_CLI_COMMAND(info, "info", "info BASE [--user NOM --password MOT_DE_PASSE]", info,
                     "Affiche les versions du moteur et du schéma, les utilisateurs connectés et la taille de la base.")
