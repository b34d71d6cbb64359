#pragma once

#include "deliveries/PrixConvenu.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace fb {
class Database;
class Transaction;
}
namespace platform {
class RecordSet;
}

// An order's first stage is made from the order on its first save. While nobody has changed it on its own (its
// pickup, delivery, dates and goods are still the order's as stored), it follows the order: each save brings it up
// to date. Once it has been changed on its own, a save that changes the order's addresses asks first.
namespace livraisons {

// The columns the first stage takes from its order: pickup and delivery parties, the two dates, the goods.
const QStringList &ColonnesSuivies();

// The order as stored and its first stage, read before a save.
struct PremiereEtape {
    qint64 id = 0;           // 0: the order has no stage yet
    bool aJour = true;       // the stage still holds the stored order's values
    QVariantMap commande;    // the stored order's followed columns
};

// What a save of an order compares with, read in one request: the order as stored with its first stage, and the
// note of its computed price. `trouvee` is false when the order has no row.
struct AvantEnregistrement {
    bool trouvee = false;
    PremiereEtape etape;
    std::optional<NotePrix> note;
};
AvantEnregistrement LireAvantEnregistrement(fb::Database &db, qint64 sId);

// Whether `order` (being saved) has other pickup or delivery addresses than the stored order.
bool AdressesChangees(const PremiereEtape &avant, const platform::RecordSet &order);

// Writes the order's followed columns into stage `id`.
void MettreAJourPremiereEtape(fb::Database &db, qint64 id, const platform::RecordSet &order);
// The same in a transaction of the caller's (the order's own write).
void MettreAJourPremiereEtape(fb::Transaction &transaction, qint64 id, const platform::RecordSet &order);

} // namespace livraisons
