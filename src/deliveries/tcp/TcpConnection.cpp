#include "deliveries/tcp/TcpConnection.h"

#include "platform/Error.h"

#include <QDeadlineTimer>

namespace
{
// A line longer than this is not a reply of the order server.
constexpr qint64 MaxLineLength = 64 * 1024;
} // namespace

TcpConnection::TcpConnection(int connectTimeout, int readTimeout)
    : connectTimeout_(connectTimeout), readTimeout_(readTimeout)
{
}

TcpConnection::~TcpConnection()
{
    socket_.abort();
}

QString TcpConnection::durationText(int milliseconds)
{
    if (milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000) + " s";
    return QString::number(milliseconds) + " ms";
}

void TcpConnection::fail(const QString &timeoutText)
{
    const QString text = socket_.error() == QAbstractSocket::SocketTimeoutError ? timeoutText : socket_.errorString();
    socket_.abort();
    throw platform::Error(text);
}

void TcpConnection::connectTo(const QString &host, quint16 port)
{
    if (host.trimmed().isEmpty())
        throw platform::Error(QStringLiteral("adresse du serveur non renseignée"));
    socket_.connectToHost(host.trimmed(), port);
    if (!socket_.waitForConnected(connectTimeout_))
        fail("délai de connexion dépassé (" + durationText(connectTimeout_) + ") vers " + host + ":" +
             QString::number(port));
}

QByteArray TcpConnection::readLine()
{
    QByteArray line = nextLine();
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray TcpConnection::nextLine()
{
    while (!socket_.canReadLine()) {
        if (socket_.bytesAvailable() > MaxLineLength)
            throw platform::Error(QStringLiteral("réponse du serveur trop longue"));
        if (socket_.waitForReadyRead(readTimeout_))
            continue;
        if (socket_.error() == QAbstractSocket::RemoteHostClosedError && socket_.bytesAvailable() > 0)
            return socket_.readAll();
        if (socket_.error() == QAbstractSocket::RemoteHostClosedError)
            throw platform::Error(QStringLiteral("connexion fermée par le serveur sans réponse"));
        fail("délai de lecture dépassé (" + durationText(readTimeout_) + "), le serveur ne répond pas");
    }
    return socket_.readLine();
}

void TcpConnection::write(const QByteArray &bytes)
{
    if (socket_.write(bytes) != bytes.size())
        fail(socket_.errorString());
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(readTimeout_))
            fail("délai d'envoi dépassé (" + durationText(readTimeout_) + ")");
    }
}

void TcpConnection::disconnect()
{
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.waitForDisconnected(readTimeout_);
}
