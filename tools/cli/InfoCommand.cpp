/*
 * cadrelle-cli info opens the one database named as the single positional argument and reads its
 * information. It prints that information line by line in the French locale. It ends in failure
 * when no schema version was found.
 */
#include "CliCommand.h"

#include "db/SystemInformation.h"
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
    db.connect(); // a missing, unreadable or broken file fails here
    const DatabaseInformation information = ReadDatabaseInformation(db);
    const QStringList lines = SystemInformationLines(information, QString(), platform::frenchLocale());
    for (const QString &line : lines)
        out << line << Qt::endl;
    // "version inconnue" is the text ReadDatabaseInformation gives when the base has no schema
    // version. The lines above are printed first, so the engine and size details still reach the
    // output before status Failure.
    if (information.schemaVersion == QLatin1String("version inconnue")) {
        err << "« " << positional.first() << " » n'est pas une base de Cadrelle Transport complète (pas de version de schéma)."
            << Qt::endl;
        return CliStatus::Failure;
    }
    return CliStatus::Success;
}
} // namespace

CADRELLE_CLI_COMMAND(info, "info", "info BASE [--user NOM --password MOT_DE_PASSE]", info,
                     "Affiche les versions du moteur et du schéma, les utilisateurs connectés et la taille de la base.",
                     cliAccountOptions())
