#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform
{
class RecordSet;
}

// The lines of an invoice as values, in the order the printed invoice shows them.
namespace operations
{

struct LigneFacture {
    int groupe = 0;   // ID_GROUPE_TRI: one group per invoiced transport
    int position = 0; // ID_TRI
    std::optional<int> quantite;
    QString codeArticle;
    QString reference; // the line's text
    std::optional<platform::Currency> prixUnitaire;
    std::optional<platform::Currency> prixTotal;
    QDate jbDate;
    QString jbCmr, jbRamasse, jbLivraison;

    // A line that only describes (pickup, delivery, weight): neither quantity, nor price, nor amount.
    bool texteSeul() const { return !quantite && !prixUnitaire && !prixTotal; }
};

enum class OrdreLignes {
    Facture, // by group, then position
    Listing, // by pickup date, in the stored order on equal dates
};

// Every line of the record set (its rows as they are, filters aside), in the order asked.
QList<LigneFacture> LignesFacture(const platform::RecordSet &lignes, OrdreLignes ordre = OrdreLignes::Facture);

} // namespace operations
