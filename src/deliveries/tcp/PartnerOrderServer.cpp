#include "deliveries/tcp/PartnerOrderServer.h"

#include "deliveries/tcp/TcpOrderProtocol.h"

#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

QString ReceivedOrder::value(const QString &name) const
{
    const QString prefix = name + ';';
    for (const QString &line : lines)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return QString();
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
        socket->setParent(this);
        sessions_.insert(socket, Session{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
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
    switch (session.step) {
    case Step::Command: {
        if (!socket->canReadLine())
            return false;
        const QString command = tcporder::DecodeTextLine(socket->readLine());
        if (command == QLatin1String(tcporder::Command))
            session.step = Step::Length;
        else
            reply(socket, "commande inconnue : " + command);
        return true;
    }
    case Step::Length:
        if (socket->bytesAvailable() < 4)
            return false;
        session.length = tcporder::DecodeLength(socket->read(4));
        if (session.length <= 0 || session.length > tcporder::MaxBlockSize) {
            reply(socket, "longueur invalide : " + QString::number(session.length));
            socket->disconnectFromHost();
            return false;
        }
        session.step = Step::Block;
        return true;
    case Step::Block:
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
    const bool accepted = password_.isEmpty() || order.value("Pass") == password_;
    if (accepted)
        order.partnerNumber = nextNumber_++;
    {
        QMutexLocker lock(&mutex_);
        orders_ << order;
    }
    emit logLine("ordre " + order.value("ID") + " reçu, " + QString::number(order.lines.size()) + " lignes, " +
                 (accepted ? "numéro " + QString::number(order.partnerNumber) : QStringLiteral("mot de passe refusé")));
    emit orderReceived(order);
    if (!accepted)
        reply(socket, QStringLiteral("mot de passe refusé"));
    else if (replyFormat_.contains(QLatin1String("%1")))
        reply(socket, replyFormat_.arg(order.partnerNumber));
    else
        reply(socket, replyFormat_);
}

void PartnerOrderServer::reply(QTcpSocket *socket, const QString &line)
{
    socket->write(tcporder::EncodeTextLine(line));
}
