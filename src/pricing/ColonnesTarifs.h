#pragma once

#include <QList>
#include <QString>

// The column layouts of the tariff editor: for each tariff model, the price columns a user types prices into and
// the caption of each, which names the weight band, pallet count or floor length the price engine charges that
// column for. The import and the export of tariff sheets follow the same layouts.
namespace pricing
{

struct ColonneTarif {
    QString champ; // the TRANSPORT_TARIFS column ("PA")
    QString titre; // its caption ("1 à 9 kg")
};

// The price columns of a model, in the order the editor shows them (for the pallet models, 13 pallets (PN)
// before 14 (PM)); empty for a model the editor does not know, an empty one included.
QList<ColonneTarif> ColonnesPrix(const QString &modele);

// The columns in front of the prices: "Date", "Département", "Ville" (for "Messagerie 04" and "Regional" only) and
// "Pays".
QList<ColonneTarif> ColonnesEnTete(const QString &modele);

// The single column of a carrier without a known model.
ColonneTarif ColonnePasDeTarif();

} // namespace pricing
