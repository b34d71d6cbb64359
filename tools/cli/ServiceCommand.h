#pragma once

// What cadrelle-cli backup and restore share: the service account of the database (cliAccount), the progress lines
// that --verbose prints, and the embedded engine stopped before the process ends.
#include "CliCommand.h"

#include "db/Connection.h"
#include "db/DatabaseBackup.h"
#include "platform/fb/Client.h"

#include <QThread>

class ServiceCommandRun
{
public:
    ServiceCommandRun(const QStringList &args, const QString &database, QTextStream &out)
        : account(serviceAccount(cliAccount(database, args)))
    {
        if (cliFlag(args, "--verbose"))
            progress = [&out](const QString &line) { out << line << Qt::endl; };
    }
    // The engine's threads must not outlive its library; the thread of a service still winds down for a moment
    // after the service's last line.
    ~ServiceCommandRun()
    {
        QThread::msleep(1000);
        fb::Client::shutdownAll();
    }
    ServiceCommandRun(const ServiceCommandRun &) = delete;
    ServiceCommandRun &operator=(const ServiceCommandRun &) = delete;

    const ServiceAccount account;
    ProgressLine progress;

private:
    static ServiceAccount serviceAccount(const DatabaseAccount &account)
    {
        return {QString(), account.user, account.password};
    }
};
