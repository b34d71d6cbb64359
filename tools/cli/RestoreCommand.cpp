// cadrelle-cli restore: restores a Firebird backup file into a database (a path, or "host:path" on a server
// whose disk holds the file). Without --replace an existing database is refused.
#include "ServiceCommand.h"

#include "platform/Error.h"

namespace
{

const QString Usage =
    QStringLiteral("restore FICHIER BASE [--replace] [--verbose] [--user NOM --password MOT_DE_PASSE]");

int restore(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Two positional arguments are expected: the backup file first, then the target database.
    const QStringList positional = cliPositional(args, {"--replace", "--verbose"});
    if (positional.size() != 2) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        // A wrong argument count gives status 2, the same status as a refused backup.
        return 2;
    }
    // The run object is built from the target database and the arguments, before the try block.
    // Its destructor therefore runs on every way out of this function, including when a refusal is
    // thrown.
    const ServiceCommandRun run(args, positional.at(1), out);
    try {
        // The replace flag is read straight from the arguments. The progress callback stays empty
        // unless --verbose was given.
        RestoreDatabase(run.account, positional.at(0), positional.at(1), cliFlag(args, "--replace"), run.progress);
    } catch (const BackupRefused &refused) {
        // A refused backup is caught before the general handler and thrown again as a CliRefusal.
        // The main program reports that with the refused status instead of a plain failure.
        throw CliRefusal(refused.message());
    } catch (const std::exception &e) {
        // Any other error prints one line of text and gives status 1.
        err << platform::errorText(e) << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(restore, "restore", Usage, restore,
                     "Restaure un fichier de sauvegarde Firebird dans une base (un fichier, ou HÔTE:CHEMIN sur un "
                     "serveur, le fichier étant alors sur le disque du serveur) ; une base existante n'est remplacée "
                     "qu'avec --replace (sinon état 2), une fois la sauvegarde entièrement relue et si personne ne "
                     "l'utilise. Une ligne d'erreur du service, ou une base restaurée qui ne s'ouvre pas ou que la "
                     "restauration laisse en maintenance (sauvegarde incomplète), est un échec (état 1) qui laisse la "
                     "cible telle qu'elle était ; la sauvegarde elle-même est refusée comme cible (état 2) ; avec "
                     "--verbose, affiche les lignes du service.",
                     QList<CliOption>{cliSwitch("--replace"), cliSwitch("--verbose")} + cliAccountOptions())
