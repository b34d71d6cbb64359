/*
 * Reads carrier data for the price windows. Each function opens its own read-committed
 * transaction, runs one query, reads the rows and commits. ListeTransporteursFavoris returns the
 * favourite carriers in name order. TelephoneTransporteur returns the telephone of the first
 * carrier matching a name.
 */
#include "pricing/TransporteursFavoris.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace pricing {

QList<TransporteurFavori> ListeTransporteursFavoris(fb::Database &database)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    fb::Statement st(transaction, QStringLiteral("select C.ID_COURANT, E.NOM from ENTREPRISES E join "
                                                 "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID where "
                                                 "C.CATEGORIES = 'Transporteurs' and E.FAVORI = 'oui' and "
                                                 "E.NOM <> 'Enlèvement' order by E.NOM"));
    st.execute();
    QList<TransporteurFavori> carriers;
    // Every fetched row adds one entry, so the list keeps the query's name order. When no company
    // matches, the list comes back empty, not as an error.
    while (st.fetch())
        carriers.append({st.asString(QStringLiteral("ID_COURANT")), st.asString(QStringLiteral("NOM"))});
    transaction.commit();
    return carriers;
}

QString TelephoneTransporteur(fb::Database &database, const QString &name)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    // the name is bound: names may hold quotes
    fb::Statement st(transaction, QStringLiteral("select E.TELEPHONE from ENTREPRISES E join entreprises_categories C "
                                                 "on E.ID = C.ID_ENTREPRISES where C.categories = 'Transporteurs' "
                                                 "and E.NOM = :sNom"));
    st.setString(QStringLiteral("sNom"), name);
    st.execute();
    QString telephone;
    // Only the first row is read. When two carriers share a name, the query has no order, so which
    // telephone comes back is not fixed. When none match, the empty string is returned.
    if (st.fetch())
        telephone = st.asString(QStringLiteral("TELEPHONE"));
    transaction.commit();
    return telephone;
}

} // namespace pricing
