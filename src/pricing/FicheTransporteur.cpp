/*
 * Reads one company by identifier in a read-committed transaction, along with the code of a
 * "Transporteurs" category row taken by a subquery, and returns its fields trimmed; no matching
 * company gives an empty optional.
 */
#include "pricing/FicheTransporteur.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

namespace pricing
{

std::optional<FicheTransporteur> FicheDuTransporteur(fb::Database &database, int idEntreprise)
{
    fb::Transaction transaction(database, fb::ReadCommittedRead);
    // "first 1" keeps a single code when the company has several category rows; with no order
    // clause, which one is not fixed.
    fb::Statement st(transaction, QStringLiteral("select E.ID, E.NOM, E.CODE_POSTAL, E.VILLE, E.PAYS, (select first 1 "
                                                 "C.ID_COURANT from ENTREPRISES_CATEGORIES C where C.ID_ENTREPRISES = "
                                                 "E.ID and C.CATEGORIES = 'Transporteurs') as ID_COURANT from "
                                                 "ENTREPRISES E where E.ID = :vID"));
    st.setInteger(QStringLiteral("vID"), idEntreprise);
    st.execute();
    std::optional<FicheTransporteur> fiche;
    if (st.fetch())
        fiche = FicheTransporteur{st.asInteger(QStringLiteral("ID")),
                                  st.asString(QStringLiteral("ID_COURANT")).trimmed(),
                                  st.asString(QStringLiteral("NOM")).trimmed(),
                                  st.asString(QStringLiteral("CODE_POSTAL")).trimmed(),
                                  st.asString(QStringLiteral("VILLE")).trimmed(),
                                  st.asString(QStringLiteral("PAYS")).trimmed()};
    // Committed after the fetch, whether or not a row was found.
    transaction.commit();
    return fiche;
}

} // namespace pricing
