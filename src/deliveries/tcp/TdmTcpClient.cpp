/*
 * Builds a transport order from the LIVRAISONS0 row and the company parameters, sends it to the
 * partner's server and records what came back. SendOrderOnce reads the order's state, refuses
 * orders that are numbered, delivered or invoiced, and asks before resending one the partner may
 * hold; SendOrderDelivery then builds and scrambles the lines, runs the network exchange through
 * an optional runner, and sorts the result. An acknowledged order gets its partner number and
 * status "TCPok"; a reply that is unusable after the whole block went out is written into
 * S_COMMENTAIRE_INTERNE. readOrderState later finds that note by its text and asks before another
 * send.
 */
#include "deliveries/tcp/TdmTcpClient.h"

#include "session/AppValues.h"
#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "deliveries/tcp/TcpConnection.h"
#include "deliveries/tcp/TcpOrderProtocol.h"
#include "platform/Error.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/stop/Stop.h"

#include <QDateTime>
#include <QDeadlineTimer>

namespace
{

// The order columns sent after "ID;" and "C_MONNAIE;", in the order the partner reads them.
const QStringList &OrderColumns()
{
    // The six "ID", "C_MONNAIE" and header lines plus these 34 columns make the forty lines
    // BuildOrderLines returns; their order is the order on the wire.
    static const QStringList columns{
        "R_NOM",       "R_RUE_1",          "R_RUE_2",        "R_CODE_POSTAL", "R_VILLE",   "R_PAYS",
        "R_TELEPHONE", "R_TELECOPIE",      "R_EMAIL",        "R_HORAIRES",    "R_INFOS_1", "R_INFOS_2",
        "L_NOM",       "L_RUE_1",          "L_RUE_2",        "L_CODE_POSTAL", "L_VILLE",   "L_PAYS",
        "L_TELEPHONE", "L_TELECOPIE",      "L_EMAIL",        "L_HORAIRES",    "L_INFOS_1", "L_INFOS_2",
        "C_DATE_PRET", "C_DATE_LIVRAISON", "C_NOMBRE_COLIS", "C_COLIS_PAL",   "C_POIDS",   "C_DIMENSION",
        "C_NATURE",    "C_EUROP_CHARG",    "C_EUROP_RENDU",  "C_COMMENTAIRE"};
    return columns;
}

// Current date and time in the user's short date format, with seconds.
QString timeSendText()
{
    // Built from the French locale's short date format, not the system locale, followed by a
    // 24-hour time with seconds.
    const QLocale locale = platform::frenchLocale();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + ' ' + now.time().toString("HH:mm:ss");
}

// Trims the text first, so " 8080 " gives 8080; "0", "70000", "" or "abc" throw with the raw text
// quoted.
quint16 portNumber(const QString &text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        throw platform::Error("port du serveur invalide : \"" + text + "\"");
    return quint16(port);
}

// Disconnects the database when the send ends, whatever the way out.
struct DisconnectAtEnd {
    fb::Database &db;
    // A destructor must not throw, so a failing disconnect is swallowed; the error that ended the
    // send has already been reported.
    ~DisconnectAtEnd()
    {
        try {
            db.setConnected(false);
        } catch (...) {
        }
    }
};

} // namespace

TdmTcpClient::TdmTcpClient(fb::Database *database, QObject *parent) : QObject(parent), fUIBDatabase(database)
{
    setObjectName("dmTcpClient");
}

TdmTcpClient::~TdmTcpClient() = default;

fb::Database *TdmTcpClient::UIBDatabase() const { return fUIBDatabase; }

namespace
{
// Throws instead of returning null, so every caller that goes through it reports "aucune base de
// données" as an ordinary error.
fb::Database &databaseOf(const TdmTcpClient &module)
{
    fb::Database *db = module.UIBDatabase();
    if (!db)
        throw platform::Error(QStringLiteral("aucune base de données"));
    return *db;
}
} // namespace

QString TdmTcpClient::GetCompteExterneTransporteur(qint64 sId)
{
    DbOperation op(databaseOf(*this), true);
    // Two queries: the carrier's name from the order, then that name looked up among companies in
    // category 'Transporteurs'. An unknown order or an unmatched carrier gives an empty account,
    // not an error.
    auto carrier = op.prepare("select T_NOM from livraisons0 where S_ID=:vID ");
    carrier->setInt64("vID", sId);
    carrier->execute();
    if (!carrier->fetch())
        return QString();
    const QString carrierName = carrier->asString("T_NOM");
    carrier->close();
    auto account = op.prepare("select E.compte_externe from entreprises E join entreprises_categories C on "
                              "C.ID_ENTREPRISES = E.id where C.categories='Transporteurs' and NOM =:vT_Nom");
    account->setString("vT_Nom", carrierName);
    account->execute();
    const QString result = account->fetch() ? account->asString(0) : QString();
    op.commit();
    return result;
}

QStringList TdmTcpClient::BuildOrderLines(qint64 sId)
{
    fb::Database &db = databaseOf(*this);
    QStringList lines;
    // The four header lines come first; GetCompteExterneTransporteur runs its own operation before
    // this method opens one.
    lines << "TimeSend;" + timeSendText();
    lines << "P_TYPE;Clients";
    lines << "Compte;" + GetCompteExterneTransporteur(sId);
    lines << "Pass;" + ReadCompanyParameter(db, "TCPPassword");
    const AppValues &values = values_ ? *values_ : App();
    // Run-time values are used when given, otherwise the program's; their currency wins over the
    // MONNAIE parameter, which is read only when that currency is empty.
    const QString currency = values.aMonnaie.isEmpty() ? ReadCompanyParameter(db, "MONNAIE") : values.aMonnaie;

    DbOperation op(db, true);
    auto order = op.prepare("select * from LIVRAISONS0 where S_ID =:vS_ID");
    order->setInt64("vS_ID", sId);
    order->execute();
    // A missing order throws, and SendOrderDelivery then sends nothing.
    if (!order->fetch())
        throw platform::Error("la livraison " + QString::number(sId) + " n'existe pas");
    lines << "ID;" + order->asString("S_ID");
    lines << "C_MONNAIE;" + currency;
    for (const QString &column : OrderColumns())
        lines << column + ';' + order->asString(column);
    op.commit();
    return lines;
}

// What the network part of an exchange came to. Filled in the thread that runs it, read after it ended.
struct TdmTcpClient::Exchange {
    QString host;
    quint16 port = 0;
    bool blockSent = false; // the whole order went out: from here on the partner may hold it
    bool replied = false;
    TcpConnection::Line reply;
    QString error; // empty when the exchange went through
};

QString TdmTcpClient::maybeReceivedText(const QString &reason)
{
    return "L'ordre a peut-être été reçu par le partenaire : " + reason;
}

// Runs in whichever thread the runner picks, so it touches only `block`, `result` and the
// connection, never the database. Any failure ends in result.error; the flags show how far it got.
void TdmTcpClient::exchange(const QByteArray &block, Exchange &result, const std::function<bool()> &cancelled)
{
    try {
        TcpConnection connection(fConnectTimeout, fReadTimeout);
        connection.setDeadline(QDeadlineTimer(fExchangeLimit), fExchangeLimit);
        // Polled by the connection while it waits: a program stop or the runner's cancel both end
        // the exchange with an error.
        connection.setCancelCheck([&cancelled] { return platform::stopRequested() || (cancelled && cancelled()); });
        connection.connectTo(result.host, result.port);
        // The greeting is read and dropped only to keep the exchange in step before the command is
        // written.
        connection.readLine(); // the greeting
        connection.write(tcporder::EncodeTextLine(QString::fromLatin1(tcporder::Command)));
        connection.write(tcporder::EncodeLength(qint32(block.size())) + block);
        // Set only once the length and block writes have returned; after this point a failure can
        // no longer prove that the partner lacks the order.
        result.blockSent = true;
        result.reply = connection.readLine();
        result.replied = true;
        connection.disconnect();
    } catch (const std::exception &e) {
        result.error = platform::errorText(e);
    }
}

void TdmTcpClient::storePartnerNumber(qint64 sId, qint64 partnerNumber)
{
    DbOperation op(databaseOf(*this), false);
    auto update =
        op.prepare("update Livraisons0 set S_ID_PARTENAIRE =:sS_ID_PARTENAIRE, S_SUIVI='TCPok' where S_ID =:sS_ID");
    update->setInt64("sS_ID_PARTENAIRE", partnerNumber);
    update->setInt64("sS_ID", sId);
    update->execute();
    op.commit();
}

void TdmTcpClient::recordMaybeReceived(qint64 sId, const QString &text)
{
    DbOperation op(databaseOf(*this), false);
    // Appends the line to any existing comment after a CR LF, or sets it when the comment is null
    // or empty, so earlier notes are kept.
    auto update = op.prepare("update LIVRAISONS0 set S_COMMENTAIRE_INTERNE = "
                             "iif(coalesce(S_COMMENTAIRE_INTERNE, '') = '', :sLine, "
                             "S_COMMENTAIRE_INTERNE || ascii_char(13) || ascii_char(10) || :sLine) where S_ID =:sS_ID");
    update->setString("sLine", timeSendText() + " Ordre TCP : " + text);
    update->setInt64("sS_ID", sId);
    update->execute();
    op.commit();
}

bool TdmTcpClient::SendOrderDelivery(qint64 sId, const ExchangeRunner &runner)
{
    // Clears the previous send's results; NotSent stays the outcome on every return before the
    // block went out.
    fLastReply.clear();
    fLastError.clear();
    fLastOutcome = Outcome::NotSent;
    fLastPartnerNumber = 0;
    fb::Database *db = UIBDatabase();
    if (!db) {
        fLastError = QStringLiteral("aucune base de données");
        platform::ShowWarning(QStringLiteral("erreur :aucune base de données"));
        return false;
    }
    DisconnectAtEnd disconnect{*db};
    QByteArray block;
    Exchange result;
    try {
        // The block is built fully before any connection is opened, so a failed read of the order
        // never reaches the network.
        block = tcporder::EncodeBlock(BuildOrderLines(sId));
    } catch (const std::exception &e) {
        // a partial order must not reach the partner
        fLastError = platform::errorText(e);
        platform::ShowWarning("Erreur: " + fLastError);
        return false;
    }
    try {
        result.host = ReadCompanyParameter(*db, "IDHost");
        result.port = portNumber(ReadCompanyParameter(*db, "IDPort"));
    } catch (const std::exception &e) {
        fLastError = platform::errorText(e);
        platform::ShowWarning("erreur :" + fLastError);
        return false;
    }
    // the database stays in this thread: only the network part may run elsewhere
    const ExchangeWork work = [&](const std::function<bool()> &cancelled) { exchange(block, result, cancelled); };
    if (runner)
        runner(work);
    else
        work({});

    const QString reply = result.replied ? tcporder::DecodeTextLine(result.reply.text) : QString();
    fLastReply = tcporder::PrintableText(reply);
    // A failure before the whole block went out means the partner does not hold the order: a plain
    // error, nothing recorded.
    if (!result.blockSent) {
        fLastError = tcporder::PrintableText(result.error);
        platform::ShowWarning("erreur :" + fLastError);
        return false;
    }
    QString doubt;
    qint64 number = 0;
    // The checks run in order. An error after the block (for example a read timeout), then a reply
    // without its line end, set a doubt. A complete reply that is not an acknowledgement is a
    // refusal and returns with NotSent and no message. An acknowledgement whose number parses to 0
    // is a doubt.
    if (!result.error.isEmpty())
        doubt = tcporder::PrintableText(result.error);
    else if (!result.reply.complete)
        doubt = "réponse coupée avant sa fin de ligne (« " + fLastReply + " »)";
    else if (!tcporder::IsAcknowledgement(reply)) { // the partner's refusal
        fLastError = fLastReply.isEmpty() ? QStringLiteral("le partenaire n'a pas accusé réception")
                                          : QStringLiteral("réponse du partenaire : ") + fLastReply;
        return false;
    }
    else if ((number = tcporder::PartnerNumber(reply)) == 0)
        doubt = "numéro d'ordre du partenaire inutilisable (« " +
                tcporder::PrintableText(tcporder::PartnerNumberText(reply), 40) + " »)";
    if (doubt.isEmpty()) {
        // A database failure here turns a good acknowledgement into a doubt that quotes the
        // number, so the number is still shown to the user.
        try {
            storePartnerNumber(sId, number);
            fLastOutcome = Outcome::Sent;
            fLastPartnerNumber = number;
            return true;
        } catch (const std::exception &e) {
            doubt = "numéro " + QString::number(number) + " non enregistré : " + platform::errorText(e);
        }
    }
    fLastOutcome = Outcome::MaybeReceived;
    const QString text = maybeReceivedText(doubt);
    fLastError = text;
    platform::ShowWarning(text);
    // A failure to write the note is shown on its own; the outcome stays MaybeReceived.
    try {
        recordMaybeReceived(sId, text);
    } catch (const std::exception &e) {
        platform::ShowWarning("erreur :" + platform::errorText(e));
    }
    return false;
}

namespace
{
// What decides whether an order may be sent.
struct OrderState {
    qint64 partnerNumber = 0;
    QString status;
    bool invoiced = false;
    bool maybeReceived = false;
};

OrderState readOrderState(fb::Database &db, qint64 sId)
{
    OrderState state;
    DbOperation op(db, true);
    auto order = op.prepare("select S_ID_PARTENAIRE, S_SUIVI, S_FACTURE_NUM, S_COMMENTAIRE_INTERNE from LIVRAISONS0 "
                            "where S_ID =:sS_ID");
    order->setInt64("sS_ID", sId);
    order->execute();
    if (order->fetch()) {
        state.partnerNumber = order->isNull(0) ? 0 : order->asInt64(0);
        state.status = order->asString(1);
        state.invoiced = !order->isNull(2) && order->asInt64(2) > 0;
        state.maybeReceived =
            order->asString(3).contains(TdmTcpClient::maybeReceivedText(QString()).chopped(3));
    }
    op.commit();
    return state;
}
} // namespace

bool TdmTcpClient::SendOrderOnce(qint64 sId, const ExchangeRunner &runner, bool resendConfirmed)
{
    // Refused is the outcome for each check that stops the send below; SendOrderDelivery
    // overwrites it once it is called.
    fLastOutcome = Outcome::Refused;
    fLastReply.clear();
    fLastPartnerNumber = 0;
    OrderState state;
    try {
        fb::Database &db = databaseOf(*this);
        // Disconnects when this block ends, before any message or send; SendOrderDelivery holds
        // its own disconnect guard.
        DisconnectAtEnd disconnect{db};
        state = readOrderState(db, sId);
    } catch (const std::exception &e) {
        fLastOutcome = Outcome::NotSent;
        fLastError = platform::errorText(e);
        platform::ShowWarning("erreur :" + fLastError);
        return false;
    }
    // the partner's number is not 0: a number was stored by an earlier send (0 is never a partner's number)
    if (state.partnerNumber != 0) {
        platform::ShowWarning(QStringLiteral("L'ordre TCP a déjà été envoyé."));
        return false;
    }
    if (state.status == QStringLiteral("Livrée") || state.status == QStringLiteral("R_Livrée")) {
        platform::ShowWarning(QStringLiteral("L'ordre TCP n'est pas envoyé : la livraison est livrée."));
        return false;
    }
    if (state.invoiced) {
        platform::ShowWarning(QStringLiteral("L'ordre TCP n'est pas envoyé : la livraison est facturée."));
        return false;
    }
    // `resendConfirmed` skips the question for callers that have already asked.
    if (state.maybeReceived && !resendConfirmed &&
        !platform::Confirm(QStringLiteral("L'ordre TCP a peut-être déjà été reçu. Renvoyer ?")))
        return false;
    const bool sent = SendOrderDelivery(sId, runner);
    // A MaybeReceived send has already shown its warning, so the summary message would only repeat
    // it.
    if (fLastOutcome != Outcome::MaybeReceived) // that message said it all
        platform::ShowMessage(sent ? QStringLiteral("Odre de transpor envoyé")
                                   : QStringLiteral("Odre pas envoyé : ") + fLastError);
    return sent;
}

QString TdmTcpClient::TestServeur(const QString &host, const QString &port)
{
    try {
        // Connect and disconnect only: no deadline or cancel check is set, so the connect timeout
        // alone bounds the test.
        TcpConnection connection(fConnectTimeout, fReadTimeout);
        connection.connectTo(host, portNumber(port));
        connection.disconnect();
        return timeSendText() + " Connection OK";
    } catch (const std::exception &e) {
        return "Bad Connect :" + platform::errorText(e);
    }
}
