/*
 * Runs a small partner that accepts transport orders over TCP. Each connection has a Session whose
 * step moves from the command line to a four-byte length and then to the block. readFrom drives
 * advance until it needs more bytes, and receiveBlock decodes the block, checks the password,
 * numbers the order and replies. Received orders go into a mutex-guarded list that orders()
 * copies.
 */
#include "deliveries/tcp/PartnerOrderServer.h"

#include "deliveries/tcp/TcpOrderProtocol.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

QString ReceivedOrder::value(const QString &name) const
{
    // The whole name must be followed by ";", so "ID" does not match a line "IDX;5"; the first
    // matching line wins, and "Pass;abc" gives "abc".
    const QString prefix = name + ';';
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
}

bool PartnerOrderServer::setNextNumber(qint64 number)
{
    // A number out of range leaves nextNumber_ unchanged.
    if (number < 1 || number > tcporder::MaxPartnerNumber)
        return false;
    nextNumber_ = number;
    return true;
}

PartnerOrderServer::PartnerOrderServer(QObject *parent) : QObject(parent), server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &PartnerOrderServer::acceptConnections);
}

PartnerOrderServer::~PartnerOrderServer() = default;

bool PartnerOrderServer::listen(const QHostAddress &address, quint16 port)
{
    return server_->listen(address, port);
}

quint16 PartnerOrderServer::serverPort() const
{
    return server_->serverPort();
}

QString PartnerOrderServer::errorString() const
{
    return server_->errorString();
}

void PartnerOrderServer::close()
{
    server_->close();
    // keys() returns a copy, so disconnected handlers that remove sessions while the sockets abort
    // do not disturb this loop.
    for (QTcpSocket *socket : sessions_.keys())
        socket->abort();
}

QList<ReceivedOrder> PartnerOrderServer::orders() const
{
    QMutexLocker lock(&mutex_);
    return orders_;
}

void PartnerOrderServer::acceptConnections()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        // Reparented to the server, so sockets still open are deleted with it.
        socket->setParent(this);
        sessions_.insert(socket, Session{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Removing the session on disconnect is what ends readFrom's loop for that socket.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            sessions_.remove(socket);
            socket->deleteLater();
        });
        emit logLine("connexion de " + socket->peerAddress().toString());
        if (!silent_)
            reply(socket, QString::fromUtf16(DefaultGreeting));
    }
}

void PartnerOrderServer::readFrom(QTcpSocket *socket)
{
    // A silent server drains and drops the bytes, so nothing is parsed and no session step
    // changes.
    if (silent_) {
        socket->readAll();
        return;
    }
    // a session ends when its socket disconnects, which may happen while it is served
    for (auto it = sessions_.find(socket); it != sessions_.end() && advance(socket, *it); it = sessions_.find(socket)) {
    }
}

bool PartnerOrderServer::advance(QTcpSocket *socket, Session &session)
{
    // One step per call; true means the step finished and another may run on bytes already
    // buffered.
    switch (session.step) {
    case Step::Command: {
        if (!socket->canReadLine()) {
            // Without a full line, more than MaxLineLength buffered bytes close the connection;
            // fewer just wait for more data.
            if (socket->bytesAvailable() > tcporder::MaxLineLength) {
                // no command is that long: a peer that never ends its line is not let to fill the memory
                emit logLine("connexion de " + socket->peerAddress().toString() + " fermée : ligne de plus de 64 Kio");
                reply(socket, QStringLiteral("ligne trop longue"));
                socket->abort();
                return false;
            }
            return false;
        }
        // The extra two bytes leave room for CR LF after a line of the maximum length.
        const QString command = tcporder::DecodeTextLine(socket->readLine(tcporder::MaxLineLength + 2));
        // An unknown command is answered and the session stays at Command, ready for the next
        // line.
        if (command == QLatin1String(tcporder::Command))
            session.step = Step::Length;
        else
            reply(socket, "commande inconnue : " + tcporder::PrintableText(command));
        return true;
    }
    case Step::Length:
        if (socket->bytesAvailable() < 4)
            return false;
        // A big-endian signed length; zero, a negative value or one above MaxBlockSize is answered
        // and the connection is closed.
        session.length = tcporder::DecodeLength(socket->read(4));
        if (session.length <= 0 || session.length > tcporder::MaxBlockSize) {
            reply(socket, "longueur invalide : " + QString::number(session.length));
            socket->disconnectFromHost();
            return false;
        }
        session.step = Step::Block;
        return true;
    case Step::Block:
        // The block is read only once all its announced bytes are there.
        if (socket->bytesAvailable() < session.length)
            return false;
        receiveBlock(socket, session);
        session.step = Step::Command;
        return true;
    }
    return false;
}

void PartnerOrderServer::receiveBlock(QTcpSocket *socket, Session &session)
{
    ReceivedOrder order;
    order.declaredLength = session.length;
    order.block = socket->read(session.length);
    order.lines = tcporder::DecodeBlock(order.block);
    // With an empty password any order is accepted; otherwise its "Pass" line must match exactly.
    const bool accepted = password_.isEmpty() || order.value("Pass") == password_;
    // Numbers run out once nextNumber_ passes MaxPartnerNumber; refused orders keep partnerNumber
    // 0 but are still stored and signalled.
    const bool numbered = accepted && nextNumber_ <= tcporder::MaxPartnerNumber;
    if (numbered)
        order.partnerNumber = nextNumber_++;
    {
        QMutexLocker lock(&mutex_);
        orders_ << order;
    }
    // A wrong password takes precedence over spent numbers in the refusal text.
    const QString refusal = !accepted ? QStringLiteral("mot de passe refusé") : QStringLiteral("numéros d'ordre épuisés");
    emit logLine("ordre " + tcporder::PrintableText(order.value("ID")) + " reçu, " + QString::number(order.lines.size()) +
                 " lignes, " + (numbered ? "numéro " + QString::number(order.partnerNumber) : refusal));
    emit orderReceived(order);
    // With the default format and number 7 the reply is "ordre Recu ID;7"; a format without %1 is
    // sent unchanged.
    if (!numbered)
        reply(socket, refusal);
    else if (replyFormat_.contains(QLatin1String("%1")))
        reply(socket, replyFormat_.arg(order.partnerNumber));
    else
        reply(socket, replyFormat_);
}

void PartnerOrderServer::reply(QTcpSocket *socket, const QString &line)
{
    // Replies go out as code-page text with CR LF, not scrambled.
    socket->write(tcporder::EncodeTextLine(line));
}
