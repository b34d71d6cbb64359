#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <vector>

namespace Firebird
{
class ITransaction;
}

namespace fb
{

class Attachment;
class Database;
class Statement;

enum class TransactionOption : unsigned {
    Concurrency = 0x01, // snapshot
    Consistency = 0x02, // table-locking snapshot
    ReadCommitted = 0x04,
    RecordVersion = 0x08, // with ReadCommitted: read the last committed version
    Wait = 0x10,
    NoWait = 0x20,
    Read = 0x40,
    Write = 0x80,
};
Q_DECLARE_FLAGS(TransactionOptions, TransactionOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TransactionOptions)

// The option sets the program uses: the stores' default, the module's reading and writing transactions.
inline constexpr TransactionOptions SnapshotWrite =
    TransactionOption::Concurrency | TransactionOption::Wait | TransactionOption::Write;
inline constexpr TransactionOptions ReadCommittedRead = TransactionOption::ReadCommitted |
                                                        TransactionOption::RecordVersion | TransactionOption::NoWait |
                                                        TransactionOption::Read;
inline constexpr TransactionOptions ConsistencyWrite = TransactionOption::Consistency | TransactionOption::Write;

// The transaction parameter block of a set of options.
QByteArray transactionParameters(TransactionOptions options);

// A transaction on a database. It starts on demand, when a statement first runs in it (connecting the database if
// needed; preparing a statement starts nothing); the destructor rolls back what is still active. Disconnecting the
// database rolls it back too.
//
// A transaction of exactly the ReadCommittedRead options starts nothing of its own: it reads in the connection's
// shared read transaction (same options), which stays open from one reader to the next, so that neither starting
// nor ending it goes to the server. Its commit and rollback close its statements' cursors.
class Transaction
{
public:
    explicit Transaction(Database &database, TransactionOptions options = SnapshotWrite);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Database &database() const;
    TransactionOptions options() const { return options_; }
    void setOptions(TransactionOptions options) { options_ = options; }

    bool active() const { return handle_ != nullptr; }
    // Reads in the connection's shared read transaction (see above).
    bool shared() const { return options_ == ReadCommittedRead; }
    void start();
    void commit();
    void rollback();
    void commitRetaining();

    // Runs one statement without parameters in this transaction.
    void executeImmediate(const QString &sql);

    // For the binding: the running transaction, started when needed.
    Firebird::ITransaction *handle();

private:
    friend class Database;
    friend class Statement;
    void abandon();
    void closeCursors();
    void end(bool commit);
    void startOnServer();

    Database *database_;
    TransactionOptions options_;
    Firebird::ITransaction *handle_ = nullptr;
    Attachment *borrowedFrom_ = nullptr; // handle_ is this attachment's shared read transaction
    std::vector<Statement *> statements_;
};

} // namespace fb
