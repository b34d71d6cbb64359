#pragma once

#include <QString>

#include <functional>

namespace fb
{

class Database;

// Backup and restore through the services manager. A database name "host:path" (or "host/port:path") runs the
// service on that server ("host:service_mgr") with the path as the server sees it, and so for the backup file;
// a plain path runs it in the process (embedded).
class Services
{
public:
    // Receives each progress line as the service reports it.
    using LineCallback = std::function<void(const QString &line)>;

    Services(const QString &libraryName, const QString &user, const QString &password);
    // The library, user and password of a connection.
    explicit Services(const Database &database);

    // Whether a database name names a server ("host:path", "host/port:path"): its services run there and its
    // backup files lie on the server's disk.
    static bool onServer(const QString &databaseName);

    // Without a callback the service runs quietly. Failures raise fb::Error with the service's text, and so does an
    // error line in the service's output ("gbak: ERROR:…", "ERROR: Backup incomplete"). A server name without a
    // password is refused before the server is asked.
    void backup(const QString &database, const QString &backupFile, const LineCallback &verbose = {}) const;
    // replace: overwrite an existing database; otherwise the database must not exist yet.
    void restore(const QString &backupFile, const QString &database, bool replace,
                 const LineCallback &verbose = {}) const;

private:
    QString libraryName_;
    QString user_;
    QString password_;
};

} // namespace fb
