/*
 * Wraps a QTcpSocket for blocking exchanges. Every wait is cut into slices of at most 100 ms.
 * Between slices it looks at the cancel check, at the exchange deadline from setDeadline and at
 * the wait's own time-out, and fail aborts the socket and throws. connectTo runs a short local
 * event loop for the same checks, readLine and write rely on wait, and the destructor aborts
 * whatever is still open.
 */
#include "deliveries/tcp/TcpConnection.h"

#include "deliveries/tcp/TcpOrderProtocol.h"
#include "platform/Error.h"

#include <QEventLoop>

#include <algorithm>
#include <QTimer>

namespace
{
// Longest single wait between two looks at the cancel check and the deadline.
constexpr int SliceMilliseconds = 100;
} // namespace

TcpConnection::TcpConnection(int connectTimeout, int readTimeout)
    : connectTimeout_(connectTimeout), readTimeout_(readTimeout)
{
    // a peer that never ends its line fills this much, not the memory
    socket_.setReadBufferSize(tcporder::MaxLineLength + 4096);
}

TcpConnection::~TcpConnection()
{
    // abort drops any unsent data rather than waiting for it.
    socket_.abort();
}

void TcpConnection::setDeadline(QDeadlineTimer deadline, int milliseconds)
{
    deadline_ = deadline;
    deadlineLength_ = milliseconds;
}

QString TcpConnection::durationText(int milliseconds)
{
    // Whole seconds print as seconds: 10000 gives "10 s", while 2500 gives "2500 ms".
    if (milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000) + " s";
    return QString::number(milliseconds) + " ms";
}

void TcpConnection::fail(const QString &text)
{
    // The socket is aborted first, so nothing stays half-open once the error propagates.
    socket_.abort();
    throw platform::Error(text);
}

bool TcpConnection::wait(Wait what, int timeout, const QString &timeoutText)
{
    const QDeadlineTimer own(timeout);
    for (;;) {
        // Checked in order: cancel, the whole deadline, then the own time-out; the first that
        // holds decides the message.
        if (cancelled_ && cancelled_())
            fail(QStringLiteral("échange annulé"));
        if (deadline_.hasExpired())
            fail("délai total de l'échange dépassé (" + durationText(deadlineLength_) + ")");
        if (own.hasExpired())
            fail(timeoutText);
        // The slice is the smallest of 100 ms and the two remaining times: with 250 ms left the
        // waits are 100, 100 and 50 ms. A forever deadline does not count.
        const int slice = int(std::min<qint64>({qint64(SliceMilliseconds), own.remainingTime(),
                                                deadline_.isForever() ? SliceMilliseconds : deadline_.remainingTime()}));
        bool done = false;
        switch (what) {
        case Wait::ReadyRead:
            // At least 1 ms, so a limit just reached still gives one short wait, and the next pass
            // sees it expired.
            done = socket_.waitForReadyRead(qMax(slice, 1));
            break;
        case Wait::BytesWritten:
            done = socket_.waitForBytesWritten(qMax(slice, 1));
            break;
        }
        if (done)
            return true;
        // A slice that merely timed out loops again; any other error means the peer's side ended
        // the wait.
        if (socket_.error() != QAbstractSocket::SocketTimeoutError)
            return false;
    }
}

void TcpConnection::connectTo(const QString &host, quint16 port)
{
    if (host.trimmed().isEmpty())
        throw platform::Error(QStringLiteral("adresse du serveur non renseignée"));
    // The host lookup and the connection run in a local event loop, so that the cancel check and the deadline are
    // looked at while they go on (waitForConnected gives up a connection attempt at its first time-out).
    const QDeadlineTimer own(connectTimeout_);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(SliceMilliseconds);
    bool failed = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if ((cancelled_ && cancelled_()) || deadline_.hasExpired() || own.hasExpired())
            loop.quit();
    });
    // The loop ends on connection, on a socket error, or when the timer sees a cancel or an
    // expired limit.
    QObject::connect(&socket_, &QAbstractSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &loop, [&] {
        failed = true;
        loop.quit();
    });
    socket_.connectToHost(host.trimmed(), port);
    tick.start();
    // connectToHost may already have connected or failed before the loop starts, so the loop runs
    // only when neither happened.
    if (socket_.state() != QAbstractSocket::ConnectedState && !failed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    tick.stop();
    // The socket's connections to the loop are removed before the loop goes out of scope, so later
    // signals reach neither it nor the captured locals.
    QObject::disconnect(&socket_, nullptr, &loop, nullptr);
    if (socket_.state() == QAbstractSocket::ConnectedState)
        return;
    // Messages in order of precedence: socket error, cancel, whole deadline, then the connection
    // time-out with host and port.
    if (failed)
        fail(socket_.errorString());
    if (cancelled_ && cancelled_())
        fail(QStringLiteral("échange annulé"));
    if (deadline_.hasExpired())
        fail("délai total de l'échange dépassé (" + durationText(deadlineLength_) + ")");
    fail("délai de connexion dépassé (" + durationText(connectTimeout_) + ") vers " + host + ":" + QString::number(port));
}

TcpConnection::Line TcpConnection::readLine()
{
    while (!socket_.canReadLine()) {
        // More buffered bytes than MaxLineLength without a line end means the line is too long.
        if (socket_.bytesAvailable() > tcporder::MaxLineLength)
            fail(QStringLiteral("réponse du serveur trop longue"));
        if (wait(Wait::ReadyRead, readTimeout_,
                 "délai de lecture dépassé (" + durationText(readTimeout_) + "), le serveur ne répond pas"))
            continue;
        // The peer ended the wait; whatever arrived before the close is returned as an incomplete
        // line.
        if (socket_.bytesAvailable() > 0)
            return {socket_.readAll(), false};
        // A close with nothing sent is raised directly, without going through fail.
        if (socket_.error() == QAbstractSocket::RemoteHostClosedError)
            throw platform::Error(QStringLiteral("connexion fermée par le serveur sans réponse"));
        fail(socket_.errorString());
    }
    QByteArray line = socket_.readLine();
    // A complete line can still arrive past the limit in one read; MaxLineLength + 2 allows for
    // its CR LF.
    if (line.size() > tcporder::MaxLineLength + 2)
        fail(QStringLiteral("réponse du serveur trop longue"));
    // Drops the LF, then a CR before it if present.
    line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return {line, true};
}

void TcpConnection::write(const QByteArray &bytes)
{
    // A short write into the socket's buffer fails at once; the loop then waits until everything
    // is sent, each wait bounded by the read time-out.
    if (socket_.write(bytes) != bytes.size())
        fail(socket_.errorString());
    while (socket_.bytesToWrite() > 0) {
        if (!wait(Wait::BytesWritten, readTimeout_, "délai d'envoi dépassé (" + durationText(readTimeout_) + ")"))
            fail(socket_.errorString());
    }
}

void TcpConnection::disconnect()
{
    socket_.disconnectFromHost();
    // Waits for the peer to close, at most one second or the read time-out if that is shorter.
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.waitForDisconnected(qMin(readTimeout_, 1000));
}
