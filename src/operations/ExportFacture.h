#pragma once

#include <QImage>
#include <QString>

namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}

// Writing an existing invoice again as an electronic invoice: the invoice window's "Exporter la facture
// électronique (Factur-X)" and `cadrelle-cli export-invoice`.
namespace operations
{

// The identifier of the invoice printed with that number (its own number F_ID, else its identifier). Raises
// platform::Error when none has it, or when several invoices carry that own number.
qint64 TrouverFacture(fb::Database &db, const QString &numero);

// Writes the current invoice of `facture` with the lines of `lignes` as a Factur-X PDF at `pdf` (the standard
// invoice, with the logo when one is given), and its bare XML at `xml` when a path is given. The XML is made first:
// an invoice that cannot be an electronic invoice raises FactureRefusee with the reason and no file is written;
// a file that cannot be written raises platform::Error.
void ExporterFactureElectronique(fb::Database &db, const platform::RecordSet &facture,
                                 const platform::RecordSet &lignes, const QString &pdf, const QString &xml = {},
                                 const QImage &logo = {});

} // namespace operations
