#pragma once

#include "platform/fb/Transaction.h"

#include <QString>
#include <memory>

namespace fb {
class Database;
class Statement;
} // namespace fb

// One short database operation: its own transaction (snapshot, wait, write by default), committed by
// commit(), rolled back otherwise; when it ends the connection is set disconnected unless it is kept.
// While a unit of work runs on the connection (DbUnit), the operation joins the unit's transaction instead:
// commit() then leaves the decision to the unit, and nothing is rolled back or disconnected when it ends.
class DbOperation
{
public:
    DbOperation(fb::Database &db, bool keepConnected, fb::TransactionOptions options = fb::SnapshotWrite);
    ~DbOperation();
    DbOperation(const DbOperation &) = delete;
    DbOperation &operator=(const DbOperation &) = delete;

    fb::Transaction &transaction() { return joined_ ? *joined_ : *transaction_; }
    std::unique_ptr<fb::Statement> prepare(const QString &sql);
    void commit();

private:
    fb::Database &db_;
    bool keepConnected_;
    fb::Transaction *joined_ = nullptr; // the unit's transaction
    std::unique_ptr<fb::Transaction> transaction_;
};
