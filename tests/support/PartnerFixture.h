#pragma once

#include "TestDatabase.h"

#include "deliveries/tcp/PartnerOrderServer.h"
#include "deliveries/tcp/TcpOrderProtocol.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>

// A partner order server on 127.0.0.1 in a thread of its own, so that the blocking client of the test thread can
// talk to it. `setup` configures it before it starts.
class PartnerThread
{
public:
    explicit PartnerThread(const std::function<void(PartnerOrderServer &)> &setup = {})
        : server_(new PartnerOrderServer)
    {
        if (setup)
            setup(*server_);
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            server_, [this] { port_ = server_->listen() ? server_->serverPort() : 0; }, Qt::BlockingQueuedConnection);
    }
    ~PartnerThread()
    {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    PartnerThread(const PartnerThread &) = delete;
    PartnerThread &operator=(const PartnerThread &) = delete;

    quint16 port() const { return port_; }
    QList<ReceivedOrder> orders() const { return server_->orders(); }

private:
    QThread thread_;
    PartnerOrderServer *server_;
    quint16 port_ = 0;
};

// Inserts one row with the given column values, each bound as a parameter.
inline void insertRow(TestDatabase &tdb, const QString &table, const QVariantMap &values)
{
    QStringList names, params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        params << ":p" + it.key();
    }
    fb::Transaction transaction(tdb.db());
    fb::Statement statement(transaction,
                            "insert into " + table + " (" + names.join(',') + ") values (" + params.join(',') + ")");
    for (auto it = values.begin(); it != values.end(); ++it)
        statement.setParam("p" + it.key(), it.value());
    statement.execute();
    transaction.commit();
}

inline void setParameter(TestDatabase &tdb, const QString &name, const QString &value)
{
    insertRow(tdb, "SOCIETE", {{"NVARIABLE", name}, {"DATA", value}, {"TYPE", QString()}});
}

// A company of category "Transporteurs"; a null account leaves COMPTE_EXTERNE null.
inline void insertCarrier(TestDatabase &tdb, int id, const QString &name, const QVariant &account)
{
    insertRow(tdb, "ENTREPRISES", {{"ID", id}, {"NOM", name}, {"COMPTE_EXTERNE", account}});
    insertRow(tdb, "ENTREPRISES_CATEGORIES",
              {{"ID_ENTREPRISES", id},
               {"ID_COURANT", QString("Tra%1").arg(id, 10, 10, QChar('0'))},
               {"CATEGORIES", "Transporteurs"}});
}

// A misbehaving partner on 127.0.0.1, in a thread of its own: it greets, reads "TransportOrder", the length and
// the block as the real one does, then writes `reply` as raw bytes (nothing added) and goes on as `then` says.
class ScriptedPartner
{
public:
    enum class Then {
        Close,   // closes the connection
        Reset,   // resets the connection
        Hold,    // keeps it open and says nothing more
        Dribble, // one byte of the reply every `interval` ms, then a digit every `interval` ms, never a line end
        Flood,   // bytes without a line end, as fast as the client takes them, up to 300 MB
    };

    ScriptedPartner(const QByteArray &reply, Then then, int interval = 0)
        : reply_(reply), then_(then), interval_(interval), home_(new QObject)
    {
        home_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            home_,
            [this] {
                server_ = new QTcpServer(home_);
                QObject::connect(server_, &QTcpServer::newConnection, home_, [this] { accept(); });
                port_ = server_->listen(QHostAddress::LocalHost, 0) ? server_->serverPort() : 0;
            },
            Qt::BlockingQueuedConnection);
    }
    ~ScriptedPartner()
    {
        QMetaObject::invokeMethod(
            home_, [this] { delete home_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    ScriptedPartner(const ScriptedPartner &) = delete;
    ScriptedPartner &operator=(const ScriptedPartner &) = delete;

    quint16 port() const { return port_; }
    int orders() const { return orders_.loadAcquire(); }
    qint64 flooded() const { return flooded_.loadAcquire(); }

private:
    void accept()
    {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            socket->setParent(home_);
            socket->write("Serveur d'essai\r\n");
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const int commandEnd = int(buffer->indexOf("\r\n"));
                if (commandEnd < 0 || buffer->size() < commandEnd + 2 + 4)
                    return;
                const qint32 length = tcporder::DecodeLength(buffer->mid(commandEnd + 2, 4));
                if (buffer->size() < commandEnd + 2 + 4 + length)
                    return;
                buffer->clear();
                orders_.fetchAndAddOrdered(1);
                answer(socket);
            });
        }
    }

    void answer(QTcpSocket *socket)
    {
        switch (then_) {
        case Then::Close:
            socket->write(reply_);
            socket->disconnectFromHost();
            break;
        case Then::Reset:
            socket->write(reply_);
            socket->waitForBytesWritten(1000);
            socket->abort();
            break;
        case Then::Hold:
            socket->write(reply_);
            break;
        case Then::Dribble: {
            auto *timer = new QTimer(socket);
            auto next = std::make_shared<int>(0);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket, next] {
                socket->write(*next < reply_.size() ? reply_.mid((*next)++, 1) : QByteArray("1"));
            });
            timer->start(interval_);
            break;
        }
        case Then::Flood: {
            const QByteArray chunk(64 * 1024, 'x');
            auto more = [this, socket, chunk] {
                while (socket->state() == QAbstractSocket::ConnectedState &&
                       socket->bytesToWrite() < 4 * chunk.size() && flooded_.loadAcquire() < 300LL * 1000 * 1000) {
                    socket->write(chunk);
                    flooded_.fetchAndAddOrdered(chunk.size());
                }
            };
            socket->write(reply_);
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        }
    }

    QByteArray reply_;
    Then then_;
    int interval_;
    QThread thread_;
    QObject *home_;
    QTcpServer *server_ = nullptr;
    quint16 port_ = 0;
    QAtomicInt orders_{0};
    QAtomicInteger<qint64> flooded_{0};
};
