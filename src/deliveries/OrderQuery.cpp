/*
 * Builds the select of one order, its number bound as a parameter.
 */
#include "deliveries/OrderQuery.h"

namespace deliveries
{

OrderQuery OrderById(qint64 sId)
{
    return {QStringLiteral("select * from LIVRAISONS0 where S_ID = :sS_ID"), {{QStringLiteral("sS_ID"), sId}}};
}

} // namespace deliveries
