#pragma once

#include <QDateTime>
#include <QString>

namespace fb {
class Database;
}

// What the board by carrier writes straight into the orders, apart from the list store.
namespace livraisons {

// The status menu of the board by carrier: one statement of its own sets the order's status. "Ramassée" stamps
// `now` as the pickup date of an order that has none (empty or the zero date 30/12/1899); any other status keeps
// the pickup date the row holds, a zero date becoming null. Errors reach the caller.
void EcrireSuivi(fb::Database &db, qint64 sId, const QString &status,
                 const QDateTime &now = QDateTime::currentDateTime());

// "Dupliquer la livraison": a new order, numbered by the order generator, copied from `sourceId` with its
// parties, goods, prices, carrier, paying client and currencies; it is "Prête", created `now` by `login`, has
// no pickup, delivery or ready dates, no client reference, no stage, no internal comment, is not invoiced and
// holds "palettes". The row and its currencies are written in one transaction: a failure writes nothing and
// reaches the caller. Returns the new order's number.
qint64 DupliquerLivraison(fb::Database &db, qint64 sourceId, const QString &login,
                          const QDateTime &now = QDateTime::currentDateTime());

} // namespace livraisons
