#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TcdsLivraisons2013;
class TdmCalculTrans;
namespace fb {
class Database;
class Transaction;
}
namespace platform {
class RecordSet;
}

// What the order window does to one order, apart from showing it: the defaults of a new order, the first
// stage after the first save, the invoice reset and the price request to the engine.
namespace livraisons {

// The currencies an order's money columns may hold, in the order they are offered.
const QStringList &Monnaies();

// A new order: "Prête", issued by `login` for `site`, created and picked up today, delivered the next working
// day ("le " + its short date), ready "de suite", the first recent nature, "FRANCO".
void DefautsNouvelleLivraison(platform::RecordSet &order, const QString &login, int site, const QDate &today,
                              const QString &nature);

// After a save: the order's first stage when it has none yet; true when one was made. Errors reach the caller.
bool CreerPremiereEtape(fb::Database &db, TcdsLivraisons2013 &order);
// The same within the order's own write, once its row is written: the caller knows it has no stage.
void CreerPremiereEtape(fb::Transaction &transaction, TcdsLivraisons2013 &order);

// "Reset facture à zéro": a non-invoiced order (no number or not positive) is marked invoiced with number 1;
// an invoiced one has its number and date cleared. Returns whether the order is now marked.
bool BasculerFacturation(fb::Database &db, qint64 sId, bool invoiced);

// The carrier's tariff model and company code; empty texts when the carrier has none.
struct ModeleTransporteur {
    QString modele;
    QString code;
};
ModeleTransporteur LireModeleTransporteur(fb::Database &db, qint64 tId);

// "Recalculer": prices the order's consignment by its carrier (pickup and delivery places, cash on delivery,
// site, parcels, weight, no floor length; "Methode Plancher" carriers get their floor from the weight) and
// writes the cheapest positive price and its explanation into C_PRIX_CONVENU and C_PRIX_CONVENU_DETAIL (0 and
// empty without one). The order is left in edit mode; `details` is the window's price-details set, emptied
// afterwards. Nothing happens without a carrier (returns false). A failed carrier lookup is shown and the
// calculation still runs. Without a price, `raisonSansPrix` receives the engine's reason.
bool RecalculerPrix(TdmCalculTrans &engine, fb::Database &db, platform::RecordSet &order,
                    platform::RecordSet &details, int site, QString *raisonSansPrix = nullptr);

} // namespace livraisons

class TCDSEntreprises2012;
namespace livraisons {
// Loads one company, by its identifier, into a full company store (the client details of an order).
void ChargerEntreprise(TCDSEntreprises2012 &store, fb::Database &db, qint64 id);
} // namespace livraisons
