#pragma once

#include "operations/FactureElectronique.h"

#include <QImage>

namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}
namespace platform::report
{
class Report;
}

// The printed client invoice (A4, with or without the seller site's logo) and the transport listing.
namespace operations
{

enum class ImpressionFacture {
    Standard, // "Imprimer Facture standard"
    AvecLogo, // "Imprimer Facture standard avec logo"
    Listing,  // "Imprimer listing façon JB"
};

// Lays out `report` for the current invoice of `facture` and the lines of `lignes` (copied: the stores are not
// moved). The invoice's lines print by group and position, the listing's by pickup date. The seller's bank
// account, when given, prints under the invoice. A PDF of the invoice (not of the listing) is a Factur-X invoice
// carrying its XML; when the invoice cannot make one, its export refuses with the reason and writes nothing.
void PreparerImpressionFacture(platform::report::Report &report, const platform::RecordSet &facture,
                               const platform::RecordSet &lignes, ImpressionFacture kind, const QImage &logo = {},
                               const CompteBancaire &compte = {});

// The logo of the site whose address identifier is given; a null image when it has none.
QImage LogoDuSite(fb::Database &db, int siteAdresse);

} // namespace operations
