/*
 * Builds the two past-price order queries, each limited to orders created since the same day two
 * years back, for an order store to load.
 */
#include "operations/DerniersPrix.h"

namespace operations
{

namespace
{
// Gives midnight on the day 24 months earlier; Qt's addMonths moves a day the target month lacks
// to that month's last day.
QDateTime debutHistorique(const QDate &jour) { return jour.addMonths(-24).startOfDay(); }
} // namespace

deliveries::OrderQuery DerniersPrixDestinationEtPoids(const QString &codePostal, int poids, const QDate &jour)
{
    return {QStringLiteral("Select * from LIVRAISONS0 Where (L_CODE_POSTAL =:sDep and S_DATE_CREATION >=:sDate1 and "
                           "C_POIDS =:sPoids1) order By S_DATE_CREATION, S_ID asc"),
            {{QStringLiteral("sDep"), codePostal},
             {QStringLiteral("sDate1"), debutHistorique(jour)},
             {QStringLiteral("sPoids1"), poids}}};
}

deliveries::OrderQuery DerniersPrixClient(const QString &client, const QDate &jour)
{
    return {QStringLiteral("Select * from LIVRAISONS0 where ( L_ID_COURANT =:sClient and "
                           "S_DATE_CREATION >=:sDate )  order by S_DATE_CREATION, S_ID asc"),
            {{QStringLiteral("sClient"), client}, {QStringLiteral("sDate"), debutHistorique(jour)}}};
}

} // namespace operations
