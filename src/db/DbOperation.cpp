/*
 * Gives a short operation a transaction, either its own or the connection's unit transaction,
 * which it joins. Only an owned transaction is committed, rolled back on destruction, or followed
 * by a disconnect.
 */
#include "db/DbOperation.h"

#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"

DbOperation::DbOperation(fb::Database &db, bool keepConnected, fb::TransactionOptions options)
    : db_(db), keepConnected_(keepConnected), joined_(db.unitTransaction())
{
    if (!joined_)
        transaction_ = std::make_unique<fb::Transaction>(db, options);
}

DbOperation::~DbOperation()
{
    if (joined_)
        return;
    // Failures are swallowed because a destructor must not throw.
    try {
        if (transaction_->active())
            transaction_->rollback();
    } catch (...) {
        // the connection is gone: nothing left to roll back
    }
    // The transaction is released before the disconnect.
    transaction_.reset();
    if (!keepConnected_) {
        try {
            db_.setConnected(false);
        } catch (...) {
        }
    }
}

std::unique_ptr<fb::Statement> DbOperation::prepare(const QString &sql)
{
    auto statement = std::make_unique<fb::Statement>(transaction());
    statement->prepare(sql);
    return statement;
}

void DbOperation::commit()
{
    if (!joined_ && transaction_->active())
        transaction_->commit();
}
