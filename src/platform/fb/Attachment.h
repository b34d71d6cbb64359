#pragma once

#include "platform/fb/RequestCounter.h"

#include <QByteArray>
#include <QString>

#include <list>

namespace Firebird
{
class IAttachment;
class IStatement;
class ITransaction;
} // namespace Firebird

namespace fb
{

class Client;
class Error;

// One open attachment to a database, as the binding keeps it: the statements it prepared (a statement prepared on
// an attachment runs in any of its transactions, so each text is prepared once and taken again by the next
// statement of that text), and one read-committed, record-version, read-only transaction that the reads of every
// caller share (the engine counts such a transaction as committed from its start, so however long it runs it
// holds back neither garbage collection nor a backup, and each statement reads what others committed last).
class Attachment
{
public:
    Attachment(Client &client, Firebird::IAttachment *handle, ServerSocket socket, quint64 generation);
    ~Attachment(); // closes what is still open, silently
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    Firebird::IAttachment *handle() const { return handle_; }
    // Changes with every attachment a Database makes: a statement prepared on another one is prepared again.
    quint64 generation() const { return generation_; }
    // Requests sent to the server so far (the closing detach included once closed); 0 on the embedded engine.
    quint64 roundTrips() const;
    bool remote() const { return socket_.valid(); }

    // The shared read transaction, started on first use; a reader borrows it and gives it back when it ends.
    Firebird::ITransaction *readTransaction();
    Firebird::ITransaction *borrowRead();
    void giveBackRead() { --readers_; }
    // Ends the shared read transaction when no reader holds it: a table it read cannot be dropped while it runs.
    void endReadWhenFree();

    // A prepared statement for `text`: an idle one of the same text, or one prepared now in `transaction` (the
    // shared read transaction when null: preparing starts no transaction of the caller's).
    Firebird::IStatement *prepare(const QByteArray &text, unsigned dialect, Firebird::ITransaction *transaction);
    // Takes a statement back, its cursor closed, for the next prepare of its text; `keep` false frees it.
    void giveBack(const QByteArray &text, Firebird::IStatement *statement, bool keep);
    // Frees the idle statements whose text names `object` (every one when it is empty): its definition changes.
    void forgetStatements(const QString &object = {});
    int idleStatements() const { return int(idle_.size()); }

    // Since the attachment was taken out of its rest, no call to the server has succeeded yet: a lost connection
    // is then found out on the first call, before anything was done, and the call can be made again elsewhere.
    bool untested() const { return untested_; }
    void setUntested() { untested_ = true; }
    void confirm() { untested_ = false; }

    // Ends the read transaction and detaches; the handle is released whatever happens (raises the server's error).
    void close();
    // Lets everything go without a call to the server (the connection is lost).
    void abandon();

    // How many idle statements an attachment keeps; the least recently used goes first.
    static constexpr int MaxIdleStatements = 200;

private:
    struct Idle {
        QByteArray text;
        size_t hash;
        Firebird::IStatement *statement;
    };
    void freeStatement(Firebird::IStatement *statement);
    void releaseIdle();

    Client &client_;
    Firebird::IAttachment *handle_;
    ServerSocket socket_;
    quint64 generation_;
    quint64 closedRoundTrips_ = 0;
    Firebird::ITransaction *read_ = nullptr;
    int readers_ = 0;
    std::list<Idle> idle_; // most recently given back first
    bool untested_ = false;
};

// Whether an error says that the connection to the server is lost (network failure, shutdown, killed attachment).
bool connectionLost(const Error &error);

} // namespace fb
