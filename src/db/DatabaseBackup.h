#pragma once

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

// Backs up `database` into `file`. True on success. On failure: false, the reason in *reason, and "problème :" +
// the reason appended to the user log "brz.log" (created when missing). A local backup is written beside `file`
// and put in its place once complete, so that a failed backup leaves no file and keeps a previous backup.
bool BackupDatabase(const ServiceAccount &account, const QString &database, const QString &file,
                    const ProgressLine &progress = {}, QString *reason = nullptr);

// Restores `file` into `database`. With `replace` an existing database is replaced, and a missing one created;
// without it the database must not exist. Raises fb::Error with the service's text; an existing database that
// the restore could not replace (in use by other connections, an unreadable backup) is left as it was.
void RestoreDatabase(const ServiceAccount &account, const QString &file, const QString &database, bool replace,
                     const ProgressLine &progress = {});
