/*
 * Installs one started transaction as the connection's unit transaction, which DbOperation joins;
 * a unit made while one is set owns nothing. Only the owning unit clears the slot, rolls back
 * uncommitted work and disconnects.
 */
#include "db/DbUnit.h"

#include "platform/fb/Database.h"

DbUnit::DbUnit(fb::Database &db, fb::TransactionOptions options) : db_(db)
{
    if (db.unitTransaction())
        return;
    transaction_ = std::make_unique<fb::Transaction>(db, options);
    transaction_->start();
    db.setUnitTransaction(transaction_.get());
}

DbUnit::~DbUnit()
{
    if (!transaction_)
        return;
    // Cleared before the rollback, so nothing joins a transaction that is ending.
    db_.setUnitTransaction(nullptr);
    try {
        if (transaction_->active())
            transaction_->rollback();
    } catch (...) {
        // the connection is gone, and the transaction with it
    }
    transaction_.reset();
    try {
        db_.setConnected(false);
    } catch (...) {
    }
}

void DbUnit::commit()
{
    if (transaction_)
        transaction_->commit();
}

bool DbUnit::running(const fb::Database &db)
{
    return db.unitTransaction() != nullptr;
}
