#pragma once

#include "platform/Error.h"
#include "platform/money/Currency.h"
#include "platform/pdf/PdfA3.h"

#include <QByteArray>
#include <QString>

namespace fb
{
class Database;
}
namespace platform
{
class RecordSet;
}

// The client invoice as an electronic invoice: the UN/CEFACT Cross Industry Invoice XML at the EN 16931 profile,
// and what a Factur-X PDF carries besides its pages.
namespace operations
{

// An invoice that cannot make a valid electronic invoice, and what to fill.
class FactureRefusee : public platform::Error
{
public:
    using platform::Error::Error;
};

// The seller's bank account (general parameters IBAN and BIC), printed on the invoices and written as their payment
// means.
struct CompteBancaire {
    QString iban; // without spaces, upper case
    QString bic;
    bool isEmpty() const { return iban.isEmpty(); }
    // "FR76 3000 6000 0112 3456 7890 189": the IBAN by groups of four, as printed
    QString ibanImprime() const;
};

// The company parameters "IBAN" and "BIC".
CompteBancaire CompteBancaireSociete(fb::Database &db);
// The typed IBAN without spaces and in upper case; empty text stays empty.
QString IbanNormalise(const QString &typed);
// Whether the IBAN (normalised) has its country, its length and its check digits right (ISO 13616, modulo 97).
bool IbanValide(const QString &iban);
// Whether the BIC has the form of one: 8 or 11 letters and digits, its country in letters.
bool BicValide(const QString &bic);

// A unit price as electronic invoices write it: a decimal point, two decimals at least, four at most ("12.50",
// "0.3333").
QString PrixDecimal(const platform::Currency &price);

// Names of the Factur-X attachment and of its metadata.
inline const QString FichierFacturX = QStringLiteral("factur-x.xml");

// The XML of the current invoice of `facture` with the lines of `lignes`, from their stored fields, every amount
// to the cent as printed. Raises FactureRefusee, in French and naming the field to fill, when the invoice cannot
// make a valid EN 16931 invoice: no seller SIREN or VAT number, no buyer name, a line without amount, neither due
// date nor payment terms while something is due, a currency or country without ISO code, totals that no longer
// match the lines.
QByteArray FactureCii(const platform::RecordSet &facture, const platform::RecordSet &lignes,
                      const CompteBancaire &compte = {});

// The checks FactureCii makes of the invoice's header (seller, buyer, date, currency, payment terms or due date),
// for an invoice whose lines are still to come: raises FactureRefusee the same way.
void VerifierEnTeteCii(const platform::RecordSet &facture);

// What the Factur-X PDF of that XML carries: the file factur-x.xml (text/xml, relationship Data) and the Factur-X
// metadata at the EN 16931 level.
platform::pdf::PdfA3Content ContenuFacturX(const QByteArray &xml);

} // namespace operations
