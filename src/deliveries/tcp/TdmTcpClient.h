#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct AppValues;
namespace fb
{
class Database;
}

// The TCP client module: sends a transport order to the partner's order server and records the number the partner
// gives it (S_ID_PARTENAIRE, status "TCPok"). Created once at start-up; each exchange opens its own connection and
// closes it. The exchange is bounded: 10 s to connect, 30 s for each read or write, 60 s for the whole of it; it
// gives up at once when cancelled or when the program is asked to stop. The wire format and the scrambling key are
// described in TcpOrderProtocol.h.
//
// An order is never sent twice without the user's word: once the whole order has been written, a reply that cannot
// be used (cut before its line end, an acknowledgement whose number is not a whole number from 1 to the largest
// S_ID_PARTENAIRE, no reply within the limits) means the partner may hold it. The client says so, records it with
// the date in the order's internal comment, and the next send of that order asks first.
//
// The server settings are read from SOCIETE at each send: "IDHost", "IDPort", "TCPPassword".
class TdmTcpClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultConnectTimeout = 10000; // ms
    static constexpr int DefaultReadTimeout = 30000;    // ms
    static constexpr int DefaultExchangeLimit = 60000;  // ms

    // What the last send came to.
    enum class Outcome {
        None,          // nothing tried yet
        Sent,          // acknowledged and recorded
        NotSent,       // refused before or by the partner: the partner does not hold the order
        MaybeReceived, // the whole order went out and the reply was unusable
        Refused,       // not sent: already numbered, delivered, invoiced, or a resend not confirmed
    };

    // Runs the network part of an exchange: `work` must be called once, in any thread, and the runner returns when
    // it has returned; `cancelled` may return true from then on to stop it. The default calls it in the calling
    // thread; a window runs it in a worker thread behind a progress dialog with a cancel button.
    using ExchangeWork = std::function<void(const std::function<bool()> &cancelled)>;
    using ExchangeRunner = std::function<void(const ExchangeWork &work)>;

    // The text recorded in the internal comment and shown when the partner may hold an order.
    static QString maybeReceivedText(const QString &reason);

    // Works on `database`, or on the program's connection (TdmBrisane) when it is null.
    explicit TdmTcpClient(fb::Database *database = nullptr, QObject *parent = nullptr);
    ~TdmTcpClient() override;

    fb::Database *UIBDatabase() const;
    void SetUIBDatabase(fb::Database *database) { fUIBDatabase = database; }
    // The run-time values whose currency an order carries (the company's parameter MONNAIE when they hold none);
    // the program's own when none are given.
    void setValues(const AppValues *values) { values_ = values; }

    int connectTimeout() const { return fConnectTimeout; }
    void setConnectTimeout(int milliseconds) { fConnectTimeout = milliseconds; }
    int readTimeout() const { return fReadTimeout; }
    void setReadTimeout(int milliseconds) { fReadTimeout = milliseconds; }
    int exchangeLimit() const { return fExchangeLimit; }
    void setExchangeLimit(int milliseconds) { fExchangeLimit = milliseconds; }

    // Builds and sends the order, stores the acknowledgement; true only when the partner acknowledged it.
    // A failure to read the order shows "Erreur: " + text and sends nothing; a failure of the exchange before the
    // whole order went out, or of the update, shows "erreur :" + text; an unusable reply after it shows
    // "L'ordre a peut-être été reçu par le partenaire : " + reason and records that on the order. A complete reply
    // that is not an acknowledgement (the partner's refusal) fails without a message.
    bool SendOrderDelivery(qint64 sId, const ExchangeRunner &runner = {});

    // The "Ordre TCP" action of the delivery lists: refuses an order the partner already numbered
    // ("L'ordre TCP a déjà été envoyé."), a delivered or invoiced order; asks "L'ordre TCP a peut-être déjà été
    // reçu. Renvoyer ?" before sending again an order the partner may hold (unless `resendConfirmed`); otherwise
    // sends it and shows "Odre de transpor envoyé" or "Odre pas envoyé : " + the reason. Returns true when the order was sent now.
    bool SendOrderOnce(qint64 sId, const ExchangeRunner &runner = {}, bool resendConfirmed = false);

    // The carrier's account number at the carrier (COMPTE_EXTERNE) for an order; empty when the carrier has none.
    // Database errors reach the caller.
    QString GetCompteExterneTransporteur(qint64 sId);

    // Connects to host:port and disconnects: the current date and time + " Connection OK", or "Bad Connect :" +
    // the error text.
    QString TestServeur(const QString &host, const QString &port);

    // The forty lines of the order message, in order, unscrambled. Errors reach the caller.
    QStringList BuildOrderLines(qint64 sId);

    // The last line the partner replied to an order, in printable text (empty when the exchange did not get that
    // far); the outcome and the partner's number of the last send.
    QString lastReply() const { return fLastReply; }
    // Why the last send failed (empty after a success).
    QString lastError() const { return fLastError; }
    Outcome lastOutcome() const { return fLastOutcome; }
    qint64 lastPartnerNumber() const { return fLastPartnerNumber; }

private:
    struct Exchange;
    void exchange(const QByteArray &block, Exchange &result, const std::function<bool()> &cancelled);
    void storePartnerNumber(qint64 sId, qint64 partnerNumber);
    void recordMaybeReceived(qint64 sId, const QString &text);

    fb::Database *fUIBDatabase = nullptr;
    const AppValues *values_ = nullptr;
    int fConnectTimeout = DefaultConnectTimeout;
    int fReadTimeout = DefaultReadTimeout;
    int fExchangeLimit = DefaultExchangeLimit;
    QString fLastReply;
    QString fLastError;
    Outcome fLastOutcome = Outcome::None;
    qint64 fLastPartnerNumber = 0;
};
