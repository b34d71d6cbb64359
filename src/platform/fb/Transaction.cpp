/*
 * Builds Firebird transaction parameter blocks and drives a Transaction's life on the server. A
 * Transaction registers with its Database when it is made and starts only when start() or handle()
 * is called. It either borrows the attachment's shared read transaction or starts its own from the
 * parameter block. It ends through commit, rollback or commitRetaining, each of which first closes
 * the cursors of the statements in statements_. The destructor rolls back and, if that raises,
 * releases the handle locally.
 */
#include "platform/fb/Transaction.h"

#include "platform/fb/Attachment.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/SqlParams.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Text.h"

#include <algorithm>

namespace fb
{

QByteArray transactionParameters(TransactionOptions options)
{
    // The block is the version byte followed by one tag per option: SnapshotWrite gives four
    // bytes, version, concurrency, wait and write.
    QByteArray tpb(1, char(isc_tpb_version3));
    auto add = [&](TransactionOption option, int tag) {
        if (options.testFlag(option))
            tpb.append(char(tag));
    };
    add(TransactionOption::Concurrency, isc_tpb_concurrency);
    add(TransactionOption::Consistency, isc_tpb_consistency);
    add(TransactionOption::ReadCommitted, isc_tpb_read_committed);
    // Read committed always takes a record version tag: rec_version with RecordVersion,
    // no_rec_version without it.
    if (options.testFlag(TransactionOption::ReadCommitted))
        tpb.append(
            char(options.testFlag(TransactionOption::RecordVersion) ? isc_tpb_rec_version : isc_tpb_no_rec_version));
    add(TransactionOption::Wait, isc_tpb_wait);
    add(TransactionOption::NoWait, isc_tpb_nowait);
    add(TransactionOption::Read, isc_tpb_read);
    add(TransactionOption::Write, isc_tpb_write);
    return tpb;
}

Transaction::Transaction(Database &database, TransactionOptions options) : database_(&database), options_(options)
{
    database_->attach(this);
}

Transaction::~Transaction()
{
    // A destructor must not raise, so a failed rollback falls back to abandon, which works only on
    // the local handle.
    try {
        if (active())
            rollback();
    } catch (const std::exception &) {
        abandon();
    }
    // Statements that outlive the transaction are left with a null transaction.
    for (Statement *statement : statements_)
        statement->transaction_ = nullptr;
    if (database_)
        database_->detach(this);
}

Database &Transaction::database() const
{
    if (!database_)
        throw Error("La transaction de cette requête n'existe plus.");
    return *database_;
}

void Transaction::start()
{
    if (active())
        return;
    Database &db = database();
    try {
        startOnServer();
    } catch (const Error &e) {
        // A failed start is retried once, and only when the database revives the connection after
        // that error. Otherwise, and on a second failure, the error propagates.
        if (!db.reviveAfter(e))
            throw;
        startOnServer();
    }
}

void Transaction::startOnServer()
{
    Attachment &line = database().line();
    // The shared read transaction is borrowed from the connection: no parameter block is sent, and
    // end gives it back instead of committing.
    if (shared()) {
        handle_ = line.borrowRead();
        borrowedFrom_ = &line;
        return;
    }
    const QByteArray tpb = transactionParameters(options_);
    Status status(database().client());
    handle_ = line.handle()->startTransaction(&status, unsigned(tpb.size()),
                                              reinterpret_cast<const unsigned char *>(tpb.constData()));
    line.confirm();
}

Firebird::ITransaction *Transaction::handle()
{
    start();
    return handle_;
}

void Transaction::closeCursors()
{
    for (Statement *statement : statements_)
        statement->closeCursor();
}

void Transaction::end(bool commit)
{
    if (!active())
        return;
    // Cursors are closed first, whichever way the transaction ends.
    closeCursors();
    if (borrowedFrom_) { // the shared read transaction goes on for the next reader
        borrowedFrom_->giveBackRead();
        borrowedFrom_ = nullptr;
        handle_ = nullptr;
        return;
    }
    Status status(database().client());
    if (commit)
        handle_->commit(&status);
    else
        handle_->rollback(&status);
    handle_ = nullptr; // released by the successful commit or rollback
}

void Transaction::commit()
{
    end(true);
}

void Transaction::rollback()
{
    end(false);
}

void Transaction::commitRetaining()
{
    if (!active())
        return;
    closeCursors();
    // A borrowed transaction is never committed on the server; only its statements' cursors close.
    if (borrowedFrom_)
        return;
    Status status(database().client());
    handle_->commitRetaining(&status);
}

// Drops the transaction with no commit or rollback on the server: a borrowed one is given back,
// and an owned one is only released.
void Transaction::abandon()
{
    closeCursors();
    if (borrowedFrom_)
        borrowedFrom_->giveBackRead();
    else if (handle_)
        handle_->release();
    borrowedFrom_ = nullptr;
    handle_ = nullptr;
}

void Transaction::executeImmediate(const QString &sql)
{
    Database &db = database();
    Firebird::ITransaction *transaction = handle();
    // The database is told of definitionChange(sql) before the statement runs.
    db.changingDefinition(definitionChange(sql));
    const QByteArray text = text::encode(sql, db.connectionCharSet());
    Status status(db.client());
    // Runs in the connection's dialect with no input or output metadata or buffers, so the
    // statement takes no parameters and returns no rows.
    db.line().handle()->execute(&status, transaction, unsigned(text.size()), text.constData(), db.dialect(), nullptr,
                                nullptr, nullptr, nullptr);
}

} // namespace fb
