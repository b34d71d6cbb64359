#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// One order as the partner received it.
struct ReceivedOrder {
    qint64 partnerNumber = 0;  // the number given in the acknowledgement (0 when refused)
    qint32 declaredLength = 0; // the length announced before the block
    QByteArray block;          // the block as it came, scrambled
    QStringList lines;         // descrambled

    // The value of the line "name;value" (empty when there is none).
    QString value(const QString &name) const;
};

// A small partner order server, for tests and demonstrations: greets each connection, accepts "TransportOrder",
// reads the length and the block, descrambles the lines (TcpOrderProtocol.h), gives the order the next number and
// answers "ordre Recu ID;" + that number. A connection whose line passes 64 KiB is closed. Event-driven: it runs in
// the thread it lives in.
class PartnerOrderServer : public QObject
{
    Q_OBJECT
public:
    static constexpr char16_t DefaultGreeting[] = u"Serveur d'ordres de transport prêt";
    static constexpr char DefaultReplyFormat[] = "ordre Recu ID;%1";

    explicit PartnerOrderServer(QObject *parent = nullptr);
    ~PartnerOrderServer() override;

    // Port 0 picks a free port. False when the address cannot be bound (see errorString).
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 serverPort() const;
    QString errorString() const;
    void close();

    // Settings, to be set before the server runs in another thread.
    // The partner's numbers fit the order's S_ID_PARTENAIRE: false (nothing changed) for a number from outside
    // 1 to tcporder::MaxPartnerNumber. Once past that number the server refuses orders ("numéros d'ordre épuisés").
    bool setNextNumber(qint64 number);
    void setPassword(const QString &password) { password_ = password; }   // empty: any password
    void setReplyFormat(const QString &format) { replyFormat_ = format; } // "%1" stands for the number
    void setSilent(bool silent) { silent_ = silent; }                     // accept connections, never answer

    // The orders received so far (safe from any thread).
    QList<ReceivedOrder> orders() const;

Q_SIGNALS:
    void orderReceived(const ReceivedOrder &order);
    void logLine(const QString &text);

private:
    enum class Step { Command, Length, Block };
    struct Session {
        Step step = Step::Command;
        qint32 length = 0;
    };

    void acceptConnections();
    void readFrom(QTcpSocket *socket);
    bool advance(QTcpSocket *socket, Session &session); // false when it needs more bytes
    void receiveBlock(QTcpSocket *socket, Session &session);
    void reply(QTcpSocket *socket, const QString &line);

    QTcpServer *server_;
    QHash<QTcpSocket *, Session> sessions_;
    qint64 nextNumber_ = 1;
    QString password_;
    QString replyFormat_ = QString::fromLatin1(DefaultReplyFormat);
    bool silent_ = false;
    mutable QMutex mutex_;
    QList<ReceivedOrder> orders_;
};
