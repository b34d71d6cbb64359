#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace fb {
class Database;
class Statement;
}
namespace platform {
class RecordSet;
}

// An order's agreed price goes stale when what it was computed for changes afterwards: the weight, the parcel
// count, the floor length, the pickup or delivery place, the carrier. "Recalculer" notes what it priced
// (LIVRAISONS_PRIX_CALCULES, one row per order); saving and printing compare it with the order as it now is.
// A price typed by hand is no computed price: it is never stale.
namespace livraisons {

// What a price was computed for, as texts compared one by one.
struct BasePrix {
    qint64 poids = 0;
    qint64 colis = 0;
    double plancher = 0;
    QString ramasse;      // postal code, city (country)
    QString livraison;
    QString transporteur; // the carrier's number, then its name

    // Reads the order's columns by name: text, whole number, decimal.
    struct Colonnes {
        std::function<QString(const char *)> texte;
        std::function<qint64(const char *)> entier;
        std::function<double(const char *)> decimal;
    };
    static BasePrix De(const Colonnes &colonnes);
    static BasePrix De(const platform::RecordSet &order);

    QString texte() const;                    // as it is stored
    static BasePrix LireTexte(const QString &texte);
};

// What changed from `calcul` to `maintenant`, one French phrase each ("le poids (1 200 kg → 1 250 kg)").
QStringList Changements(const BasePrix &calcul, const BasePrix &maintenant);

// The question asked when an order whose price is stale is saved or its freight order printed.
QString QuestionPrixPerime(const platform::Currency &prix, const QStringList &changements, const QString &suite);

// Adds the table of computed prices to a database made before it existed (once per database and process).
void EnsurePrixCalcules(fb::Database &db);

// Notes that order `sId`'s agreed price `prix` was computed for `base`.
void NoterPrixCalcule(fb::Database &db, qint64 sId, const platform::Currency &prix, const BasePrix &base);

// The note of an order's computed price: the price "Recalculer" put into it and what it was computed for.
struct NotePrix {
    platform::Currency prix;
    BasePrix base;
};
// The note on a row that selects it as PRIX_CALCULE and BASE (a left join: none when BASE is null).
std::optional<NotePrix> LireNotePrix(const fb::Statement &row);
// What changed since the noted price was computed (empty: no note, or the agreed price `prix` is not the noted
// one), the order being `maintenant`.
QStringList PrixPerime(const std::optional<NotePrix> &note, const platform::Currency &prix,
                       const BasePrix &maintenant);

// Runs `read`, a statement naming the table of computed prices; a database made before the table or its columns
// existed gets them first when the statement does not know them.
void AvecPrixCalcules(fb::Database &db, const std::function<void()> &read);

// What changed since the agreed price of order `sId`, as it is stored, was computed for it (empty: not stale, or
// a price the program did not compute); `prix` receives its agreed price.
QStringList PrixPerimeEnregistre(fb::Database &db, qint64 sId, platform::Currency *prix = nullptr);

} // namespace livraisons
