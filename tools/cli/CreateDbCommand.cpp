/*
 * Creates a new database from the program's scripts, optionally with demonstration data, and
 * prints each line of the creation log as it comes.
 */
#include "CliCommand.h"

#include "db/DatabaseCreation.h"

namespace {
int createDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // "--demo" is the only switch; any other "--" argument takes the one after it as its value.
    const QStringList positional = cliPositional(args, {"--demo"});
    if (positional.size() != 1) {
        err << "utilisation : cadrelle-cli create-db CHEMIN [--demo] [--user NOM --password MOT_DE_PASSE]" << Qt::endl;
        return 2;
    }
    // cliAccount is used instead of cliConfigureConnection, which refuses a local database file
    // that does not exist yet, as here before creation.
    CreateDatabaseFromScripts(positional.first(), cliFlag(args, "--demo"), cliAccount(positional.first(), args),
                              [&out](const QString &line) { out << line << Qt::endl; });
    return 0;
}
} // namespace

CADRELLE_CLI_COMMAND(createDb, "create-db", "create-db CHEMIN [--demo] [--user NOM --password MOT_DE_PASSE]", createDb,
                     "Crée une base de données vide (un fichier, ou HÔTE:CHEMIN sur un serveur Firebird) à partir des "
                     "scripts du programme ; avec --demo, y charge les données de démonstration.",
                     QList<CliOption>{cliSwitch("--demo")} + cliAccountOptions())
