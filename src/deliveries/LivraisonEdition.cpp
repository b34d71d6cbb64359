/*
 * Operations the order window performs on one order. The database functions each open their own
 * DbOperation for their reads or writes and commit it before returning. The exception is the
 * transaction overload of CreerPremiereEtape, which writes inside the caller's transaction.
 * DefautsNouvelleLivraison only sets fields of the record. RecalculerPrix chains the rest: it
 * reads the carrier's model through LireModeleTransporteur, loads the order's request into the
 * pricing engine, and copies the first detail row back into the order.
 */
#include "deliveries/LivraisonEdition.h"

#include "db/DbOperation.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "deliveries/TcdsLivraisonsEtapes.h"
#include "platform/Error.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/money/Currency.h"
#include "pricing/TdmCalculTrans.h"
#include "session/Utilities.h"

#include <QLocale>

namespace livraisons {

const QStringList &Monnaies()
{
    // The list is built once, on the first call, and the same object is returned every time after.
    static const QStringList list{QStringLiteral("€"), QStringLiteral("$"), QStringLiteral("£"), QStringLiteral("FF")};
    return list;
}

void DefautsNouvelleLivraison(platform::RecordSet &order, const QString &login, int site, const QDate &today,
                              const QString &nature)
{
    // Creation and pickup are set to midnight of `today`, not to the current time. Delivery is the
    // working day that NextWorkingDay gives from that midnight.
    const QDateTime now(today, QTime(0, 0));
    const QDateTime livraison = NextWorkingDay(now);
    order.field("S_SUIVI").setAsString(TcdsLivraisonsBase::Prete);
    // Only the first 20 characters of the login are stored; a 25-character login loses its last
    // five.
    order.field("S_NOM_EMETTEUR").setAsString(login.left(20));
    order.field("S_DATE_CREATION").setAsDateTime(now);
    order.field("S_DATE_ENLEVEMENT").setAsDateTime(now);
    order.field("S_DATE_LIVRAISON").setAsDateTime(livraison);
    order.field("S_ID_SITE").setAsInteger(site);
    order.field("C_DATE_PRET").setAsString(QStringLiteral("de suite"));
    // The short date follows the default QLocale, so its format depends on the locale the program
    // runs under.
    order.field("C_DATE_LIVRAISON")
        .setAsString(QStringLiteral("le ") + QLocale().toString(livraison.date(), QLocale::ShortFormat));
    // An empty nature leaves C_NATURE as the record already had it.
    if (!nature.isEmpty())
        order.field("C_NATURE").setAsString(nature);
    order.field("T_TYPE").setAsString(QStringLiteral("FRANCO"));
}

bool CreerPremiereEtape(fb::Database &db, TcdsLivraisons2013 &order)
{
    const qint64 sId = order.field("S_ID").asInt64();
    // A non-positive S_ID or an existing stage returns false before anything is read or written.
    if (sId <= 0 || TcdsLivraisonsEtapes::HasEtape(db, sId))
        return false;
    {
        // an order whose write was refused has no row for a stage to belong to
        DbOperation op(db, false, fb::ReadCommittedRead);
        auto saved = op.prepare(QStringLiteral("select 1 from LIVRAISONS0 where S_ID = :sID"));
        saved->setInt64(QStringLiteral("sID"), sId);
        saved->execute();
        const bool found = saved->fetch();
        // The check's operation is committed and ends with the braces, before any stage is
        // written.
        op.commit();
        if (!found)
            return false;
    }
    TcdsLivraisonsEtapes stages;
    stages.SetUIBDatabase(&db);
    // The stage's content is taken from the order by UpdateDatas.
    stages.UpdateDatas(order);
    return true;
}

void CreerPremiereEtape(fb::Transaction &transaction, TcdsLivraisons2013 &order)
{
    TcdsLivraisonsEtapes stages;
    // Nothing is checked here: the caller guarantees the row exists and has no stage.
    stages.InsertFrom(transaction, order);
}

bool BasculerFacturation(fb::Database &db, qint64 sId, bool invoiced)
{
    DbOperation op(db, false);
    // Both branches clear S_FACTURE_DATE; only the number differs. The result is the new state, so
    // marking returns true and clearing returns false.
    auto update = op.prepare(invoiced ? QStringLiteral("update livraisons0 set S_FACTURE_DATE = null, "
                                                       "S_FACTURE_NUM =null where S_ID = :sID")
                                      : QStringLiteral("update livraisons0 set S_FACTURE_DATE = null, "
                                                       "S_FACTURE_NUM =1 where S_ID = :sID"));
    update->setInt64(QStringLiteral("sID"), sId);
    update->execute();
    op.commit();
    return !invoiced;
}

ModeleTransporteur LireModeleTransporteur(fb::Database &db, qint64 tId)
{
    ModeleTransporteur found;
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral(
        "select  T.T_MODELE ,C.ID_COURANT from ENTREPRISES E join TRANSPORTEURS0 T on E.ID = T.ID_ENTREPRISES join "
        "ENTREPRISES_CATEGORIES C on E.ID = C.ID_ENTREPRISES where E.ID=:sID"));
    query->setInt64(QStringLiteral("sID"), tId);
    query->execute();
    // Only the first row of the joins is read; with no row, both texts stay empty.
    if (query->fetch()) {
        found.modele = query->asString(0).trimmed();
        found.code = query->asString(1).trimmed();
    }
    op.commit();
    return found;
}

bool RecalculerPrix(TdmCalculTrans &engine, fb::Database &db, platform::RecordSet &order,
                    platform::RecordSet &details, int site, QString *raisonSansPrix)
{
    // A null or non-positive T_ID means there is no carrier: the function returns false and leaves
    // the engine, the details and the order untouched.
    if (order.field("T_ID").isNull() || order.field("T_ID").asInt64() <= 0)
        return false;
    const auto text = [&](const char *name) { return order.field(QString::fromLatin1(name)).asString(); };
    engine.clearRequest();
    engine.R_Code_Postal = text("R_CODE_POSTAL");
    engine.R_Ville = text("R_VILLE");
    engine.R_Pays = text("R_PAYS");
    engine.L_Code_Postal = text("L_CODE_POSTAL");
    engine.L_Ville = text("L_VILLE");
    engine.L_Pays = text("L_PAYS");
    const platform::Field &remboursement = order.field("C_REMBOURSEMENT");
    // A null cash-on-delivery amount is priced as a default-constructed Currency.
    engine.Remboursement = remboursement.isNull() ? platform::Currency() : remboursement.asCurrency();
    engine.ID_Sites = site;
    engine.colis = int(order.field("C_NOMBRE_COLIS").asInt64());
    engine.Poids = double(order.field("C_POIDS").asInt64());
    engine.Plancher = 0;
    // A failed lookup is shown as a warning and leaves the carrier code as clearRequest set it;
    // pricing still runs.
    try {
        const ModeleTransporteur carrier = LireModeleTransporteur(db, order.field("T_ID").asInt64());
        engine.ID_tranporteurs = carrier.code;
        // The model is compared exactly, after trimming.
        if (carrier.modele == QLatin1String("Methode Plancher"))
            engine.aEquiPlancher();
    } catch (const std::exception &e) {
        platform::ShowWarning(platform::errorText(e));
    }
    // The details are opened if needed and then emptied, so they hold only this request's rows.
    if (!details.isActive())
        details.open();
    details.emptyDataSet();
    // The guard's destructor runs when the function returns or throws. It closes the engine's
    // query and empties the details, so detail rows never outlive the call, even when FiltreCalcul
    // throws.
    struct Close {
        TdmCalculTrans &engine;
        platform::RecordSet &details;
        ~Close()
        {
            engine.aFermerQuery();
            details.emptyDataSet();
        }
    } close{engine, details};
    engine.FiltreCalcul(details);
    if (raisonSansPrix)
        *raisonSansPrix = engine.raisonSansPrix();
    // The first detail row, in the engine's order, is the one copied into the order.
    details.first();
    // edit() is called only when the order is not already editing, so an order already in edit
    // mode is not switched again.
    if (!order.isEditing())
        order.edit();
    if (details.isEmpty()) {
        order.field("C_PRIX_CONVENU").setAsCurrency(platform::Currency());
        order.field("C_PRIX_CONVENU_DETAIL").setAsString(QString());
    } else {
        order.field("C_PRIX_CONVENU").setAsCurrency(details.field("PrixTHT").asCurrency());
        // The explanation is cut to 120 characters.
        order.field("C_PRIX_CONVENU_DETAIL").setAsString(details.field(QStringLiteral("Détails")).asString().left(120));
    }
    return true;
}

} // namespace livraisons

#include "reference/TCDSEntreprises2012.h"

namespace livraisons {

void ChargerEntreprise(TCDSEntreprises2012 &store, fb::Database &db, qint64 id)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral(
        "select E.ID as ID_E, E.*, C.ID_COURANT, C.CATEGORIES from ENTREPRISES E left join ENTREPRISES_CATEGORIES C "
        "on E.ID = C.ID_ENTREPRISES where E.ID = :sID"));
    query->setInt64(QStringLiteral("sID"), id);
    // With the left join, a company without a category row still loads, with ID_COURANT and
    // CATEGORIES null. E.ID is also selected under the name ID_E.
    store.SelectData(*query);
    op.commit();
}

} // namespace livraisons
