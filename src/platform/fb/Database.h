#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace Firebird
{
class IAttachment;
}

namespace fb
{

class Client;
class Transaction;

// Refuses a plain path that exists and is not a regular file (a folder, a named pipe, a device): opening one
// would hang or fail obscurely.
void refuseSpecialFile(const QString &name);

// Refuses, in French, a server name ("host:path") without a password (nor Firebird's ISC_PASSWORD, which the client
// library would send): a server checks one, and nothing in the program supplies it.
void requirePasswordForServer(const QString &name, const QString &password);

// One connection to a Firebird database. "host:path" (or "host/port:path") goes through the server, a plain path
// opens the database with the embedded engine only (never through a local server). Processes share an embedded
// file (fb::prepareSharedEngine); when an engine that does not share holds it, connecting retries for busyWait
// before it fails with a French message. The connection opens on demand: the first transaction or statement that needs it
// connects. Parameters changed while connected apply from the next connection.
class Database : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ databaseName WRITE setDatabaseName)
    Q_PROPERTY(QString UserName READ userName WRITE setUserName)
    Q_PROPERTY(QString PassWord READ passWord WRITE setPassWord)
    Q_PROPERTY(QString CharacterSet READ characterSet WRITE setCharacterSet)
    Q_PROPERTY(QString LibraryName READ libraryName WRITE setLibraryName)
    Q_PROPERTY(QStringList Params READ params WRITE setParams)
    Q_PROPERTY(bool Connected READ connected WRITE setConnected)

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &name) { databaseName_ = name; }
    QString userName() const { return userName_; }
    void setUserName(const QString &name) { userName_ = name; }
    QString passWord() const { return passWord_; }
    void setPassWord(const QString &password) { passWord_ = password; }
    QString libraryName() const { return libraryName_; }
    void setLibraryName(const QString &name) { libraryName_ = name; }

    // Connection parameters as "name=value" lines: "sql_dialect=3", "lc_ctype=UTF8", "sql_role_name=R".
    QStringList params() const { return params_; }
    void setParams(const QStringList &params) { params_ = params; }

    // The connection character set: the "lc_ctype" parameter ("NONE" when there is none); setting it rewrites
    // that parameter.
    QString characterSet() const;
    void setCharacterSet(const QString &name);

    bool connected() const { return attachment_ != nullptr; }
    static constexpr int DefaultBusyWait = 10000; // ms
    void setBusyWait(int milliseconds) { busyWait_ = milliseconds; }
    void setConnected(bool value);
    void connect();
    // Rolls back the transactions still active on the connection, then closes it.
    void disconnect();

    // Runs one statement without parameters in its own transaction (snapshot, wait, write), committed at once.
    void executeImmediate(const QString &sql);

    // The transaction that the program's operations on this connection join while a unit of work runs on it
    // (DbUnit): they then commit or roll back together. None otherwise.
    Transaction *unitTransaction() const { return unitTransaction_; }
    void setUnitTransaction(Transaction *transaction) { unitTransaction_ = transaction; }

    // Creates a new database (SQL dialect 3) and leaves it closed.
    static void createDatabase(const QString &name, const QString &user, const QString &password, int pageSize = 8192,
                               const QString &defaultCharSet = "UTF8", const QString &libraryName = {});
    // Removes a database and its file.
    static void dropDatabase(const QString &name, const QString &user, const QString &password,
                             const QString &libraryName = {});

    // For the binding: the open attachment (connecting first), the loaded client, the SQL dialect, the character
    // set id of the open connection, and a number that changes with every new connection.
    Firebird::IAttachment *attachment();
    Client &client();
    unsigned dialect() const;
    int connectionCharSet() const { return connectionCharSet_; }
    quint64 generation() const { return generation_; }

signals:
    void afterConnect();
    void afterDisconnect();

private:
    friend class Transaction;
    void attach(Transaction *transaction);
    void detach(Transaction *transaction);
    QString param(const QString &name) const;

    QString databaseName_;
    QString userName_;
    QString passWord_;
    QString libraryName_;
    QStringList params_;
    Firebird::IAttachment *attachment_ = nullptr;
    Client *client_ = nullptr;
    int connectionCharSet_ = 0;
    quint64 generation_ = 0;
    int busyWait_ = DefaultBusyWait;
    std::vector<Transaction *> transactions_;
    Transaction *unitTransaction_ = nullptr;
};

} // namespace fb
