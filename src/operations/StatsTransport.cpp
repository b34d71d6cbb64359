/*
 * Computes carrier statistics and the transport margin from LIVRAISONS0 with read-committed
 * statements, each opened and committed within a single call. The statistics come from one grouped
 * query per period, keyed by carrier. They are merged onto the list of companies in the
 * Transporteurs category and ranked by the chosen measure. PreparerStats defines the record set's
 * fields and indexes; FillStats then reloads it and selects the index of the measure. The margin
 * listing and the margin sums share one set of conditions, so both cover the same transports.
 */
#include "operations/StatsTransport.h"

#include "db/DbOperation.h"
#include "db/TStore.h"
#include "deliveries/TcdsLivraisonsBase.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"

#include <algorithm>

using platform::Currency;
using platform::FieldType;

namespace operations
{

namespace
{

// Month names without accents, indexed 0 to 11. NomMois and NumeroMois both go through this table,
// so a name coming from elsewhere must match it exactly.
const char *const kMois[] = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                             "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};

// Reads a column through ColumnValue as a Currency; callers check the column for null before
// calling it.
Currency currencyColumn(const fb::Statement &row, int column)
{
    return ColumnValue(row, column, FieldType::Currency).value<Currency>();
}

// The statistics window asks again at each click: the connection stays open between its questions.
QList<int> numbers(fb::Database &db, const QString &sql, const QVariantMap &params = {})
{
    DbOperation op(db, true, fb::ReadCommittedRead);
    auto query = op.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    // Null values are skipped, such as the year or month grouped from orders with no creation
    // date, so the list holds only real numbers.
    QList<int> list;
    while (query->fetch())
        if (!query->isNull(0))
            list << query->asInteger(0);
    op.commit();
    return list;
}

// Whether a row ranks before another by the measure (largest first).
bool ranksBefore(const LigneStats &a, const LigneStats &b, MesureStats mesure)
{
    // Only a strictly larger value ranks first, so rows with equal values keep their incoming
    // order under std::stable_sort.
    switch (mesure) {
    case MesureStats::Devis:
        return a.CA_DEVIS > b.CA_DEVIS;
    case MesureStats::Factures:
        return a.CA_FACTURE > b.CA_FACTURE;
    case MesureStats::Poids:
        return a.POIDS > b.POIDS;
    }
    // Reached only with a value outside the three enumerators; such a row compares as equal to
    // every other row.
    return false;
}

} // namespace

QList<int> AnneesStats(fb::Database &db)
{
    // The years come back in whatever order the database returns for the grouping; no ORDER BY is
    // given.
    QList<int> years = numbers(db, QStringLiteral("SELECT EXTRACT(Year FROM S_DATE_CREATION) annee FROM livraisons0 "
                                                  "GROUP BY annee "));
    years.removeAll(1899); // the zero date stands for no date
    return years;
}

QList<int> MoisStats(fb::Database &db, int annee)
{
    // The bounds are the first instant of the year and of the next year, the upper one exclusive.
    // An order created on the last evening of December counts; one created at midnight on the
    // first of January does not.
    return numbers(db,
                   QStringLiteral("SELECT EXTRACT(MONTH FROM S_DATE_CREATION) vMonth FROM livraisons0 where "
                                  "S_DATE_CREATION >= :sDebut and S_DATE_CREATION < :sFin GROUP BY vMonth "),
                   {{QStringLiteral("sDebut"), QDateTime(QDate(annee, 1, 1), QTime(0, 0))},
                    {QStringLiteral("sFin"), QDateTime(QDate(annee + 1, 1, 1), QTime(0, 0))}});
}

QString NomMois(int mois)
{
    // The range check comes before indexing, so 0 (used for the whole year) gives an empty name
    // instead of reading outside the table.
    return mois >= 1 && mois <= 12 ? QString::fromLatin1(kMois[mois - 1]) : QString();
}

int NumeroMois(const QString &nom)
{
    // Linear search over the twelve names, exact and case-sensitive. Any other text, "Tous"
    // included, gives 0.
    for (int m = 1; m <= 12; ++m)
        if (nom == QLatin1String(kMois[m - 1]))
            return m;
    return 0;
}

QString ChampMesure(MesureStats mesure)
{
    switch (mesure) {
    case MesureStats::Devis:
        return QStringLiteral("CA_DEVIS");
    case MesureStats::Factures:
        return QStringLiteral("CA_FACTURE");
    case MesureStats::Poids:
        return QStringLiteral("POIDS");
    }
    return {};
}

// The figures of every carrier with orders in the period, in one pass over the orders of the period (the index
// on the creation date serves the range).
const QString SqlStatsTransporteurs =
    QStringLiteral("select T_ID, count(S_ID) as NB, sum(C_NOMBRE_COLIS) as NBPALCOL, sum(C_POIDS) as POIDS, "
                   "sum(C_PRIX_CONVENU) as PC, sum(C_PRIX_FACTURE) as PF from LIVRAISONS0 "
                   "where S_DATE_CREATION >= :sDebut and S_DATE_CREATION < :sFin group by T_ID");

QList<LigneStats> StatsTransporteurs(fb::Database &db, int annee, int mois, bool tous, MesureStats mesure)
{
    // Month 0 selects the whole year. With month 3, the period runs from the first of March to the
    // first of April of that year, the end exclusive.
    const QDate debut = mois > 0 ? QDate(annee, mois, 1) : QDate(annee, 1, 1);
    const QDate fin = mois > 0 ? debut.addMonths(1) : debut.addYears(1);
    DbOperation op(db, true, fb::ReadCommittedRead);
    // Figures keyed by carrier id. A carrier with no orders in the period gets a
    // default-constructed, all-zero LigneStats from figures.value() below.
    QHash<int, LigneStats> figures;
    {
        auto query = op.prepare(SqlStatsTransporteurs);
        query->setDateTime(QStringLiteral("sDebut"), debut.startOfDay());
        query->setDateTime(QStringLiteral("sFin"), fin.startOfDay());
        query->execute();
        while (query->fetch()) {
            if (query->isNull(0))
                continue; // orders without carrier
            // The statement groups by T_ID, so each key is filled at most once.
            LigneStats &ligne = figures[query->asInteger(0)];
            ligne.NBLIV = query->asInt64(1);
            // A SUM over nothing but null values is null; such sums read as zero.
            ligne.NBPALCOL = query->isNull(2) ? 0 : query->asInt64(2);
            ligne.POIDS = query->isNull(3) ? 0 : query->asInt64(3);
            ligne.CA_DEVIS = query->isNull(4) ? Currency() : currencyColumn(*query, 4);
            ligne.CA_FACTURE = query->isNull(5) ? Currency() : currencyColumn(*query, 5);
        }
    }
    // every company of the category, in the order of its category rows
    auto carriers = op.prepare(
        QStringLiteral("select E.ID, C.ID_COURANT, E.NOM from ENTREPRISES E join ENTREPRISES_CATEGORIES C on "
                       "C.ID_ENTREPRISES = E.ID where C.CATEGORIES = 'Transporteurs' order by C.ID"));
    carriers->execute();
    QList<LigneStats> lignes;
    while (carriers->fetch()) {
        // The rows come from the company list, not from the figures. Figures whose T_ID is not a
        // company in the category are dropped, and with tous every carrier appears, even one with
        // no transport.
        LigneStats ligne = figures.value(carriers->asInteger(0));
        // NBLIV below 1 means there was no figures row for this carrier in the period.
        if (!tous && ligne.NBLIV < 1)
            continue;
        ligne.id = carriers->asInteger(0);
        ligne.ID_COURANT = carriers->asString(1);
        ligne.NOM = carriers->asString(2);
        lignes << ligne;
    }
    op.commit();
    // The stable sort keeps the category order (C.ID) among carriers whose measure is equal.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [mesure](const LigneStats &a, const LigneStats &b) { return ranksBefore(a, b, mesure); });
    return lignes;
}

void PreparerStats(platform::RecordSet &set)
{
    // Each index is named after its measure field, so FillStats can select one by ChampMesure.
    set.addField(QStringLiteral("ID_COURANT"), FieldType::String, 20);
    set.addField(QStringLiteral("NOM"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Transporteur"));
    set.addField(QStringLiteral("NBPALCOL"), FieldType::LargeInt).setDisplayLabel(QStringLiteral("Pal/Colis"));
    set.addField(QStringLiteral("NBLIV"), FieldType::LargeInt).setDisplayLabel(QStringLiteral("Livraisons"));
    set.addField(QStringLiteral("POIDS"), FieldType::LargeInt).setDisplayLabel(QStringLiteral("Poids"));
    for (const char *name : {"CA_DEVIS", "CA_FACTURE"}) {
        platform::Field &field = set.addField(QString::fromLatin1(name), FieldType::Currency);
        field.setDisplayFormat(QStringLiteral("#"));
    }
    set.field(QStringLiteral("CA_DEVIS")).setDisplayLabel(QStringLiteral("Devis"));
    set.field(QStringLiteral("CA_FACTURE")).setDisplayLabel(QStringLiteral("Facture"));
    for (MesureStats mesure : {MesureStats::Devis, MesureStats::Factures, MesureStats::Poids})
        set.addIndex(ChampMesure(mesure), ChampMesure(mesure), true);
}

void FillStats(platform::RecordSet &set, const QList<LigneStats> &lignes, MesureStats mesure)
{
    // Opens the set on first use; later calls reuse the open set.
    if (!set.isActive())
        set.open();
    // The rows are loaded with no index active; the measure's index is selected only once every
    // row is in.
    set.setIndexName(QString());
    set.emptyDataSet();
    {
        // The BulkLoad is scoped so that it ends before the index is selected.
        platform::RecordSet::BulkLoad load(set);
        for (const LigneStats &ligne : lignes) {
            load.beginRow();
            set.field(QStringLiteral("ID_COURANT")).setAsString(ligne.ID_COURANT);
            set.field(QStringLiteral("NOM")).setAsString(ligne.NOM);
            set.field(QStringLiteral("NBPALCOL")).setAsInt64(ligne.NBPALCOL);
            set.field(QStringLiteral("NBLIV")).setAsInt64(ligne.NBLIV);
            set.field(QStringLiteral("POIDS")).setAsInt64(ligne.POIDS);
            set.field(QStringLiteral("CA_DEVIS")).setAsCurrency(ligne.CA_DEVIS);
            set.field(QStringLiteral("CA_FACTURE")).setAsCurrency(ligne.CA_FACTURE);
            load.endRow();
        }
    }
    set.setIndexName(ChampMesure(mesure));
    // Leaves the cursor on the first row of the chosen ranking.
    set.first();
}

// ---- Transport margin ----

namespace
{
// Leaves out rows whose advanced carriage or real cost is zero; sRef is bound to 0 by MargeParams.
// The listing and the sums both use this text, so they count the same transports.
const QString kMargeConditions =
    QStringLiteral("((S_DATE_CREATION >=:sDate1 and S_DATE_CREATION <:sDate2) and (C_PORT_AVANCE <>:sRef and "
                   "C_PRIX_FACTURE<>:sRef))");
} // namespace

const QString SqlMargeTransports = QStringLiteral("Select * from LIVRAISONS0 where ") + kMargeConditions +
                                   QStringLiteral(" order by S_DATE_CREATION, S_ID");

QVariantMap MargeParams(const QDate &du, const QDate &au)
{
    // PeriodStart and PeriodEnd turn the two days into the bounds of whole days.
    return {{QStringLiteral("sDate1"), PeriodStart(du)},
            {QStringLiteral("sDate2"), PeriodEnd(au)},
            {QStringLiteral("sRef"), 0}};
}

deliveries::OrderQuery MargeTransports(const QDate &du, const QDate &au)
{
    return {SqlMargeTransports, MargeParams(du, au)};
}

std::optional<Currency> MargeTransport::pourcentage() const
{
    // A zero real-cost total gives no percentage rather than dividing by zero.
    if (totFact.isZero())
        return std::nullopt;
    // Example: totPA 120 and totFact 100 give 120 × 100 / 100 − 100 = 20, a 20 % markup.
    return totPA * Currency::fromUnits(100) / totFact - Currency::fromUnits(100);
}

MargeTransport CalculerMarge(fb::Database &db, const QDate &du, const QDate &au)
{
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("Select count(S_ID) as NB, sum(C_PORT_AVANCE) as TotPortAvance, "
                                           "sum(C_PRIX_FACTURE) as TotCoutTransReel from LIVRAISONS0 where ") +
                            kMargeConditions);
    const QVariantMap params = MargeParams(du, au);
    for (auto it = params.begin(); it != params.end(); ++it)
        query->setParam(it.key(), it.value());
    query->execute();
    MargeTransport marge;
    // An aggregate query returns one row even when no transport matches: NB is 0 and the sums are
    // null, which leaves both totals at zero.
    if (query->fetch()) {
        marge.nbTransports = query->asInteger(0);
        if (!query->isNull(1))
            marge.totPA = currencyColumn(*query, 1);
        if (!query->isNull(2))
            marge.totFact = currencyColumn(*query, 2);
    }
    op.commit();
    return marge;
}

} // namespace operations
