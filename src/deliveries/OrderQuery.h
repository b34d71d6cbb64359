#pragma once

#include <QString>
#include <QVariantMap>

namespace deliveries
{

// A select over the orders (every column of LIVRAISONS0) with the values of its named parameters, made by a
// named query function of the subsystem that asks (the movements of a carrier's pallets, the transports of a
// margin, a client's deliveries) and loaded whole by an order store (TcdsLivraisons2013::SelectOrders).
struct OrderQuery {
    QString sql;
    QVariantMap params;
};

// One order by its number.
OrderQuery OrderById(qint64 sId);

} // namespace deliveries
