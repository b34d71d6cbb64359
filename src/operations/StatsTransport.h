#pragma once

#include "deliveries/OrderQuery.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}

// Carrier statistics and the transport margin over the transport orders. The statistics window, the margin
// window and the command line compute their figures here only.
namespace operations
{

// ---- Carrier statistics ----

// The measure the carriers are ranked by.
enum class MesureStats { Devis, Factures, Poids };

// The years orders were created in (creation dates without a year and the zero date left out), as the database
// groups them.
QList<int> AnneesStats(fb::Database &db);
// The months (1 to 12) of a year that have orders, in the order the database groups them.
QList<int> MoisStats(fb::Database &db, int annee);
// "Janvier" … "Decembre"; empty outside 1 to 12.
QString NomMois(int mois);
// The month number of its name; 0 for "Tous" or an unknown name.
int NumeroMois(const QString &nom);

// One carrier's figures for the year or the month.
struct LigneStats {
    int id = 0;
    QString ID_COURANT;
    QString NOM;
    qint64 NBPALCOL = 0;           // parcels or pallets
    qint64 NBLIV = 0;              // transports
    qint64 POIDS = 0;              // kilograms
    platform::Currency CA_DEVIS;   // quotes
    platform::Currency CA_FACTURE; // real costs
};

// The statement of the figures: one row per carrier (ID, ID_COURANT, NOM, NB, NBPALCOL, POIDS, PC, PF; the sums
// null without transports), in the carriers' order; parameters sDebut and sFin bound the creation dates.
extern const QString SqlStatsTransporteurs;
// Every carrier's figures for a year (mois 0) or one month of it, computed by one grouped statement; without
// `tous` the carriers without transports are left out. Ranked by the measure, largest first (equal values in
// the carriers' order).
QList<LigneStats> StatsTransporteurs(fb::Database &db, int annee, int mois, bool tous, MesureStats mesure);
// The field of a measure: CA_DEVIS, CA_FACTURE or POIDS.
QString ChampMesure(MesureStats mesure);
// The record set of the statistics rows (ID_COURANT, NOM, NBPALCOL, NBLIV, POIDS, CA_DEVIS, CA_FACTURE) with
// one descending index per measure; FillStats empties it, fills it with the rows and ranks it by the measure.
void PreparerStats(platform::RecordSet &set);
void FillStats(platform::RecordSet &set, const QList<LigneStats> &lignes, MesureStats mesure);

// ---- Transport margin ----

// The transports of a period (creation date, whole days) that have both an advanced carriage and a real cost,
// oldest first; parameters: MargeParams.
extern const QString SqlMargeTransports;
QVariantMap MargeParams(const QDate &du, const QDate &au);
// The same as a query an order store loads.
deliveries::OrderQuery MargeTransports(const QDate &du, const QDate &au);

struct MargeTransport {
    int nbTransports = 0;
    platform::Currency totPA;   // Σ C_PORT_AVANCE: what the clients were charged
    platform::Currency totFact; // Σ C_PRIX_FACTURE: what was really paid
    platform::Currency marge() const { return totPA - totFact; }
    // The markup on the real cost, TotPA / TotFact × 100 − 100; none when the real costs sum to zero.
    std::optional<platform::Currency> pourcentage() const;
};
MargeTransport CalculerMarge(fb::Database &db, const QDate &du, const QDate &au);

} // namespace operations
