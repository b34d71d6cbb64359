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

#include <QDateTime>

namespace
{

// The order columns sent after "ID;" and "C_MONNAIE;", in the order the partner reads them.
const QStringList &OrderColumns()
{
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
    const QLocale locale = platform::frenchLocale();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + ' ' + now.time().toString("HH:mm:ss");
}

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
    lines << "TimeSend;" + timeSendText();
    lines << "P_TYPE;Clients";
    lines << "Compte;" + GetCompteExterneTransporteur(sId);
    lines << "Pass;" + ReadCompanyParameter(db, "TCPPassword");
    const QString currency = App().aMonnaie.isEmpty() ? ReadCompanyParameter(db, "MONNAIE") : App().aMonnaie;

    DbOperation op(db, true);
    auto order = op.prepare("select * from LIVRAISONS0 where S_ID =:vS_ID");
    order->setInt64("vS_ID", sId);
    order->execute();
    if (!order->fetch())
        throw platform::Error("la livraison " + QString::number(sId) + " n'existe pas");
    lines << "ID;" + order->asString("S_ID");
    lines << "C_MONNAIE;" + currency;
    for (const QString &column : OrderColumns())
        lines << column + ';' + order->asString(column);
    op.commit();
    return lines;
}

QString TdmTcpClient::exchange(const QByteArray &block)
{
    fb::Database &db = databaseOf(*this);
    const QString host = ReadCompanyParameter(db, "IDHost");
    const quint16 port = portNumber(ReadCompanyParameter(db, "IDPort"));

    TcpConnection connection(fConnectTimeout, fReadTimeout);
    connection.connectTo(host, port);
    connection.readLine(); // the greeting
    connection.write(tcporder::EncodeTextLine(QString::fromLatin1(tcporder::Command)));
    connection.write(tcporder::EncodeLength(qint32(block.size())) + block);
    const QString reply = tcporder::DecodeTextLine(connection.readLine());
    connection.disconnect();
    return reply;
}

void TdmTcpClient::storePartnerNumber(qint64 sId, const QString &partnerNumber)
{
    DbOperation op(databaseOf(*this), false);
    auto update =
        op.prepare("update Livraisons0 set S_ID_PARTENAIRE =:sS_ID_PARTENAIRE, S_SUIVI='TCPok' where S_ID =:sS_ID");
    update->setString("sS_ID_PARTENAIRE", partnerNumber);
    update->setInt64("sS_ID", sId);
    update->execute();
    op.commit();
}

bool TdmTcpClient::SendOrderDelivery(qint64 sId)
{
    fLastReply.clear();
    fLastError.clear();
    fb::Database *db = UIBDatabase();
    if (!db) {
        fLastError = QStringLiteral("aucune base de données");
        platform::ShowWarning(QStringLiteral("erreur :aucune base de données"));
        return false;
    }
    DisconnectAtEnd disconnect{*db};
    QByteArray block;
    try {
        block = tcporder::EncodeBlock(BuildOrderLines(sId));
    } catch (const std::exception &e) {
        // a partial order must not reach the partner
        fLastError = platform::errorText(e);
        platform::ShowWarning("Erreur: " + fLastError);
        return false;
    }
    try {
        fLastReply = exchange(block);
        if (!tcporder::IsAcknowledgement(fLastReply)) {
            fLastError = fLastReply.isEmpty() ? QStringLiteral("le partenaire n'a pas accusé réception")
                                              : QStringLiteral("réponse du partenaire : ") + fLastReply;
            return false;
        }
        storePartnerNumber(sId, tcporder::PartnerNumberText(fLastReply));
        return true;
    } catch (const std::exception &e) {
        fLastError = platform::errorText(e);
        platform::ShowWarning("erreur :" + fLastError);
        return false;
    }
}

bool TdmTcpClient::SendOrderOnce(qint64 sId)
{
    try {
        if (GetPartnerID(databaseOf(*this), sId) > 0) {
            platform::ShowWarning(QStringLiteral("L'ordre TCP a déjà été envoyé."));
            return false;
        }
    } catch (const std::exception &e) {
        platform::ShowWarning("erreur :" + platform::errorText(e));
        return false;
    }
    const bool sent = SendOrderDelivery(sId);
    platform::ShowMessage(sent ? QStringLiteral("Odre de transpor envoyé")
                               : QStringLiteral("Odre pas envoyé : ") + fLastError);
    return sent;
}

QString TdmTcpClient::TestServeur(const QString &host, const QString &port)
{
    try {
        TcpConnection connection(fConnectTimeout, fReadTimeout);
        connection.connectTo(host, portNumber(port));
        connection.disconnect();
        return timeSendText() + " Connection OK";
    } catch (const std::exception &e) {
        return "Bad Connect :" + platform::errorText(e);
    }
}
