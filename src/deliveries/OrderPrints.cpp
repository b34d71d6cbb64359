/*
 * Loads the orders a printed document needs and hands them to the TdmPrint module: one order by
 * its number, a stage rebuilt as an order, or the open orders of a carrier at a site. Each entry
 * point first takes the print module's open database, then fills a TcdsLivraisons2013 store with
 * write-back switched off and positioned on its first row. The stores live only for the call and
 * are destroyed once the print module's Prepare method returns.
 */
#include "deliveries/OrderPrints.h"

#include "db/DbOperation.h"
#include "db/OrderStatus.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "printing/TdmPrint.h"

#include <functional>
#include <memory>

namespace deliveries
{

namespace
{

// Every public function of this file goes through this check before building a store, so a print
// module with no open database gives a French error instead of dereferencing null.
fb::Database &databaseOf(const TdmPrint &print)
{
    if (!print.database())
        throw platform::Error(QStringLiteral("Aucune base de données n'est ouverte"));
    return *print.database();
}

// The orders of a select, loaded whole (write-back off); `sql` receives the store, for its column list.
std::unique_ptr<TcdsLivraisons2013> loadOrders(fb::Database &db,
                                               const std::function<QString(const TcdsLivraisons2013 &)> &sql,
                                               const QVariantMap &params)
{
    auto orders = std::make_unique<TcdsLivraisons2013>();
    // The database is set before the select runs, and `sql` is called only after the store exists,
    // so OrderSelect can build its text from that store's own column list.
    orders->SetUIBDatabase(&db);
    orders->SelectOrders({sql(*orders), params});
    orders->SetUpdateBase(false);
    // first() places the cursor on the first row, which is the row the single-order documents
    // read.
    orders->first();
    return orders;
}

std::unique_ptr<TcdsLivraisons2013> loadOrders(fb::Database &db, const QString &sql, const QVariantMap &params)
{
    // The callback ignores the store and returns the fixed text. Capturing `sql` by reference is
    // valid because the inner call returns before this function does.
    return loadOrders(db, [&sql](const TcdsLivraisons2013 &) { return sql; }, params);
}

std::unique_ptr<TcdsLivraisons2013> loadOrder(fb::Database &db, qint64 sId)
{
    // the lists' columns: the internal comment and the payer come with the row rather than by requests of their own
    auto order = loadOrders(
        db, [](const TcdsLivraisons2013 &store) { return store.OrderSelect(QStringLiteral("L.S_ID = :sID")); },
        {{QStringLiteral("sID"), sId}});
    // This catches a row deleted since the order was chosen. An empty result, or a row whose S_ID
    // is not the number asked for, raises the French error instead of printing an empty or wrong
    // document.
    if (order->isEmpty() || order->field(QStringLiteral("S_ID")).asInt64() != sId)
        throw platform::Error(QStringLiteral("La livraison n° %1 n'existe plus.").arg(sId));
    return order;
}

QString clientReference(fb::Database &db, qint64 sId)
{
    // This is a separate short read, committed before returning. An order with no row gives an
    // empty reference.
    DbOperation op(db, false);
    auto query = op.prepare(QStringLiteral("select S_REF_CLIENT from LIVRAISONS0 where S_ID=:sID"));
    query->setInt64(QStringLiteral("sID"), sId);
    query->execute();
    QString reference;
    if (query->fetch())
        reference = query->asString(0);
    op.commit();
    return reference;
}

} // namespace

void SelectLivraison(TdmPrint &print, qint64 sId)
{
    print.SetOrders(*loadOrder(databaseOf(print), sId));
}

void PrepareOrdreFret(TdmPrint &print, qint64 sId, int siteId, const QString &login, bool withTitle)
{
    print.PrepareOrdreFret(*loadOrder(databaseOf(print), sId), siteId, login, withTitle);
}

void PrepareEtiquette(TdmPrint &print, qint64 sId, int siteId)
{
    print.PrepareEtiquette(*loadOrder(databaseOf(print), sId), siteId);
}

void PrepareCMR(TdmPrint &print, qint64 sId, int siteId)
{
    print.PrepareCMR(*loadOrder(databaseOf(print), sId), siteId);
}

void PrepareCMRLivraison(TdmPrint &print, qint64 sId)
{
    print.PrepareCMRPrincipal(*loadOrder(databaseOf(print), sId));
}

void PrepareCMREtape(TdmPrint &print, const platform::RecordSet &stage)
{
    fb::Database &db = databaseOf(print);
    const qint64 sId = stage.field(QStringLiteral("S_ID_LIVRAISONS")).asInt64();
    // An order held only in memory: the store is opened empty with write-back off and receives one
    // appended row.
    TcdsLivraisons2013 order;
    order.SetUpdateBase(false);
    order.open();
    order.append();
    // Each stage field is copied into the order field of the same name when the order has one and
    // it is not calculated. ID is skipped because it numbers the stage, not the order.
    for (const auto &from : stage.fields()) {
        platform::Field *to = order.findField(from->name());
        if (to && !to->isCalculated() && from->name() != QLatin1String("ID"))
            to->setValue(from->value());
    }
    // S_ID is taken from S_ID_LIVRAISONS. For example, a stage with S_ID_LIVRAISONS 512 prints as
    // order 512, with order 512's client reference.
    order.field(QStringLiteral("S_ID")).setAsInt64(sId);
    // This is set after the copy loop, so the order's stored reference replaces anything copied
    // from the stage.
    order.field(QStringLiteral("S_REF_CLIENT")).setAsString(clientReference(db, sId));
    order.post();
    print.PrepareCMRPrincipal(order);
}

void PrepareMessagerie(TdmPrint &print, const QString &carrier, int siteId, const QString &login, bool waybill,
                       const QDate &day)
{
    // The three statuses are bound as parameters from OrderStatus rather than written into the
    // text.
    QString sql = QStringLiteral("Select * from LIVRAISONS0 where (T_NOM =:sTrans and S_ID_SITE =:sIDSite and "
                                 "(S_SUIVI =:sPrete or S_SUIVI= :sCommandee or S_SUIVI= :sCdeTCP))");
    // For a waybill, orders whose L_TYPE is 'SITES' are left out. This filter must be appended
    // before the order by clause, which has to come last.
    if (waybill)
        sql += QStringLiteral(" and L_TYPE <>'SITES'");
    sql += QStringLiteral(" order By S_ID");
    const auto orders = loadOrders(databaseOf(print), sql,
                                   {{QStringLiteral("sTrans"), carrier},
                                    {QStringLiteral("sIDSite"), siteId},
                                    {QStringLiteral("sPrete"), OrderStatus::Prete},
                                    {QStringLiteral("sCommandee"), OrderStatus::Commandee},
                                    {QStringLiteral("sCdeTCP"), OrderStatus::CdeTCP}});
    print.PrepareMessagerie(*orders, carrier, siteId, login, waybill, day);
}

} // namespace deliveries
