#pragma once

#include "platform/dataware/DataColumn.h"

#include <QList>

// The columns of a list of orders seen from a client or from the money (a client's operations, the transport
// margin): the day, the pickup party, the carrier, the delivery party, the goods, the status and the turnover,
// each with a caption a user reads ("Ville ramasse", not the column's own name). All read-only; the windows
// make editable what their users correct.
namespace deliveries
{

QList<platform::DataColumn> OrderListColumns();

// The pickup party's columns, which the windows tint ("R comme Ramasse").
inline constexpr const char *PickupPartyFields[] = {"R_TYPE", "R_NOM", "R_VILLE"};

} // namespace deliveries
