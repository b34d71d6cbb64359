/*
 * Builds and runs the transport-order list filters. Each filter concatenates condition fragments
 * (every one ending in " and " except the last), an order-by tail and a map of named parameters,
 * then passes them to runFilter. While RefreshOrder is running, runFilter first tries
 * refreshInPlace, which compares the filter's key list with the rows on show and reloads only the
 * changed row; otherwise the store is loaded whole through loadSelect. computeFields fills the
 * four calculated text fields for each record.
 */
#include "deliveries/TcdsLivraisons2012.h"

#include "db/DbOperation.h"
#include "deliveries/LivraisonsNature.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QVariantMap>

using platform::FieldType;

namespace
{

// An order without carrier name counts as "not a pickup".
const QString kNotPickup = QStringLiteral("coalesce(L.T_NOM, '') <> 'Enlèvement' and ");
// These fragments end with " and ", so another condition must always follow them.
const QString kSite = QStringLiteral("L.S_ID_SITE = :sIDSite and ");
const QString kCarrier = QStringLiteral("L.T_NOM = :sTrans and ");
const QString kByCreation = QStringLiteral(" order by L.S_DATE_CREATION desc, L.S_ID desc");
const QString kByCarrier = QStringLiteral(" order by L.T_NOM, L.S_ID desc");

// The status alternatives, in parentheses so that the other conditions hold for each of them.
QString statusIn(const QStringList &statuses)
{
    // The statuses are written into the text as literals and come only from the status constants.
    // For example, {A, B} gives "(L.S_SUIVI = 'A' or L.S_SUIVI = 'B')".
    QStringList tests;
    for (const QString &status : statuses)
        tests << QStringLiteral("L.S_SUIVI = '%1'").arg(status);
    return QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString period(const char *column)
{
    // The period is half-open: "S_DATE_CREATION" gives "L.S_DATE_CREATION >= :sDebut and
    // L.S_DATE_CREATION < :sFin and ", with the bounds taken from PeriodStart and PeriodEnd.
    return QStringLiteral("L.%1 >= :sDebut and L.%1 < :sFin and ").arg(column);
}

QVariantMap params(int idSite, const QString *transporteur = nullptr)
{
    // sIDSite is always present; sTrans is added only when a carrier is given, matching the
    // filters that use kCarrier.
    QVariantMap p{{QStringLiteral("sIDSite"), idSite}};
    if (transporteur)
        p.insert(QStringLiteral("sTrans"), *transporteur);
    return p;
}

QVariantMap withPeriod(QVariantMap p, const QDate &debut, const QDate &fin)
{
    p.insert(QStringLiteral("sDebut"), PeriodStart(debut));
    p.insert(QStringLiteral("sFin"), PeriodEnd(fin));
    return p;
}

// Built when used: the status names are constants of another translation unit.
QStringList readyStatuses()
{
    return {TcdsLivraisonsBase::Prete, TcdsLivraisonsBase::Commandee, TcdsLivraisonsBase::CdeTCP};
}
QStringList pickedUpStatuses()
{
    return {TcdsLivraisonsBase::Ramassee, TcdsLivraisonsBase::RRssee};
}
QStringList deliveredStatuses()
{
    return {TcdsLivraisonsBase::Livree, TcdsLivraisonsBase::RLivree};
}
QStringList complaintStatuses()
{
    // RRssee and RLivree belong both to the complaint group and to the picked-up or delivered
    // group, so such an order appears in both lists.
    return {TcdsLivraisonsBase::RCdee, TcdsLivraisonsBase::RRssee, TcdsLivraisonsBase::RLivree};
}

} // namespace

TcdsLivraisons2012::TcdsLivraisons2012(QObject *owner) : TcdsLivraisonsBase(Columns::List, owner)
{
    // The four calculated fields are texts of up to 200 characters, filled by computeFields.
    for (const char *name : {"Client", "Ramasses", "Livraisons", "Details"})
        addCalculatedField(name, FieldType::String, 200);
    onCalcFields = [this](RecordSet &) { computeFields(); };
    SetsqlSelect(QStringLiteral("select First 10 * from LIVRAISONS0 Order By S_ID "));
}

void TcdsLivraisons2012::computeFields()
{
    auto joined = [this](const char *nom, const char *cp, const char *ville) {
        // Joins name, postcode and city with '-': for example "N", "75001" and "V" give
        // "N-75001-V".
        return field(nom).asString() + '-' + field(cp).asString() + '-' + field(ville).asString();
    };
    field("Client").setAsString(joined("P_NOM", "P_CODE_POSTAL", "P_VILLE"));
    field("Ramasses").setAsString(joined("R_NOM", "R_CODE_POSTAL", "R_VILLE"));
    field("Livraisons").setAsString(joined("L_NOM", "L_CODE_POSTAL", "L_VILLE"));
    // For example, 3 parcels and 120 give "3 Palette(s)/colis-120 kgs".
    field("Details").setAsString(field("C_NOMBRE_COLIS").asString() + " Palette(s)/colis-" +
                                 field("C_POIDS").asString() + " kgs");
}

void TcdsLivraisons2012::loadOnOpen()
{
    loadSelect(sqlSelect(), {}, QStringLiteral("Erreur :"));
}

void TcdsLivraisons2012::recordNature(fb::Transaction &transaction, const QString &nature)
{
    RecordNatureKeepSeven(transaction, nature);
}

void TcdsLivraisons2012::runFilter(const QString &conditions, const QString &tail, const QVariantMap &values)
{
    // Only a call made inside RefreshOrder has a changed order to refresh; any refusal from
    // refreshInPlace falls through to a full load.
    if (changedOrder_ > 0 && refreshInPlace(conditions, tail, values))
        return;
    const QString sql = "select " + selectColumns() + " from LIVRAISONS0 L where " + conditions + tail;
    loadSelect(
        sql,
        [&values](fb::Statement &statement) {
            // Each map entry is bound by name, so the map must carry exactly the parameters that
            // the condition text uses.
            for (auto it = values.begin(); it != values.end(); ++it)
                statement.setParam(it.key(), it.value());
        },
        QStringLiteral("Erreur :"));
}

void TcdsLivraisons2012::FiltresTtesLivPretes(int idSite)
{
    runFilter(kNotPickup + kSite + statusIn(readyStatuses()), kByCreation, params(idSite));
}

void TcdsLivraisons2012::FiltresUTLivPretes(int idSite, const QString &transporteur)
{
    // The carrier condition takes the place of kNotPickup, so this list excludes pickups only when
    // the carrier given is not "Enlèvement".
    runFilter(kCarrier + kSite + statusIn(readyStatuses()), kByCreation, params(idSite, &transporteur));
}

void TcdsLivraisons2012::FiltresTltsLivCommandee(int idSite)
{
    // The all-carriers list includes "CdeTCP", while the single-carrier list below does not.
    runFilter(kNotPickup + kSite + statusIn({Commandee, RCdee, CdeTCP}), kByCarrier, params(idSite));
}

void TcdsLivraisons2012::FiltresUTLivCommandee(int idSite, const QString &transporteur)
{
    runFilter(kCarrier + kSite + statusIn({Commandee, RCdee}), kByCarrier, params(idSite, &transporteur));
}

void TcdsLivraisons2012::FiltresTltsLivTransmises(int idSite)
{
    runFilter(kNotPickup + kSite + statusIn({TCPok}), kByCarrier, params(idSite));
}

void TcdsLivraisons2012::FiltresUTLivTransmises(int idSite, const QString &transporteur)
{
    runFilter(kCarrier + kSite + statusIn({TCPok}), kByCarrier, params(idSite, &transporteur));
}

void TcdsLivraisons2012::FiltresTltsLivRamassee(int idSite)
{
    runFilter(kNotPickup + kSite + statusIn(pickedUpStatuses()), kByCarrier, params(idSite));
}

void TcdsLivraisons2012::FiltresUTLivRamassee(int idSite, const QString &transporteur)
{
    runFilter(kCarrier + kSite + statusIn(pickedUpStatuses()), kByCarrier, params(idSite, &transporteur));
}

void TcdsLivraisons2012::FiltresTltsLivLivree(int idSite, const QString &facture, const QDate &debut, const QDate &fin)
{
    QString invoiced;
    // "oui" adds a positive invoice number and "non" a null one; any other value adds no invoice
    // condition. The condition goes into the tail, ahead of the order by.
    if (facture == QLatin1String("oui"))
        invoiced = QStringLiteral(" and S_FACTURE_NUM>0 ");
    else if (facture == QLatin1String("non"))
        invoiced = QStringLiteral(" and S_FACTURE_NUM is null ");
    runFilter(kNotPickup + period("S_DATE_LIVRAISON") + kSite + statusIn(deliveredStatuses()), invoiced + kByCreation,
              withPeriod(params(idSite), debut, fin));
}

void TcdsLivraisons2012::FiltresUTLivLivree(int idSite, const QString &transporteur, const QDate &debut,
                                            const QDate &fin)
{
    // The single-carrier delivered list has no invoice choice.
    runFilter(kCarrier + period("S_DATE_LIVRAISON") + kSite + statusIn(deliveredStatuses()), kByCreation,
              withPeriod(params(idSite, &transporteur), debut, fin));
}

void TcdsLivraisons2012::FiltresTltsLivReclamation(int idSite, const QDate &debut, const QDate &fin)
{
    runFilter(kNotPickup + period("S_DATE_CREATION") + kSite + statusIn(complaintStatuses()), kByCarrier,
              withPeriod(params(idSite), debut, fin));
}

void TcdsLivraisons2012::FiltresUTLivReclamation(int idSite, const QString &transporteur, const QDate &debut,
                                                 const QDate &fin)
{
    runFilter(kCarrier + period("S_DATE_CREATION") + kSite + statusIn(complaintStatuses()), kByCarrier,
              withPeriod(params(idSite, &transporteur), debut, fin));
}

void TcdsLivraisons2012::FiltresTltsLivToutes(int idSite, const QDate &debut, const QDate &fin)
{
    // The site test comes last here, so it carries no trailing " and ".
    runFilter(kNotPickup + period("S_DATE_CREATION") + QStringLiteral("L.S_ID_SITE = :sIDSite"), kByCarrier,
              withPeriod(params(idSite), debut, fin));
}

void TcdsLivraisons2012::FiltreUneLivraison(int sId)
{
    // A single order needs no ordering.
    runFilter(QStringLiteral("L.S_ID = :sID"), QString(), {{QStringLiteral("sID"), sId}});
}

void TcdsLivraisons2012::FiltresUnClient(int idClient, const QDate &debut, const QDate &fin)
{
    // The client filters test neither site nor carrier, so the client's pickups are included.
    runFilter(period("S_DATE_CREATION") + QStringLiteral("L.P_ID = :sIDClient"), kByCarrier,
              withPeriod({{QStringLiteral("sIDClient"), idClient}}, debut, fin));
}

void TcdsLivraisons2012::FiltresUnClientLivre(int idClient, const QDate &debut, const QDate &fin)
{
    runFilter(period("S_DATE_CREATION") + QStringLiteral("L.P_ID = :sIDClient and ") + statusIn(deliveredStatuses()),
              kByCarrier, withPeriod({{QStringLiteral("sIDClient"), idClient}}, debut, fin));
}

void TcdsLivraisons2012::FiltreLastTen()
{
    // This list does not go through runFilter, so RefreshOrder always reloads it whole.
    loadSelect(QStringLiteral("Select first 10 * from LIVRAISONS0 order By S_ID desc"), {}, QStringLiteral("Erreur :"));
}

void TcdsLivraisons2012::RefreshOrder(qint64 sId, const std::function<void()> &filter)
{
    // Reset sets changedOrder_ back to 0 when the method leaves, even if the filter throws.
    changedOrder_ = sId;
    struct Reset {
        qint64 &id;
        ~Reset() { id = 0; }
    } reset{changedOrder_};
    filter();
}

QList<qint64> TcdsLivraisons2012::shownOrders() const
{
    QList<qint64> ids;
    const int id = field("S_ID").index();
    // The keys are listed in the order the store holds its rows, which refreshInPlace compares
    // against the database's order.
    for (int row = 0; row < rowCount(); ++row)
        ids << valueAt(row, id).toLongLong();
    return ids;
}

bool TcdsLivraisons2012::refreshInPlace(const QString &conditions, const QString &tail, const QVariantMap &values)
{
    // An open edit, a local filter or a sort would make the rows on show differ from the query's
    // order, so each of these forces a full load.
    if (!fUIBDatabase || !isActive() || isEditing() || isFiltered() || !indexName().isEmpty() ||
        !indexFieldNames().isEmpty())
        return false;
    const auto bind = [&values](fb::Statement &statement) {
        for (auto it = values.begin(); it != values.end(); ++it)
            statement.setParam(it.key(), it.value());
    };
    try {
        DbOperation op(*fUIBDatabase, fUIBdbConnected, fb::ReadCommittedRead);
        // The same conditions and tail are used, so the keys come back in the order a full load
        // would show.
        auto listed = op.prepare("select L.S_ID from LIVRAISONS0 L where " + conditions + tail);
        bind(*listed);
        listed->execute();
        QList<qint64> ids;
        while (listed->fetch())
            ids << listed->asInt64(0);
        // A difference in count, members or order means the whole list has to be loaded again.
        if (ids != shownOrders())
            return false;
        // If the changed order is not among the rows on show, nothing is read again and the store
        // stays as it is.
        const int row = int(ids.indexOf(changedOrder_));
        if (row >= 0) {
            auto changed =
                op.prepare("select " + selectColumns() + " from LIVRAISONS0 L where L.S_ID = :sChangedOrder");
            changed->setInt64(QStringLiteral("sChangedOrder"), changedOrder_);
            changed->execute();
            if (!reloadRow(*changed, op.transaction(), row))
                return false;
        }
        op.commit();
        return true;
    } catch (const std::exception &) {
        return false; // the whole load tells what fails
    }
}
