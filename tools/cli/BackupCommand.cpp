// cadrelle-cli backup: backs a database (a path, or "host:path" on a server) up into a Firebird backup file (on
// the server's disk for a server database).
#include "CliCommand.h"

#include "db/Connection.h"
#include "db/DatabaseBackup.h"
#include "platform/fb/Client.h"

#include <QThread>

namespace
{

const QString Usage = QStringLiteral("backup BASE FICHIER [--verbose] [--user NOM --password MOT_DE_PASSE]");

int backup(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList positional = cliPositional(args, {"--verbose"});
    if (positional.size() != 2) {
        err << "utilisation : cadrelle-cli " << Usage << Qt::endl;
        return 2;
    }
    // The embedded engine is stopped before the process ends, its threads must not outlive its library; the
    // thread of a service still winds down for a moment after the service's last line.
    const struct EngineStop {
        ~EngineStop()
        {
            QThread::msleep(1000);
            fb::Client::shutdownAll();
        }
    } engineStop;
    const ServiceAccount account{QString(), cliOption(args, "--user", DefaultUser),
                                 cliOption(args, "--password", DefaultPassword)};
    ProgressLine progress;
    if (cliFlag(args, "--verbose"))
        progress = [&out](const QString &line) { out << line << Qt::endl; };
    QString reason;
    if (!BackupDatabase(account, positional.at(0), positional.at(1), progress, &reason)) {
        err << reason << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

CADRELLE_CLI_COMMAND(backup, "backup", Usage, backup,
                     "Sauvegarde une base (un fichier, ou HÔTE:CHEMIN sur un serveur Firebird) dans un fichier de "
                     "sauvegarde Firebird, écrit sur le disque du serveur pour une base de serveur ; une sauvegarde "
                     "précédente n'est remplacée qu'une fois la nouvelle complète ; avec --verbose, affiche les lignes "
                     "du service.")
