#pragma once

#include "platform/Error.h"

#include <QString>
#include <functional>

namespace fb
{
class Database;
}

// Backup and restore of a database through the Firebird services. A plain path is worked on in this process
// (embedded); "host:path" goes through that server's service manager, and the backup file is then a path on the
// server's disk. Each call makes its own service connection, so it may run in any one thread.

// The client library and the account that the services of a connection run with.
struct ServiceAccount {
    QString library;
    QString user;
    QString password;
};
ServiceAccount AccountOf(const fb::Database &db);

// Receives each progress line as the service reports it (in the thread that runs the service).
using ProgressLine = std::function<void(const QString &line)>;

// An impossible request, refused before anything is touched.
class BackupRefused : public platform::Error
{
public:
    using platform::Error::Error;
};

// Refuses (BackupRefused) a backup file that is the database itself.
void CheckBackupRequest(const QString &database, const QString &file);

// Backs up `database` into `file`. True on success. On failure: false, the reason in *reason, and "problème :" +
// the reason appended to the user log "brz.log" (created when missing). A local backup is written beside `file`
// (readable by its owner only) and put in its place once complete, so that a failed backup leaves no file and
// keeps a previous backup; a backup on a server's disk is written there by the server, in place.
bool BackupDatabase(const ServiceAccount &account, const QString &database, const QString &file,
                    const ProgressLine &progress = {}, QString *reason = nullptr);

// Refuses (BackupRefused) a restore onto the backup file itself, or onto an existing database without `replace`.
void CheckRestoreRequest(const ServiceAccount &account, const QString &file, const QString &database, bool replace);

// Restores `file` into `database`. With `replace` an existing database is replaced, and a missing one created;
// without it the database must not exist (BackupRefused). The engine's verdict decides: an error line of the
// service, or a restored database that does not open or that the restore left in maintenance (an incomplete
// backup), is a failure (an exception with the reason), and the target stays as it was.
// A local database is restored beside the target (readable by its owner only) and takes its name once whole and
// checked; a database in use by other connections is not replaced. On a server, which cannot rename, an existing
// database is replaced only after the backup was restored and checked beside it; a new one that fails is dropped.
void RestoreDatabase(const ServiceAccount &account, const QString &file, const QString &database, bool replace,
                     const ProgressLine &progress = {});
