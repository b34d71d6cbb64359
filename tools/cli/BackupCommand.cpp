// cadrelle-cli backup: backs a database (a path, or "host:path" on a server) up into a Firebird backup file (on
// the server's disk for a server database).
#include "ServiceCommand.h"

namespace
{

const QString Usage = QStringLiteral("backup BASE FICHIER [--verbose] [--user NOM --password MOT_DE_PASSE]");

int backup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // "--verbose" is the only switch, so every other "--" argument drops the argument after it as
    // its value. For example, "backup a.fdb b.fbk --user u --password p" leaves just a.fdb and
    // b.fbk.
    const QStringList positional = cliPositional(args, {"--verbose"});
    if (positional.size() != 2) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    // The request is checked before any account or connection is made. A BackupRefused is rethrown
    // as a CliRefusal, so main exits with status 2 instead of 1.
    try {
        CheckBackupRequest(positional.at(0), positional.at(1));
    } catch (const BackupRefused &refused) {
        throw CliRefusal(refused.message());
    }
    const ServiceCommandRun run(args, positional.at(0), out);
    QString reason;
    // A false return sends the reason to err and gives status 1, after the run built above has
    // supplied the account and the progress output.
    if (!BackupDatabase(run.account, positional.at(0), positional.at(1), run.progress, &reason)) {
        err << reason << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(backup, "backup", Usage, backup,
                     "Sauvegarde une base (un fichier, ou HÔTE:CHEMIN sur un serveur Firebird) dans un fichier de "
                     "sauvegarde Firebird, écrit sur le disque du serveur pour une base de serveur ; une sauvegarde "
                     "locale est lisible par son propriétaire seul, et une sauvegarde précédente n'est remplacée "
                     "qu'une fois la nouvelle complète ; la base elle-même est refusée comme fichier de sauvegarde "
                     "(état 2) ; avec --verbose, affiche les lignes du service.",
                     QList<CliOption>{cliSwitch("--verbose")} + cliAccountOptions())
