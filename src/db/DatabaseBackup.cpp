#include "db/DatabaseBackup.h"

#include "db/Connection.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Services.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/files/StagedFile.h"
#include "session/TConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

ServiceAccount AccountOf(const fb::Database &db)
{
    return {db.libraryName(), db.userName(), db.passWord()};
}

namespace
{

// Firebird's codes for a file that is no database, and for a file that cannot be opened (a missing one).
constexpr long NotADatabase = 335544323L; // isc_bad_db_format
constexpr long CannotOpen = 335544344L;   // isc_io_error

// Whether two names of the same kind (plain paths, or paths on one server) name one file. The files of a server
// are compared by their names, since this machine cannot look at them.
bool sameFile(const QString &first, const QString &second)
{
    if (fb::Services::onServer(first) || fb::Services::onServer(second)) {
        QString path;
        fb::namesServer(first, nullptr, &path);
        QString otherPath;
        fb::namesServer(second, nullptr, &otherPath);
        return QDir::cleanPath(path) == QDir::cleanPath(otherPath);
    }
    return platform::sameExistingFile(first, second) ||
           QFileInfo(first).absoluteFilePath() == QFileInfo(second).absoluteFilePath();
}

// `file` as the service of `database` sees it: a path on the server's disk takes the database's server.
QString onTheSameServer(const QString &database, const QString &file)
{
    QString host;
    fb::namesServer(database, &host);
    return host.isEmpty() || fb::Services::onServer(file) ? file : host + ':' + file;
}

// A connection on `database` with the services' account.
void configure(fb::Database &db, const ServiceAccount &account, const QString &database)
{
    ConfigureConnection(db, database, {account.user, account.password});
    db.setLibraryName(account.library);
}

// Opens a restored database and refuses one that the restore left in maintenance: the engine brings a database
// on line only once the whole backup has been read.
void checkRestored(const ServiceAccount &account, const QString &database)
{
    fb::Database db;
    configure(db, account, database);
    int shutdownMode = 0;
    {
        fb::Transaction transaction(db);
        fb::Statement statement(transaction, QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE"));
        statement.execute();
        shutdownMode = statement.fetch() ? statement.value(0).toInt() : 0;
        transaction.commit();
    }
    db.disconnect();
    if (shutdownMode != 0)
        throw platform::Error(
            QStringLiteral("la sauvegarde est incomplète : le moteur n'a pas pu la relire jusqu'au bout"));
}

// Whether a database exists on a server: it opens, or the server says it is not a database; it does not when the
// server cannot open the file. Any other answer (an account refused, a database shut down) is raised: a restore
// could not tell what it would create or drop.
bool existsOnServer(const ServiceAccount &account, const QString &database)
{
    fb::Database probe;
    configure(probe, account, database);
    try {
        probe.connect();
    } catch (const fb::Error &e) {
        if (e.gdsCode() == NotADatabase)
            return true;
        if (e.gdsCode() == CannotOpen)
            return false;
        throw;
    }
    probe.disconnect();
    return true;
}

void dropQuietly(const ServiceAccount &account, const QString &database)
{
    // The server may still hold a database that a failed restore has just left, for a moment: the drop is tried
    // again for a few seconds, unless there is no such file.
    for (int attempt = 0;; ++attempt) {
        try {
            fb::Database::dropDatabase(database, account.user, account.password, account.library);
            return;
        } catch (const fb::Error &e) {
            if (e.gdsCode() == CannotOpen || attempt >= 25)
                return; // nothing there, or nothing that can be dropped
        } catch (const std::exception &) {
            return;
        }
        QThread::msleep(200);
    }
}

// Removes the local database that a restore replaces. A database that other connections use is refused with the
// engine's own message and left; a file that is no database is simply removed.
void removeReplacedDatabase(const ServiceAccount &account, const QString &database)
{
    {
        fb::Database probe;
        configure(probe, account, database);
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

// An empty file readable by its owner only, for the engine to write the backup into.
void createPrivateFile(const QString &path)
{
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw platform::Error(QStringLiteral("Impossible d'écrire la sauvegarde « %1 » : %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

void backupLocally(const fb::Services &services, const QString &database, const QString &file,
                   const ProgressLine &progress)
{
    if (QFileInfo(file).isDir())
        throw platform::Error(QStringLiteral("%1 est un dossier").arg(file));
    platform::removeAbandonedParts(file);
    const QString part = platform::stagedPartPath(file);
    try {
        createPrivateFile(part);
        services.backup(database, part, progress);
        platform::publishPart(part, file, true); // a previous backup is replaced in one step
    } catch (const std::exception &e) {
        QFile::remove(part);
        // the user knows the backup file, never its temporary name
        QString text = platform::errorText(e);
        if (!text.contains(part))
            throw;
        throw platform::Error(text.replace(part, file));
    }
}

void restoreLocally(const ServiceAccount &account, const fb::Services &services, const QString &file,
                    const QString &database, bool replace, const ProgressLine &progress)
{
    platform::removeAbandonedParts(database);
    const QString part = platform::stagedPartPath(database);
    QFile::remove(part);
    try {
        services.restore(file, part, false, progress);
        checkRestored(account, part);
        QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const bool replacing = replace && (QFileInfo::exists(database) || QFileInfo(database).isSymLink());
        if (replacing)
            removeReplacedDatabase(account, database);
        platform::publishPart(part, database, replacing);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

// The copy that proves a backup on a server before it replaces a database there: ".NAME.part" beside it.
QString serverProof(const QString &database)
{
    QString host;
    QString path;
    fb::namesServer(database, &host, &path);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return host + ':' + path.left(slash + 1) + '.' + path.mid(slash + 1) + QStringLiteral(".part");
}

void restoreOnServer(const ServiceAccount &account, const fb::Services &services, const QString &file,
                     const QString &database, bool replace, const ProgressLine &progress)
{
    if (replace) {
        // The engine's replace drops the database before it reads the backup: the backup is first restored and
        // checked beside it, that copy dropped, and only then the database replaced.
        const QString proof = serverProof(database);
        dropQuietly(account, proof); // what a killed run left
        try {
            services.restore(file, proof, false, progress);
            checkRestored(account, proof);
        } catch (...) {
            dropQuietly(account, proof);
            throw;
        }
        dropQuietly(account, proof);
        if (progress)
            progress(QStringLiteral("La sauvegarde est lisible : remplacement de ") + database);
        services.restore(file, database, true, progress);
        checkRestored(account, database);
        return;
    }
    try {
        services.restore(file, database, false, progress);
        checkRestored(account, database);
    } catch (...) {
        dropQuietly(account, database); // no half-made database left under the new name
        throw;
    }
}

} // namespace

void CheckBackupRequest(const QString &database, const QString &file)
{
    if (sameFile(database, onTheSameServer(database, file)))
        throw BackupRefused(
            QStringLiteral("la sauvegarde « %1 » serait écrite sur la base elle-même : choisissez un autre fichier")
                .arg(file));
}

bool BackupDatabase(const ServiceAccount &account, const QString &database, const QString &file,
                    const ProgressLine &progress, QString *reason)
{
    try {
        CheckBackupRequest(database, file);
        const fb::Services services(account.library, account.user, account.password);
        if (fb::Services::onServer(database))
            services.backup(database, file, progress);
        else
            backupLocally(services, database, file, progress);
        return true;
    } catch (const std::exception &e) {
        const QString text = platform::errorText(e);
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

void CheckRestoreRequest(const ServiceAccount &account, const QString &file, const QString &database, bool replace)
{
    if (sameFile(database, onTheSameServer(database, file)))
        throw BackupRefused(
            QStringLiteral("la base « %1 » serait restaurée sur sa propre sauvegarde : choisissez un autre nom")
                .arg(database));
    if (replace)
        return;
    // said in our words: the engine's own refusal names a switch of its own tool
    const bool exists = fb::Services::onServer(database)
                            ? existsOnServer(account, database)
                            : QFileInfo::exists(database) || QFileInfo(database).isSymLink();
    if (exists)
        throw BackupRefused(
            QStringLiteral("la base %1 existe déjà : elle n'est remplacée que sur demande").arg(database));
}

void RestoreDatabase(const ServiceAccount &account, const QString &file, const QString &database, bool replace,
                     const ProgressLine &progress)
{
    CheckRestoreRequest(account, file, database, replace);
    const fb::Services services(account.library, account.user, account.password);
    if (fb::Services::onServer(database))
        restoreOnServer(account, services, file, database, replace, progress);
    else
        restoreLocally(account, services, file, database, replace, progress);
}
