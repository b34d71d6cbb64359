#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QTimer;

namespace Firebird
{
class IAttachment;
}

namespace fb
{

class Attachment;
class Client;
class Error;
class Transaction;
struct DefinitionChange;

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
//
// Disconnecting a connection to a server lets its attachment rest for a while (LineRestTime) instead of closing
// it: the next connection with the same parameters takes it up again, with the statements it prepared and its
// shared read transaction, without the requests of a new attachment; for the program it is disconnected all the
// same (transactions rolled back, afterDisconnect, connected() false). An attachment found lost when taken up is
// replaced before anything runs. closeRestingLines() closes the resting attachments to a database (before it is
// dropped or replaced); an embedded connection always closes.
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

    bool connected() const { return line_ != nullptr; }
    static constexpr int DefaultBusyWait = 10000; // ms
    void setBusyWait(int milliseconds) { busyWait_ = milliseconds; }
    void setConnected(bool value);
    void connect();
    // Rolls back the transactions still active on the connection, then closes it (see above for a server).
    void disconnect();
    // Disconnects and closes the attachment even to a server.
    void close();

    // How long a disconnected attachment to a server waits to be taken up again before it closes.
    static constexpr int LineRestTime = 180000; // ms
    // Closes the resting attachments of this process to the database `name`.
    static void closeRestingLines(const QString &name);

    // Requests this connection sent to its server, over every attachment it made (0 on the embedded engine): each
    // call that went to the server, as the kernel counted the data its socket sent.
    quint64 roundTrips() const;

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
    // set id of the open connection, and a number that changes with every new attachment.
    Firebird::IAttachment *attachment();
    Attachment &line();
    Client &client();
    unsigned dialect() const;
    int connectionCharSet() const { return connectionCharSet_; }
    quint64 generation() const;
    // A call failed: when the attachment was just taken up from its rest and the error says the connection is
    // lost, replaces it (the transactions of the old one are let go) and returns true: the call can be made again.
    bool reviveAfter(const Error &error);
    // Before a statement changes the database's definition: the prepared statements it concerns are freed.
    void changingDefinition(const DefinitionChange &change);

signals:
    void afterConnect();
    void afterDisconnect();

private:
    friend class Transaction;
    void attach(Transaction *transaction);
    void detach(Transaction *transaction);
    QString param(const QString &name) const;
    QString lineKey() const;
    bool takeRestingLine();
    void attachNew();
    void endTransactions(bool &failed);
    void closeOwnRestingLine(bool onlyWhenOld);

    QString databaseName_;
    QString userName_;
    QString passWord_;
    QString libraryName_;
    QStringList params_;
    std::unique_ptr<Attachment> line_;
    QString lineKey_; // the parameters line_ was made with
    Client *client_ = nullptr;
    int connectionCharSet_ = 0;
    quint64 generation_ = 0;
    std::atomic<quint64> closedRoundTrips_ = 0;
    QTimer *restTimer_ = nullptr;
    int busyWait_ = DefaultBusyWait;
    std::vector<Transaction *> transactions_;
    Transaction *unitTransaction_ = nullptr;
};

} // namespace fb
