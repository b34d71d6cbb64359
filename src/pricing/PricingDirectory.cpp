/*
 * Lists the carriers, the sites and the tariff countries for price requests made without the
 * windows. Each list is read in its own read-committed transaction, which is committed after the
 * last fetch. The joins can return a company several times, through several TRANSPORTEURS0 rows or
 * several addresses. The carrier and site readers keep only the first row fetched for each carrier
 * code or site identifier. The country reader keeps the first spelling of each country.
 */
#include "pricing/PricingDirectory.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QSet>

namespace pricing {

QList<CarrierEntry> ListeTransporteurs(fb::Database &database, bool all)
{
    QString sql = QStringLiteral(
        "select C.ID_COURANT, E.NOM, T.T_MODELE, E.TELEPHONE, E.FAVORI from ENTREPRISES E join "
        "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID left join TRANSPORTEURS0 T on T.ID_ENTREPRISES = E.ID "
        "where C.CATEGORIES = 'Transporteurs'");
    // Without `all`, only favourites are listed, and the company named 'Enlèvement' is left out
    // even when it is a favourite.
    if (!all)
        sql += QStringLiteral(" and E.FAVORI = 'oui' and E.NOM <> 'Enlèvement'");
    sql += QStringLiteral(" order by E.NOM, C.ID_COURANT");
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    fb::Statement st(transaction, sql);
    st.execute();
    QList<CarrierEntry> carriers;
    QSet<QString> seen; // a carrier with two tariff rows is listed once
    while (st.fetch()) {
        CarrierEntry c;
        // The code is trimmed before the duplicate test. Codes that differ only in surrounding
        // spaces therefore count as one carrier, and the row fetched first in name order is kept.
        c.ID_COURANT = st.asString(QStringLiteral("ID_COURANT")).trimmed();
        if (seen.contains(c.ID_COURANT))
            continue;
        seen.insert(c.ID_COURANT);
        c.NOM = st.asString(QStringLiteral("NOM"));
        c.T_MODELE = st.asString(QStringLiteral("T_MODELE"));
        c.TELEPHONE = st.asString(QStringLiteral("TELEPHONE"));
        // Only the text 'oui' counts as favourite, after trimming and with case mattering.
        c.favori = st.asString(QStringLiteral("FAVORI")).trimmed() == QStringLiteral("oui");
        carriers.append(c);
    }
    transaction.commit();
    return carriers;
}

QList<SiteEntry> ListeSites(fb::Database &database)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    fb::Statement st(transaction, QStringLiteral(
                                      "select E.ID, C.ID_COURANT, E.NOM, A.VILLE from ENTREPRISES E join "
                                      "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID left join "
                                      "ENTREPRISES_ADRESSES A on A.ID_ENTREPRISES = E.ID where C.CATEGORIES = "
                                      "'Sites' order by E.ID, A.ID"));
    st.execute();
    QList<SiteEntry> sites;
    while (st.fetch()) {
        const int id = st.asInteger(QStringLiteral("ID"));
        // Rows come sorted by E.ID, then by A.ID. The row kept for a site is therefore the one
        // with its lowest address identifier. Through the left join, a site without any address is
        // still listed once.
        if (!sites.isEmpty() && sites.last().ID == id)
            continue; // further addresses of the same site
        sites.append({id, st.asString(QStringLiteral("ID_COURANT")), st.asString(QStringLiteral("NOM")),
                      st.asString(QStringLiteral("VILLE"))});
    }
    transaction.commit();
    return sites;
}

QStringList PaysDesTarifs(fb::Database &database, bool departure)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    fb::Statement st(transaction, departure ? QStringLiteral("select distinct R_PAYS from TRANSPORT_TARIFS")
                                            : QStringLiteral("select distinct L_PAYS from TRANSPORT_TARIFS"));
    st.execute();
    QStringList countries;
    while (st.fetch()) {
        // Countries are trimmed, blank ones are skipped, and duplicates are found without regard
        // to case. The spelling met first is kept.
        const QString country = st.asString(0).trimmed();
        if (!country.isEmpty() && !countries.contains(country, Qt::CaseInsensitive))
            countries << country;
    }
    transaction.commit();
    // Sorting here gives a case-insensitive order that does not depend on the order in which the
    // distinct query returns its rows.
    countries.sort(Qt::CaseInsensitive);
    return countries;
}

} // namespace pricing
