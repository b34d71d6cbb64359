#pragma once

#include <QFlags>
#include <QString>

#include <vector>

namespace Firebird
{
class ITransaction;
}

namespace fb
{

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

// A transaction on a database. It starts on demand (connecting the database if needed); the destructor rolls
// back what is still active. Disconnecting the database rolls it back too.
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

    Database *database_;
    TransactionOptions options_;
    Firebird::ITransaction *handle_ = nullptr;
    std::vector<Statement *> statements_;
};

} // namespace fb
