#pragma once

#include "deliveries/OrderQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace fb
{
class Database;
}
class TdmPrint;

// A carrier's euro-pallet account. There is no ledger of its own: every transport order of the carrier carries
// the pallets loaded (C_EUROP_CHARG) and returned (C_EUROP_RENDU), dated by its pickup date; a return without a
// transport is an order of its own, of nature "Europalettes_". The account window, its print and the command
// line read the account through these functions only.
namespace operations
{

// The nature of a pallet return recorded without a transport.
inline const QString NatureRetourEuropalettes = QStringLiteral("Europalettes_");

// Balances of a period (whole numbers; a negative balance is pallets the company owes the carrier).
struct SoldesEuropalettes {
    int ancien = 0;  // loaded minus returned, picked up before the first day
    int charges = 0; // loaded in the period
    int rendues = 0; // returned in the period
    int nouveau() const { return ancien + charges - rendues; }
};

// The carriers the account window follows: "Transporteurs" marked "oui" or "Principal" (any letter case),
// "Enlèvement" left out; by name.
QStringList TransporteursEuropalettes(fb::Database &db);
// The carriers a return is recorded for: favourites ("oui") that have their carrier settings, "Enlèvement" left
// out; by name.
QStringList TransporteursRetourEuropalettes(fb::Database &db);
// The identifier of the carrier of that name, looked up among the carriers only (a client of the same name is
// another account); none when there is no such carrier.
std::optional<int> IdTransporteur(fb::Database &db, const QString &nom);
// The carrier of a company code (ID_COURANT), among the carriers: its identifier and name.
struct TransporteurCode {
    int id = 0;
    QString nom;
};
std::optional<TransporteurCode> TransporteurDuCode(fb::Database &db, const QString &code);

// The movements of a carrier in a period, most recent first: every column of its orders with pallets loaded or
// returned, picked up from the first day through the last day in full. Parameters: MouvementsParams.
extern const QString SqlMouvementsEuropalettes;
QVariantMap MouvementsParams(int idTransporteur, const QDate &du, const QDate &au);
// The same as a query an order store loads.
deliveries::OrderQuery MouvementsEuropalettes(int idTransporteur, const QDate &du, const QDate &au);
SoldesEuropalettes CalculerSoldes(fb::Database &db, int idTransporteur, const QDate &du, const QDate &au);

// One movement as the command line prints it.
struct MouvementEuropalettes {
    qint64 sId = 0;
    QDateTime enlevement;
    QDateTime livraison;
    QString nom;
    QString ville;
    int chargees = 0;
    int rendues = 0;
};
QList<MouvementEuropalettes> ListerMouvements(fb::Database &db, int idTransporteur, const QDate &du, const QDate &au);

// Cancels a return: a return record is deleted, an ordinary transport keeps everything but its returned count,
// which becomes 0. Returns whether a row changed.
bool SupprimerRetour(fb::Database &db, qint64 sId, const QString &nature);

// A quantity typed by the user: a whole number, spaces around allowed; raises platform::Error
// "La quantité doit être un nombre entier" otherwise.
int LireQuantite(const QString &text);

// Records a return of `quantite` pallets by the carrier of that name (among the favourite carriers with settings)
// on `jour` for the site: a delivered order of nature "Europalettes_". Returns its number; raises
// platform::Error when the carrier is unknown.
qint64 EnregistrerRetour(fb::Database &db, const QString &transporteur, int quantite, const QDateTime &jour,
                         int idSite);

// Prepares the print module for the carrier's account statement: the carrier's company row, the movements of the
// period (most recent first) and the four balances, with the issuing user.
void PreparerReleveEuropalettes(TdmPrint &print, int idTransporteur, const QDate &du, const QDate &au,
                                const SoldesEuropalettes &soldes, const QString &login);

} // namespace operations
