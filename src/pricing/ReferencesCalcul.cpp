/*
 * Reads once, for a series of price requests to one destination, the sites, carriers, grid rows,
 * regions and mountain listings that each request would otherwise query, and answers the requests
 * from memory. References::read fills each kind through readKind, so a failed query empties only
 * that kind, and its requests fall back on their own queries. Carrier codes always pass through
 * CodeCompare, since the database ignores trailing spaces. Grid rows carry flags computed in SQL
 * for the town tests and for each departure of the series. Departures are needed only to explain a
 * missing price, so hasRowsFrom reads them lazily on first use.
 */
#include "pricing/ReferencesCalcul.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <algorithm>
#include <functional>

namespace
{

// ":p0, :p1, ..." for a list of `count` values named after `prefix`.
QString markers(const QString &prefix, qsizetype count)
{
    // For example, prefix "c" and count 3 give ":c0, :c1, :c2". A count of 0 gives an empty string
    // and so an empty in-list, which is why the callers skip their queries for empty lists.
    QStringList names;
    for (qsizetype i = 0; i < count; ++i)
        names << QStringLiteral(":%1%2").arg(prefix).arg(i);
    return names.join(QStringLiteral(", "));
}

template <typename List> void bindList(fb::Statement &st, const QString &prefix, const List &values)
{
    // The parameter names match those that markers builds from the same prefix, so both must be
    // given the same prefix and the same list.
    for (qsizetype i = 0; i < values.size(); ++i)
        st.setParam(prefix + QString::number(i), values.at(i));
}

// Runs one kind's reading; a failure leaves that kind to each request's own query (and its error to show there).
template <typename T> void readKind(std::optional<T> &kind, const std::function<T()> &read)
{
    try {
        kind = read();
    } catch (const fb::Error &) {
        kind.reset();
    }
}

} // namespace

QString CodeCompare(const QString &code)
{
    // Only spaces are removed, and only at the end: "AB  " becomes "AB", but leading spaces and
    // trailing tabs stay.
    qsizetype end = code.size();
    while (end > 0 && code.at(end - 1) == QLatin1Char(' '))
        --end;
    return code.left(end);
}

std::unique_ptr<TdmCalculTrans::References>
TdmCalculTrans::References::read(fb::Transaction &transaction, const QString &lCodePostal, const QString &lVille,
                                 const QString &lPays, const QList<int> &sites, const QList<Origine> &origines,
                                 const QStringList &carriers)
{
    auto r = std::make_unique<References>();
    r->L_Code_Postal = lCodePostal;
    r->L_Ville = lVille;
    r->L_Pays = lPays;
    r->origines = origines;
    for (int id : sites)
        r->siteIds.insert(id);
    QStringList codes;
    for (const QString &code : carriers) {
        // A code whose compare form was already seen is not queried twice, and the spelling given
        // first is the one kept. The set holds compare forms, for covers.
        if (!r->carrierCodes.contains(CodeCompare(code)))
            codes << code;
        r->carrierCodes.insert(CodeCompare(code));
    }
    // Empty lists skip these queries, leaving sites, carriers and grids without a value. Since
    // siteIds or carrierCodes is then empty, covers rejects every request.
    if (!sites.isEmpty())
        r->readSites(transaction, sites);
    r->carrierList = codes;
    if (!codes.isEmpty()) {
        r->readCarriers(transaction, codes);
        r->readGrids(transaction, codes);
    }
    // Regions and mountain listings depend only on the destination, so they are read whatever the
    // lists hold.
    r->readRegions(transaction);
    r->readMountains(transaction);
    return r;
}

void TdmCalculTrans::References::readSites(fb::Transaction &transaction, const QList<int> &ids)
{
    readKind<QHash<int, Site>>(sites, [&] {
        fb::Statement st(transaction, QStringLiteral("select E.ID as SITE_ID, A.NOM, A.DEPARTEMENT, C.ID_COURANT "
                                                     "from ENTREPRISES_ADRESSES A join ENTREPRISES E on "
                                                     "A.ID_ENTREPRISES = E.ID join ENTREPRISES_CATEGORIES C on "
                                                     "C.ID_ENTREPRISES = E.ID where E.ID in (") +
                                          markers(QStringLiteral("s"), ids.size()) + QStringLiteral(")"));
        bindList(st, QStringLiteral("s"), ids);
        st.execute();
        QHash<int, Site> found;
        // The join can yield several rows per site, one per address and category. Only the first
        // one fetched for each site identifier is kept.
        while (st.fetch())
            if (!found.contains(st.asInteger(0)))
                found.insert(st.asInteger(0), SiteFrom(st));
        return found;
    });
}

void TdmCalculTrans::References::readCarriers(fb::Transaction &transaction, const QStringList &codes)
{
    readKind<QHash<QString, Carrier>>(carriers, [&] {
        // The replace needs this exact condition text to be present in Requetes::Transporteur.
        // Otherwise the query is left unchanged and no in-list is added.
        QString sql = Requetes::Transporteur;
        sql.replace(QStringLiteral("C.ID_COURANT = :sID_tranporteurs"),
                    QStringLiteral("C.ID_COURANT in (") + markers(QStringLiteral("c"), codes.size()) + ")");
        fb::Statement st(transaction, sql);
        bindList(st, QStringLiteral("c"), codes);
        st.execute();
        QHash<QString, Carrier> found;
        while (st.fetch()) {
            // Keys are compare forms, so lookups with codes that differ only in trailing spaces
            // still meet.
            const QString code = CodeCompare(st.asString(QStringLiteral("ID_COURANT")));
            if (!found.contains(code))
                found.insert(code, CarrierFrom(st));
        }
        return found;
    });
}

void TdmCalculTrans::References::readGrids(fb::Transaction &transaction, const QStringList &codes)
{
    readKind<std::vector<GridRow>>(grids, [&] {
        QString origins;
        // The query gets one flag column per departure of the series. Flag i is set when the row's
        // R_CODE_POSTAL starts with that departure's postal code and the countries are equal
        // without regard to case. Two departures, for example, give F_O0 and F_O1.
        for (qsizetype i = 0; i < origines.size(); ++i)
            origins += QStringLiteral(", case when T.R_CODE_POSTAL STARTING WITH :oc%1 and UPPER(T.R_PAYS) = "
                                      "UPPER(:op%1) then 1 else 0 end as F_O%1")
                           .arg(i);
        fb::Statement st(
            transaction,
            QStringLiteral("select T.*, case when UPPER(T.L_VILLE) = UPPER(:ville) then 1 else 0 end as F_VILLE, "
                           "case when UPPER(T.L_VILLE) = UPPER('toutes') then 1 else 0 end as F_TOUTES, case when "
                           "UPPER(T.L_VILLE) = UPPER('Montagne') then 1 else 0 end as F_MONTAGNE, case when "
                           "UPPER(T.L_VILLE) = UPPER('Haute montagne') then 1 else 0 end as F_HAUTE") +
                origins + QStringLiteral(" from TRANSPORT_TARIFS T where T.ID_TRANSPORTEUR in (") +
                markers(QStringLiteral("c"), codes.size()) +
                QStringLiteral(") and T.L_DEPARTEMENT STARTING WITH :dep and UPPER(T.L_PAYS) = UPPER(:pays)"));
        st.setString(QStringLiteral("ville"), L_Ville);
        for (qsizetype i = 0; i < origines.size(); ++i) {
            st.setString(QStringLiteral("oc%1").arg(i), origines.at(i).R_Code_Postal);
            st.setString(QStringLiteral("op%1").arg(i), origines.at(i).R_Pays);
        }
        bindList(st, QStringLiteral("c"), codes);
        // Only the first two characters of the destination's postal code are used. For example,
        // "75011" matches grid departments that start with "75".
        st.setString(QStringLiteral("dep"), L_Code_Postal.left(2));
        st.setString(QStringLiteral("pays"), L_Pays);
        st.execute();
        // The tariff columns are taken once from the executed statement and used for every fetched
        // row.
        const TarifColumns columns = TarifColumnsOf(st);
        std::vector<GridRow> rows;
        while (st.fetch()) {
            GridRow row;
            row.carrier = CodeCompare(st.asString(QStringLiteral("ID_TRANSPORTEUR")));
            row.ville = st.asInteger(QStringLiteral("F_VILLE")) != 0;
            row.toutes = st.asInteger(QStringLiteral("F_TOUTES")) != 0;
            row.montagne = st.asInteger(QStringLiteral("F_MONTAGNE")) != 0;
            row.hauteMontagne = st.asInteger(QStringLiteral("F_HAUTE")) != 0;
            for (qsizetype i = 0; i < origines.size(); ++i)
                row.fromOrigin << (st.asInteger(QStringLiteral("F_O%1").arg(i)) != 0);
            row.tarif = TarifFrom(st, columns);
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

void TdmCalculTrans::References::readRegions(fb::Transaction &transaction)
{
    readKind<QHash<QString, QString>>(regions, [&] {
        fb::Statement st(transaction,
                         QStringLiteral("select ID_ENTREPRISES, DEP from TRANSPORTEUR0_REGION where DEP=:sDep"));
        // The department is the first two characters of the destination's postal code. For each
        // company, the first row fetched wins.
        st.setString(QStringLiteral("sDep"), L_Code_Postal.left(2));
        st.execute();
        QHash<QString, QString> found;
        while (st.fetch()) {
            const QString company = CodeCompare(st.asString(0));
            if (!found.contains(company))
                found.insert(company, st.asString(1));
        }
        return found;
    });
}

void TdmCalculTrans::References::readMountains(fb::Transaction &transaction)
{
    // listing returns a reader bound to one table name. The reader copies `table` but captures
    // `transaction` and `this`, so it must run while both exist, as both calls below do.
    const auto listing = [&](const QString &table) {
        return [&transaction, table, this] {
            // These tables are matched on postal code, town and country all equal to the
            // destination's, unlike the grids, which are matched by department prefix.
            fb::Statement st(transaction, QStringLiteral("select ID_TRANSPORTEUR from ") + table +
                                              QStringLiteral(" where CODE_POSTAL =:vCode_Postal and Ville=:vVille "
                                                             "and Pays=:vPays"));
            st.setString(QStringLiteral("vCode_Postal"), L_Code_Postal);
            st.setString(QStringLiteral("vVille"), L_Ville);
            st.setString(QStringLiteral("vPays"), L_Pays);
            st.execute();
            QSet<QString> found;
            while (st.fetch())
                found.insert(CodeCompare(st.asString(0)));
            return found;
        };
    };
    // Each table is read by its own readKind call, so a failure on one leaves the other read.
    readKind<QSet<QString>>(montagne, listing(QStringLiteral("TRANSPORTEUR_MONTAGNE")));
    readKind<QSet<QString>>(hauteMontagne, listing(QStringLiteral("TRANSPORTEUR_HAUTE_MONTAGNE")));
}

int TdmCalculTrans::References::origin(const QString &rCodePostal, const QString &rPays) const
{
    // Departures are compared exactly, case included, unlike the SQL flags, which ignore the case
    // of the country. A pair that is not in the series gives -1.
    for (qsizetype i = 0; i < origines.size(); ++i)
        if (origines.at(i).R_Code_Postal == rCodePostal && origines.at(i).R_Pays == rPays)
            return int(i);
    return -1;
}

bool TdmCalculTrans::References::covers(const pricing::TCalculState &request) const
{
    return request.L_Code_Postal == L_Code_Postal && request.L_Ville == L_Ville && request.L_Pays == L_Pays &&
           siteIds.contains(request.ID_Sites) && carrierCodes.contains(CodeCompare(request.ID_tranporteurs)) &&
           origin(request.R_Code_Postal, request.R_Pays) >= 0;
}

const pricing::TarifRow *TdmCalculTrans::References::tarif(const QString &carrier, const QString &rCodePostal,
                                                           const QString &rPays, const QString &ville, bool zone) const
{
    const int from = origin(rCodePostal, rPays);
    const QString code = CodeCompare(carrier);
    // Precondition: grids holds a value. fromOrigin.value(-1) gives false, so a departure outside
    // the series finds no row.
    for (const GridRow &row : *grids) {
        if (row.carrier != code || !row.fromOrigin.value(from))
            continue;
        // Without the zone model, the first row for either the destination's town or "toutes" is
        // taken. With the zone model, "Montagne" and "Haute montagne" take only the rows of that
        // zone, and any other town takes only "toutes" rows.
        const bool town = !zone                                      ? row.ville || row.toutes
                          : ville == QLatin1String("Montagne")       ? row.montagne
                          : ville == QLatin1String("Haute montagne") ? row.hauteMontagne
                                                                     : row.toutes;
        if (town)
            return &row.tarif;
    }
    return nullptr;
}

std::optional<bool> TdmCalculTrans::References::hasRowsToDepartment(const QString &carrier, const QString &rCodePostal,
                                                                    const QString &rPays) const
{
    if (!grids)
        return std::nullopt;
    const int from = origin(rCodePostal, rPays);
    const QString code = CodeCompare(carrier);
    // The department and destination-country filters were already applied in readGrids, so
    // matching carrier and departure is enough here.
    return std::any_of(grids->begin(), grids->end(),
                       [&](const GridRow &row) { return row.carrier == code && row.fromOrigin.value(from); });
}

std::optional<bool> TdmCalculTrans::References::hasRowsFrom(fb::Transaction &transaction, const QString &carrier,
                                                            const QString &rCodePostal, const QString &rPays) const
{
    // The read is tried on the first call. If it fails, departures stays empty, and each later
    // call tries the query again.
    if (!departures)
        readDepartures(transaction);
    if (!departures)
        return std::nullopt;
    // A carrier with no grid rows is absent and gives an empty vector. value on that vector, or at
    // index -1, gives false.
    return departures->value(CodeCompare(carrier)).value(origin(rCodePostal, rPays));
}

void TdmCalculTrans::References::readDepartures(fb::Transaction &transaction) const
{
    // With no carriers, the in-list would be empty, so nothing is read and hasRowsFrom answers
    // nothing every time.
    if (carrierList.isEmpty())
        return;
    readKind<QHash<QString, QVector<bool>>>(departures, [&] {
        QString origins;
        for (qsizetype i = 0; i < origines.size(); ++i)
            origins += QStringLiteral(", max(case when T.R_CODE_POSTAL STARTING WITH :oc%1 and UPPER(T.R_PAYS) = "
                                      "UPPER(:op%1) then 1 else 0 end) as F_O%1")
                           .arg(i);
        fb::Statement st(transaction, QStringLiteral("select T.ID_TRANSPORTEUR") + origins +
                                          QStringLiteral(" from TRANSPORT_TARIFS T where T.ID_TRANSPORTEUR in (") +
                                          markers(QStringLiteral("c"), carrierList.size()) +
                                          QStringLiteral(") group by T.ID_TRANSPORTEUR"));
        for (qsizetype i = 0; i < origines.size(); ++i) {
            st.setString(QStringLiteral("oc%1").arg(i), origines.at(i).R_Code_Postal);
            st.setString(QStringLiteral("op%1").arg(i), origines.at(i).R_Pays);
        }
        bindList(st, QStringLiteral("c"), carrierList);
        st.execute();
        QHash<QString, QVector<bool>> found;
        while (st.fetch()) {
            // Groups whose codes become equal after CodeCompare share one entry, so their flags
            // are or-ed. resize keeps flags that are already set, and flag i is read from column
            // i+1 because column 0 holds the code.
            QVector<bool> &from = found[CodeCompare(st.asString(0))];
            from.resize(origines.size());
            for (qsizetype i = 0; i < origines.size(); ++i)
                from[i] = from[i] || st.asInteger(int(i) + 1) != 0;
        }
        return found;
    });
}
