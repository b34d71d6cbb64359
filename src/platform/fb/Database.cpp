/*
 * Opens and closes the connection of a Database. It builds the parameter block from the object's
 * settings and attaches through the loaded Client, waiting while another process's engine holds
 * the file and will not share it. It also tracks the Transaction objects bound to the connection.
 * Disconnecting from a server does not detach: the attachment rests in a process-wide list, and a
 * later connect with an identical key takes it back within LineRestTime. It comes back marked
 * untested, so reviveAfter can attach anew once if the connection turns out to be lost. A timer,
 * close, a drop or a restore closes resting attachments.
 */
#include "platform/fb/Database.h"

#include "platform/fb/Attachment.h"
#include "platform/fb/Client.h"
#include "platform/fb/SqlParams.h"
#include "platform/fb/Text.h"
#include "platform/fb/Transaction.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <set>

#include <sys/stat.h>

namespace fb
{

namespace
{

// Maps a name in params_ to its DPB tag; numeric items are written as integers, the others as
// UTF-8 bytes.
struct DpbItem {
    const char *name;
    unsigned char tag;
    bool numeric;
};

// "user_name" and "user" give the same tag. Names are matched without regard to case, and the
// first match wins.
const DpbItem kDpbItems[] = {
    {"user_name", isc_dpb_user_name, false},         {"user", isc_dpb_user_name, false},
    {"password", isc_dpb_password, false},           {"lc_ctype", isc_dpb_lc_ctype, false},
    {"sql_role_name", isc_dpb_sql_role_name, false}, {"sql_dialect", isc_dpb_sql_dialect, true},
    {"num_buffers", isc_dpb_num_buffers, true},      {"connect_timeout", isc_dpb_connect_timeout, true},
    {"force_write", isc_dpb_force_write, true},      {"page_size", isc_dpb_page_size, true},
};

// An unknown name raises, so one misspelt line in params_ makes the whole attach fail before the
// server is called.
const DpbItem &dpbItem(const QString &name)
{
    for (const DpbItem &item : kDpbItems)
        if (name.compare(QLatin1String(item.name), Qt::CaseInsensitive) == 0)
            return item;
    throw Error(QString("Paramètre de connexion inconnu : « %1 »").arg(name));
}

// The split is at the first '=': "password=a=b" gives ("password", "a=b"). A line without '='
// gives an empty value.
QPair<QString, QString> splitParam(const QString &line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {line.trimmed(), QString()};
    return {line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

void addParam(ParamBlock &dpb, const QString &name, const QString &value)
{
    const DpbItem &item = dpbItem(name);
    if (item.numeric) {
        bool ok = false;
        // An empty or non-integer value of a numeric item raises, for example "num_buffers=" or
        // "num_buffers=x".
        const int number = value.toInt(&ok);
        if (!ok)
            throw Error(QString("Valeur numérique attendue pour le paramètre « %1 » : « %2 »").arg(name, value));
        dpb.addInt(item.tag, number);
    } else {
        dpb.addString(item.tag, value.toUtf8());
    }
}

// A plain path opens with the embedded engine only: were the embedded open refused, the client library would
// otherwise go on to the local server and log in there with the given account. A server name goes to the server.
void addProviders(ParamBlock &dpb, const QString &name)
{
    dpb.addString(isc_dpb_config, namesServer(name) ? "Providers=Remote" : "Providers=Engine12");
}

void addIdentity(ParamBlock &dpb, const QString &user, const QString &password)
{
    // The tag says the name bytes are UTF-8, which is how databaseName_ is encoded at the attach.
    // An empty user or password is left out of the block entirely.
    dpb.addTag(isc_dpb_utf8_filename);
    if (!user.isEmpty())
        dpb.addString(isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty())
        dpb.addString(isc_dpb_password, password.toUtf8());
}

// The engine of another process holds the file and does not share it (a server in SuperServer mode, or an
// embedded engine set up otherwise).
bool heldByAnotherEngine(const Error &e)
{
    // The condition is recognised only by the text of the message, not by any code.
    return e.message().contains(QLatin1String("engine instance, incompatible with current"));
}

// The attachments to servers that rest between two connections, for the whole process: a restore or a drop run
// from another thread closes those to its database.
struct RestingLine {
    // owner is compared only as a pointer. The destructor takes its owner's lines out, so no line
    // outlives its Database.
    const Database *owner;
    QString key;
    QString name;
    std::unique_ptr<Attachment> line;
    // Points at the owner's closedRoundTrips_, so the round trips of a line closed from another
    // thread still count for its Database.
    std::atomic<quint64> *ownerCount;
    QElapsedTimer since;
};

struct RestingLines {
    QMutex mutex;
    std::vector<RestingLine> lines;

    // Matching lines are moved out under the lock and returned, so that closing them, which calls
    // the server, happens after the lock is released.
    std::vector<RestingLine> takeIf(const std::function<bool(const RestingLine &)> &wanted)
    {
        QMutexLocker lock(&mutex);
        std::vector<RestingLine> taken;
        for (auto it = lines.begin(); it != lines.end();) {
            if (wanted(*it)) {
                taken.push_back(std::move(*it));
                it = lines.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }
};

RestingLines &restingLines()
{
    static RestingLines r;
    return r;
}

// Closes lines taken out of their rest; a failure to detach a line no longer wanted is not the caller's.
void closeQuietly(std::vector<RestingLine> &lines)
{
    // Detach errors are swallowed, and the line's round trips are still added to its owner's
    // count.
    for (RestingLine &r : lines) {
        try {
            r.line->close();
        } catch (const std::exception &) {
            // the attachment was let go all the same
        }
        *r.ownerCount += r.line->roundTrips();
    }
}

} // namespace

void refuseSpecialFile(const QString &name)
{
    QString host;
    QString path;
    if (namesServer(name, &host, &path)) {
        // the local server would hang on a pipe as the program would, for every user: its files are looked at here
        static const QStringList local{"localhost", "127.0.0.1", "::1", "[::1]"};
        // "localhost/3051" is compared as "localhost".
        const QString bare = host.section('/', 0, 0).toLower();
        if (!local.contains(bare) && bare != QSysInfo::machineHostName().toLower())
            return;
    }
    struct stat info {
    };
    // stat follows symbolic links, so a link to a regular file passes the check.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return; // a missing file: the engine says so
    if (!S_ISREG(info.st_mode))
        throw Error(
            QString("« %1 » n'est pas un fichier de base de données (dossier, tube ou périphérique).").arg(name));
}

void requirePasswordForServer(const QString &name, const QString &password)
{
    QString host;
    // The password may also come from ISC_PASSWORD. Local file names never require one.
    if (namesServer(name, &host) && password.isEmpty() && qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
        throw Error(QStringLiteral("Le serveur Firebird « %1 » demande un utilisateur et un mot de passe : aucun "
                                   "mot de passe n'est donné.")
                        .arg(host));
}

Database::Database(QObject *parent) : QObject(parent) {}

Database::~Database()
{
    // Clearing the unit transaction first keeps endTransactions, called by close, from refusing to
    // close.
    unitTransaction_ = nullptr;
    try {
        close();
    } catch (const std::exception &) {
        // the connection is gone either way
    }
    closeOwnRestingLine(false);
    // Transactions that outlive the object lose their pointer to it, so they do not call back into
    // a destroyed Database.
    for (Transaction *transaction : transactions_)
        transaction->database_ = nullptr;
}

QString Database::param(const QString &name) const
{
    // The first line with the name wins; the result is empty when the name is absent or its line
    // has no '='.
    for (const QString &line : params_) {
        const auto [key, value] = splitParam(line);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString Database::characterSet() const
{
    const QString value = param("lc_ctype");
    return value.isEmpty() ? QString("NONE") : value;
}

void Database::setCharacterSet(const QString &name)
{
    // Every lc_ctype line is removed, whatever its case, before at most one is added. The change
    // alters lineKey, so a resting attachment made with the old set is not reused.
    params_.erase(std::remove_if(params_.begin(), params_.end(),
                                 [](const QString &line) {
                                     return splitParam(line).first.compare("lc_ctype", Qt::CaseInsensitive) == 0;
                                 }),
                  params_.end());
    if (!name.isEmpty())
        params_.append("lc_ctype=" + name);
}

unsigned Database::dialect() const
{
    bool ok = false;
    const unsigned value = param("sql_dialect").toUInt(&ok);
    // The dialect is 3 when sql_dialect is absent or not a number.
    return ok ? value : 3;
}

void Database::setConnected(bool value)
{
    if (value)
        connect();
    else
        disconnect();
}

Client &Database::client()
{
    // While an attachment is open, its Client stays, so a changed library name takes effect only
    // after reconnecting.
    if (!line_) // the library name applies from the next connection
        client_ = &Client::forLibrary(libraryName_);
    return *client_;
}

QString Database::lineKey() const
{
    // NUL separators keep fields from running together: ("ab","c") and ("a","bc") give different
    // keys. The password is part of the key, so a changed password never reuses a resting
    // attachment.
    return QStringList{databaseName_, userName_, passWord_, libraryName_, params_.join('\n')}.join(QChar(0));
}

// Takes this connection's resting attachment up again when it was made with the same parameters.
bool Database::takeRestingLine()
{
    const QString key = lineKey();
    // Every resting line of this owner is taken. One made with other parameters, or resting longer
    // than LineRestTime, is closed, and false sends connect to attachNew.
    std::vector<RestingLine> own = restingLines().takeIf([this](const RestingLine &r) { return r.owner == this; });
    if (own.empty())
        return false;
    RestingLine &resting = own.front();
    if (resting.key != key || resting.since.hasExpired(LineRestTime)) {
        closeQuietly(own);
        return false;
    }
    line_ = std::move(resting.line);
    // Marked untested, so that the first call that finds the connection lost can be answered by
    // reviveAfter.
    line_->setUntested();
    lineKey_ = key;
    return true;
}

void Database::closeOwnRestingLine(bool onlyWhenOld)
{
    std::vector<RestingLine> own = restingLines().takeIf([this, onlyWhenOld](const RestingLine &r) {
        // The timer's case leaves a second of slack, so a line counts as old once it has rested
        // LineRestTime minus one second.
        return r.owner == this && (!onlyWhenOld || r.since.hasExpired(LineRestTime - 1000));
    });
    closeQuietly(own);
}

void Database::closeRestingLines(const QString &)
{
    // Every resting attachment closes, not only those named alike: a server reaches one file under several names
    // (host or address, aliases, links), and a restore or a drop is rare enough to pay for new attachments.
    std::vector<RestingLine> lines = restingLines().takeIf([](const RestingLine &) { return true; });
    closeQuietly(lines);
}

quint64 Database::roundTrips() const
{
    // Adds the round trips of closed attachments, the open one, and those of this owner still
    // resting, which are read under the list's lock.
    quint64 total = closedRoundTrips_ + (line_ ? line_->roundTrips() : 0);
    RestingLines &r = restingLines();
    QMutexLocker lock(&r.mutex);
    for (const RestingLine &resting : r.lines)
        if (resting.owner == this)
            total += resting.line->roundTrips();
    return total;
}

void Database::connect()
{
    if (line_)
        return;
    // Only server names can have resting attachments, because disconnect closes local ones instead
    // of resting them.
    if (namesServer(databaseName_) && takeRestingLine()) {
        connectionCharSet_ = text::charSetId(characterSet());
        emit afterConnect();
        return;
    }
    attachNew();
    emit afterConnect();
}

void Database::attachNew()
{
    Client &library = client();
    // The file and password checks raise before any attach is tried.
    refuseSpecialFile(databaseName_);
    ParamBlock dpb(library, Firebird::IXpbBuilder::DPB);
    requirePasswordForServer(databaseName_, passWord_);
    addIdentity(dpb, userName_, passWord_);
    addProviders(dpb, databaseName_);
    for (const QString &line : params_) {
        const auto [name, value] = splitParam(line);
        if (!name.isEmpty())
            addParam(dpb, name, value);
    }
    const QByteArray name = databaseName_.toUtf8();
    // Only the "held by another engine" refusal is retried, every 200 ms until busyWait_ runs out;
    // any other error goes straight to the caller.
    const QDeadlineTimer deadline(busyWait_);
    const bool server = namesServer(databaseName_);
    for (;;) {
        Status status(library);
        try {
            // The sockets open before the attach are recorded so that ServerSocket::find can be
            // given them along with the server's port.
            const std::set<ino_t> sockets = server ? ServerSocket::socketsNow() : std::set<ino_t>();
            Firebird::IAttachment *handle =
                library.provider()->attachDatabase(&status, name.constData(), dpb.length(), dpb.buffer());
            const ServerSocket socket =
                server ? ServerSocket::find(sockets, serverPort(databaseName_)) : ServerSocket();
            // Generations start at 1 and grow with every attachment; generation() returns 0 when
            // there is no connection.
            line_ = std::make_unique<Attachment>(library, handle, socket, ++generation_);
            lineKey_ = lineKey();
            break;
        } catch (const Error &e) {
            if (!heldByAnotherEngine(e))
                throw;
            if (deadline.hasExpired())
                throw Error(QString("Un autre programme utilise la base de données « %1 » et ne la partage pas : "
                                    "fermez-le, puis réessayez.")
                                .arg(databaseName_),
                            e.gdsCode(), e.sqlCode());
            QThread::msleep(200);
        }
    }
    connectionCharSet_ = text::charSetId(characterSet());
}

void Database::endTransactions(bool &failed)
{
    // closing would roll the unit's work back and let its remaining statements start a transaction of their own
    if (unitTransaction_)
        throw Error(QStringLiteral("La connexion ne peut pas être fermée pendant un enregistrement en cours."));
    // The loop runs over a copy, so changes to transactions_ made during it cannot disturb it.
    const std::vector<Transaction *> open = transactions_;
    for (Transaction *transaction : open) {
        try {
            if (transaction->active())
                transaction->rollback();
        } catch (const Error &) {
            // A transaction whose rollback failed is let go, and `failed` makes disconnect close
            // the attachment rather than rest it.
            transaction->abandon();
            failed = true;
        }
    }
}

void Database::disconnect()
{
    if (!line_)
        return;
    bool failed = false;
    endTransactions(failed);
    // Embedded attachments, and any whose transactions could not be ended, are closed instead of
    // resting.
    if (failed || !line_->remote()) {
        close();
        return;
    }
    RestingLine resting{this, lineKey_, databaseName_.trimmed(), std::move(line_), &closedRoundTrips_, {}};
    resting.since.start();
    {
        RestingLines &r = restingLines();
        QMutexLocker lock(&r.mutex);
        r.lines.push_back(std::move(resting));
    }
    // The timer is created only on the object's own thread. After a disconnect from another
    // thread, the line rests until connect, close, a drop or a restore takes it.
    if (!restTimer_ && QThread::currentThread() == thread()) {
        restTimer_ = new QTimer(this);
        restTimer_->setSingleShot(true);
        QObject::connect(restTimer_, &QTimer::timeout, this, [this] { closeOwnRestingLine(true); });
    }
    // Every disconnect restarts the delay.
    if (restTimer_)
        restTimer_->start(LineRestTime);
    emit afterDisconnect();
}

void Database::close()
{
    // The resting line is closed first, then the transactions and the current attachment.
    closeOwnRestingLine(false);
    if (!line_)
        return;
    bool failed = false;
    endTransactions(failed);
    // The attachment is moved out first, so the Database counts as disconnected even when the
    // detach fails. Its round trips are counted and afterDisconnect is sent either way.
    std::unique_ptr<Attachment> line = std::move(line_);
    try {
        line->close();
    } catch (const Error &) {
        closedRoundTrips_ += line->roundTrips();
        emit afterDisconnect();
        throw;
    }
    closedRoundTrips_ += line->roundTrips();
    emit afterDisconnect();
}

Firebird::IAttachment *Database::attachment()
{
    return line().handle();
}

Attachment &Database::line()
{
    // Connects on demand, so every use of the handle opens the connection if needed.
    connect();
    return *line_;
}

quint64 Database::generation() const
{
    return line_ ? line_->generation() : 0;
}

bool Database::reviveAfter(const Error &error)
{
    // Revives only an attachment just taken from rest whose first call failed on a lost
    // connection. The new attachment starts tested, so a second loss is not revived.
    if (!line_ || !line_->untested() || !connectionLost(error))
        return false;
    // Transactions and the lost attachment are let go without calling the server, and attachNew
    // then raises if the new attach fails.
    for (Transaction *transaction : transactions_)
        transaction->abandon();
    line_->abandon();
    closedRoundTrips_ += line_->roundTrips();
    line_.reset();
    attachNew();
    return true;
}

void Database::changingDefinition(const DefinitionChange &change)
{
    // Ignored when the change is not to a definition or no connection is open.
    if (!change.definition || !line_)
        return;
    if (change.everything)
        line_->forgetStatements();
    for (const QString &object : change.objects)
        line_->forgetStatements(object);
    // The shared read transaction ends too, but only when statements may have been freed.
    if (change.everything || !change.objects.isEmpty())
        line_->endReadWhenFree();
}

void Database::executeImmediate(const QString &sql)
{
    Transaction transaction(*this);
    transaction.executeImmediate(sql);
    transaction.commit();
}

void Database::attach(Transaction *transaction)
{
    transactions_.push_back(transaction);
}

void Database::detach(Transaction *transaction)
{
    // Removes every occurrence of the pointer.
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), transaction), transactions_.end());
}

void Database::createDatabase(const QString &name, const QString &user, const QString &password, int pageSize,
                              const QString &defaultCharSet, const QString &libraryName)
{
    // A static helper that uses no Database: the new file is created with SQL dialect 3 and the
    // given page size, and detached at once.
    Client &client = Client::forLibrary(libraryName);
    ParamBlock dpb(client, Firebird::IXpbBuilder::DPB);
    requirePasswordForServer(name, password);
    addIdentity(dpb, user, password);
    addProviders(dpb, name);
    dpb.addInt(isc_dpb_page_size, pageSize);
    dpb.addInt(isc_dpb_sql_dialect, 3);
    if (!defaultCharSet.isEmpty())
        dpb.addString(isc_dpb_set_db_charset, defaultCharSet.toUtf8());
    Status status(client);
    Firebird::IAttachment *attachment =
        client.provider()->createDatabase(&status, name.toUtf8().constData(), dpb.length(), dpb.buffer());
    attachment->detach(&status);
}

void Database::dropDatabase(const QString &name, const QString &user, const QString &password,
                            const QString &libraryName)
{
    // Resting attachments are closed first, because each one is one more attachment to a file that
    // may be the one being dropped.
    closeRestingLines(name);
    Client &client = Client::forLibrary(libraryName);
    refuseSpecialFile(name);
    ParamBlock dpb(client, Firebird::IXpbBuilder::DPB);
    requirePasswordForServer(name, password);
    addIdentity(dpb, user, password);
    addProviders(dpb, name);
    Status status(client);
    Firebird::IAttachment *attachment =
        client.provider()->attachDatabase(&status, name.toUtf8().constData(), dpb.length(), dpb.buffer());
    try {
        attachment->dropDatabase(&status);
    } catch (const Error &) {
        attachment->release();
        throw;
    }
}

} // namespace fb
