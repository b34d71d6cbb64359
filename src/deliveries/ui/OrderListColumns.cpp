/*
 * Builds the fixed list of fifteen order columns, each with a column name, a caption and a width.
 * Every column is marked read-only before the list is returned. Each call returns a new list, so a
 * caller can clear the flag on its own copy without touching another window's.
 */
#include "deliveries/ui/OrderListColumns.h"

namespace deliveries
{

QList<platform::DataColumn> OrderListColumns()
{
    // S_MONNAIE_CA, captioned "." and only 20 wide, follows S_CA so the turnover's currency sits
    // beside it.
    QList<platform::DataColumn> columns{
        {"S_DATE_CREATION", QStringLiteral("Date"), 78},    {"R_TYPE", QStringLiteral("Type ramasse"), 60},
        {"R_NOM", QStringLiteral("Ramasse"), 125},          {"R_VILLE", QStringLiteral("Ville ramasse"), 95},
        {"T_NOM", QStringLiteral("Transporteur"), 125},     {"L_TYPE", QStringLiteral("Type livraison"), 70},
        {"L_ID_COURANT", QStringLiteral("Compte"), 105},    {"L_NOM", QStringLiteral("Destinataire"), 125},
        {"L_VILLE", QStringLiteral("Ville livraison"), 95}, {"L_PAYS", QStringLiteral("Pays"), 60},
        {"C_NOMBRE_COLIS", QStringLiteral("nb."), 35},      {"C_POIDS", QStringLiteral("Poids"), 50},
        {"S_SUIVI", QStringLiteral("Suivi"), 70},           {"S_CA", QStringLiteral("CA"), 70},
        {"S_MONNAIE_CA", QStringLiteral("."), 20}};
    for (platform::DataColumn &column : columns)
        column.readOnly = true;
    return columns;
}

} // namespace deliveries
