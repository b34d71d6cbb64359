/*
 * Wraps one Firebird attachment, with a read-committed read transaction started on first use and a
 * newest-first list of prepared statements kept for reuse, matched by hash and full text. Readers
 * take the read transaction through borrowRead, which counts them, and endReadWhenFree commits it
 * only when that count is zero. close commits the read transaction and detaches; when the server
 * refuses, abandon lets go of every handle locally. Both add the socket's round trips to a stored
 * total, so roundTrips stays right after the connection is gone.
 */
#include "platform/fb/Attachment.h"

#include "platform/fb/Client.h"
#include "platform/fb/Error.h"
#include "platform/fb/Transaction.h"

#include <QRegularExpression>

#include <ibase.h>

#include <functional>

namespace fb
{

namespace
{

// The hash only speeds up the search; prepare still compares the full text before reusing a
// statement.
size_t hashOf(const QByteArray &text)
{
    return std::hash<std::string_view>{}(std::string_view(text.constData(), size_t(text.size())));
}

bool namesObject(const QByteArray &text, const QString &object)
{
    // The name matches only as a whole word, optionally in double quotes: for CLIENT, "from CLIENT
    // where" matches, but "CLIENTS" and "ID_CLIENT" do not.
    const QRegularExpression word("(^|[^A-Z0-9_$])\"?" + QRegularExpression::escape(object) + "\"?($|[^A-Z0-9_$])",
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(QString::fromUtf8(text)).hasMatch();
}

} // namespace

bool connectionLost(const Error &error)
{
    // Only the codes listed here count as a lost connection; any other error reads as an ordinary
    // failure.
    switch (error.gdsCode()) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

Attachment::Attachment(Client &client, Firebird::IAttachment *handle, ServerSocket socket, quint64 generation)
    : client_(client), handle_(handle), socket_(socket), generation_(generation)
{
    // An invalid socket is never registered, and close and abandon unregister it only under the
    // same test.
    if (socket_.valid())
        detail::registerSocket(&socket_);
}

Attachment::~Attachment()
{
    try {
        // A destructor must not throw; when close fails on a server error, it has already let go
        // of every handle before throwing.
        close();
    } catch (const std::exception &) {
        // the server's answer no longer matters: everything was let go
    }
}

quint64 Attachment::roundTrips() const
{
    // While the attachment is open, the socket's live count is added to the trips of earlier
    // connections; after close, only the stored total remains.
    return closedRoundTrips_ + (handle_ ? socket_.sent() : 0);
}

Firebird::ITransaction *Attachment::readTransaction()
{
    // Started on first use and kept until endReadWhenFree or close commits it.
    if (!read_) {
        const QByteArray tpb = transactionParameters(ReadCommittedRead);
        Status status(client_);
        read_ = handle_->startTransaction(&status, unsigned(tpb.size()),
                                          reinterpret_cast<const unsigned char *>(tpb.constData()));
    }
    return read_;
}

Firebird::ITransaction *Attachment::borrowRead()
{
    Firebird::ITransaction *read = readTransaction();
    ++readers_;
    return read;
}

void Attachment::endReadWhenFree()
{
    // A transaction still lent to a reader, or no transaction at all, is left alone.
    if (!read_ || readers_ > 0)
        return;
    Firebird::ITransaction *read = read_;
    // read_ is cleared before the commit, so a failed commit does not leave a released transaction
    // in the member.
    read_ = nullptr;
    Status status(client_);
    try {
        read->commit(&status);
    } catch (const Error &) {
        read->release();
        throw;
    }
}

Firebird::IStatement *Attachment::prepare(const QByteArray &text, unsigned dialect, Firebird::ITransaction *transaction)
{
    const size_t hash = hashOf(text);
    // A hit is taken out of the idle list, so one prepared statement is never handed to two users
    // at once.
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if (it->hash == hash && it->text == text) {
            Firebird::IStatement *statement = it->statement;
            idle_.erase(it);
            return statement;
        }
    }
    Status status(client_);
    // When no transaction is given, the shared read transaction is used and started if needed.
    return handle_->prepare(&status, transaction ? transaction : readTransaction(), unsigned(text.size()),
                            text.constData(), dialect, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
}

void Attachment::giveBack(const QByteArray &text, Firebird::IStatement *statement, bool keep)
{
    // A statement not meant to be kept, or one given back after the attachment closed, is freed at
    // once.
    if (!keep || !handle_) {
        freeStatement(statement);
        return;
    }
    idle_.push_front(Idle{text, hashOf(text), statement});
    // New entries go to the front, so beyond MaxIdleStatements the one given back longest ago is
    // freed.
    if (int(idle_.size()) > MaxIdleStatements) {
        Firebird::IStatement *oldest = idle_.back().statement;
        idle_.pop_back();
        freeStatement(oldest);
    }
}

void Attachment::forgetStatements(const QString &object)
{
    for (auto it = idle_.begin(); it != idle_.end();) {
        // An empty object name forgets every idle statement.
        if (object.isEmpty() || namesObject(it->text, object)) {
            Firebird::IStatement *statement = it->statement;
            it = idle_.erase(it);
            freeStatement(statement);
        } else {
            ++it;
        }
    }
}

void Attachment::freeStatement(Firebird::IStatement *statement)
{
    if (!handle_) {
        statement->release();
        return;
    }
    Status status(client_);
    try {
        statement->free(&status);
    } catch (const Error &) {
        statement->release(); // the connection is already gone
    }
}

void Attachment::releaseIdle()
{
    for (const Idle &i : idle_)
        i.statement->release();
    idle_.clear();
}

void Attachment::close()
{
    if (!handle_)
        return;
    Firebird::IAttachment *handle = handle_;
    Status status(client_);
    try {
        if (read_) {
            Firebird::ITransaction *read = read_;
            read_ = nullptr;
            try {
                read->commit(&status);
            } catch (const Error &) {
                read->release();
                throw;
            }
        }
        // the server frees the statements with the attachment; here they are only let go
        const quint64 sent = socket_.sent();
        handle->detach(&status);
        handle_ = nullptr;
        closedRoundTrips_ += socket_.valid() ? sent + 1 : 0; // the detach, answered after the socket is gone
    } catch (const Error &) {
        abandon();
        throw;
    }
    releaseIdle();
    if (socket_.valid())
        detail::unregisterSocket(&socket_, closedRoundTrips_);
}

void Attachment::abandon()
{
    if (!handle_)
        return;
    if (socket_.valid()) {
        // Only the trips sent so far are added, without one for a detach, since abandon sends
        // none.
        closedRoundTrips_ += socket_.sent();
        detail::unregisterSocket(&socket_, closedRoundTrips_);
    }
    if (read_)
        read_->release();
    read_ = nullptr;
    releaseIdle();
    handle_->release();
    handle_ = nullptr;
}

} // namespace fb
