#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace fb
{
class Database;
}

// The TCP client module: sends a transport order to the partner's order server and records the number the partner
// gives it (S_ID_PARTENAIRE, status "TCPok"). Created once at start-up; each exchange opens its own connection and
// closes it. The exchange is synchronous but bounded: 10 s to connect, 30 s for each read or write. The wire format
// and the scrambling key are described in TcpOrderProtocol.h.
//
// The server settings are read from SOCIETE at each send: "IDHost", "IDPort", "TCPPassword".
class TdmTcpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultConnectTimeout = 10000; // ms
    static constexpr int DefaultReadTimeout = 30000;    // ms

    // Works on `database`, or on the program's connection (TdmBrisane) when it is null.
    explicit TdmTcpClient(fb::Database *database = nullptr, QObject *parent = nullptr);
    ~TdmTcpClient() override;

    fb::Database *UIBDatabase() const;
    void SetUIBDatabase(fb::Database *database) { fUIBDatabase = database; }

    int connectTimeout() const { return fConnectTimeout; }
    void setConnectTimeout(int milliseconds) { fConnectTimeout = milliseconds; }
    int readTimeout() const { return fReadTimeout; }
    void setReadTimeout(int milliseconds) { fReadTimeout = milliseconds; }

    // Builds and sends the order, stores the acknowledgement; true only when the partner acknowledged it.
    // A failure to read the order shows "Erreur: " + text and sends nothing; a failure of the exchange or of the
    // update shows "erreur :" + text. A reply that is not an acknowledgement fails without a message.
    bool SendOrderDelivery(qint64 sId);

    // The "Ordre TCP" action of the delivery lists: refuses an order the partner already numbered
    // ("L'ordre TCP a déjà été envoyé."), otherwise sends it and shows "Odre de transpor envoyé" or
    // "Odre pas envoyé : " + the reason. Returns true when the order was sent now.
    bool SendOrderOnce(qint64 sId);

    // The carrier's account number at the carrier (COMPTE_EXTERNE) for an order; empty when the carrier has none.
    // Database errors reach the caller.
    QString GetCompteExterneTransporteur(qint64 sId);

    // Connects to host:port and disconnects: the current date and time + " Connection OK", or "Bad Connect :" +
    // the error text.
    QString TestServeur(const QString &host, const QString &port);

    // The forty lines of the order message, in order, unscrambled. Errors reach the caller.
    QStringList BuildOrderLines(qint64 sId);

    // The last line the partner replied to an order (empty when the exchange did not get that far).
    QString lastReply() const { return fLastReply; }
    // Why the last send failed (empty after a success).
    QString lastError() const { return fLastError; }

private:
    QString exchange(const QByteArray &block);
    void storePartnerNumber(qint64 sId, const QString &partnerNumber);

    fb::Database *fUIBDatabase = nullptr;
    int fConnectTimeout = DefaultConnectTimeout;
    int fReadTimeout = DefaultReadTimeout;
    QString fLastReply;
    QString fLastError;
};
