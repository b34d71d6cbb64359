#include "db/DatabaseBackup.h"

#include "db/Connection.h"
#include "platform/Error.h"
#include "platform/fb/Error.h"
#include "platform/fb/Database.h"
#include "platform/fb/Services.h"
#include "session/TConfig.h"

#include <QFile>
#include <QFileInfo>

ServiceAccount AccountOf(const fb::Database &db)
{
    return {db.libraryName(), db.userName(), db.passWord()};
}

bool BackupDatabase(const ServiceAccount &account, const QString &database, const QString &file,
                    const ProgressLine &progress, QString *reason)
{
    const fb::Services services(account.library, account.user, account.password);
    // A local backup goes to a file of its own first: the previous backup stays whole until the new one is.
    const bool local = !fb::Services::onServer(database);
    const QString written = local ? file + QStringLiteral(".partiel") : file;
    try {
        if (local)
            QFile::remove(written);
        services.backup(database, written, progress);
        if (local) {
            if (QFileInfo(file).isDir())
                throw platform::Error(QStringLiteral("%1 est un dossier").arg(file));
            if (QFile::exists(file) && !QFile::remove(file))
                throw platform::Error(QStringLiteral("la sauvegarde précédente %1 ne peut pas être remplacée").arg(file));
            if (!QFile::rename(written, file))
                throw platform::Error(QStringLiteral("la sauvegarde ne peut pas être renommée en %1").arg(file));
        }
        return true;
    } catch (const std::exception &e) {
        QString text = platform::errorText(e);
        if (local) {
            QFile::remove(written);
            // the user knows the backup file, never its temporary name
            text.replace(written, file);
        }
        if (reason)
            *reason = text;
        try {
            WriteUserLog(QStringLiteral("problème :") + text, UserLog::Create);
        } catch (const std::exception &) {
            // the log cannot be written: the reason still reaches the caller
        }
        return false;
    }
}

namespace
{

// Firebird's code for a file that is no database.
constexpr long NotADatabase = 335544323L; // isc_bad_db_format

// Removes the local database that a restore replaces. A database that other connections use is refused with the
// engine's own message and left; a file that is no database is simply removed.
void removeReplacedDatabase(const ServiceAccount &account, const QString &database)
{
    {
        fb::Database probe;
        ConfigureConnection(probe, database, account.user, account.password);
        probe.setLibraryName(account.library);
        try {
            probe.connect();
        } catch (const fb::Error &e) {
            if (e.gdsCode() != NotADatabase)
                throw;
            if (!QFile::remove(database))
                throw platform::Error(QStringLiteral("%1 ne peut pas être remplacé").arg(database));
            return;
        }
        probe.disconnect();
    }
    fb::Database::dropDatabase(database, account.user, account.password, account.library);
}

} // namespace

void RestoreDatabase(const ServiceAccount &account, const QString &file, const QString &database, bool replace,
                     const ProgressLine &progress)
{
    const fb::Services services(account.library, account.user, account.password);
    const QString staged = database + QStringLiteral(".restauration");
    if (!replace) {
        // said in our words: the engine's own refusal names a switch of its own tool
        if (!fb::Services::onServer(database) && QFileInfo::exists(database))
            throw platform::Error(
                QStringLiteral("la base %1 existe déjà : elle n'est remplacée que sur demande").arg(database));
        services.restore(file, database, false, progress);
    } else if (fb::Services::onServer(database)) {
        // The engine's replace drops the database before reading the backup: an unreadable backup would leave
        // nothing. The backup is first restored beside it, as a proof, and that copy dropped.
        try {
            fb::Database::dropDatabase(staged, account.user, account.password, account.library);
        } catch (const fb::Error &) {
            // no copy left by an earlier attempt
        }
        services.restore(file, staged, false, progress);
        fb::Database::dropDatabase(staged, account.user, account.password, account.library);
        if (progress)
            progress(QStringLiteral("La sauvegarde est lisible : remplacement de ") + database);
        services.restore(file, database, true, progress);
    } else if (!QFileInfo::exists(database)) {
        services.restore(file, database, true, progress);
    } else {
        // Restored beside the database, which is replaced only once the restore succeeded.
        QFile::remove(staged);
        try {
            services.restore(file, staged, false, progress);
            removeReplacedDatabase(account, database);
        } catch (...) {
            QFile::remove(staged);
            throw;
        }
        // the restored database is kept under its temporary name should the rename fail
        if (!QFile::rename(staged, database))
            throw platform::Error(
                QStringLiteral("la base restaurée %1 ne peut pas être renommée en %2").arg(staged, database));
    }
}
