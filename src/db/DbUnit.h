#pragma once

#include "platform/fb/Transaction.h"

#include <memory>

namespace fb
{
class Database;
}

// A unit of work: one transaction for everything the program does on a connection while it lives. Every
// DbOperation made on that connection meanwhile (the stores' loads and writes, the queries of a subsystem) joins
// it, so that their writes become durable together by commit(), or not at all: a unit that ends without commit,
// an exception or a killed process leaves nothing of them. A refused write of a store is then thrown to the unit's
// owner rather than shown. A unit opened while another runs on the same connection joins it too, and leaves the
// commit to it. When the outermost unit ends the connection is set disconnected, as an operation's is.
class DbUnit
{
public:
    explicit DbUnit(fb::Database &db, fb::TransactionOptions options = fb::SnapshotWrite);
    ~DbUnit();
    DbUnit(const DbUnit &) = delete;
    DbUnit &operator=(const DbUnit &) = delete;

    // Whether this unit joined another one that runs on the connection.
    bool joined() const { return !transaction_; }
    void commit();

    // Whether a unit of work runs on the connection.
    static bool running(const fb::Database &db);

private:
    fb::Database &db_;
    std::unique_ptr<fb::Transaction> transaction_;
};
