#pragma once

#include <QString>

// The ISO codes electronic documents use, from the names the program stores.
namespace operations
{

// The ISO 3166 alpha-2 code of a country written as the program stores it ("France" → FR, "Italie" → IT,
// "Royaume-Uni" → GB; accents, case and hyphens do not matter), of its English name, or of a code typed as such
// ("de"); empty text is France; empty for a name the program does not know.
QString CodePaysIso(const QString &pays);

// The ISO 4217 code of a currency written as the program stores it ("€" → EUR, "£" → GBP, "CHF"); empty for a sign
// the program cannot map ("$" alone is taken as the US dollar).
QString CodeMonnaieIso(const QString &monnaie);

// The currency sign the program stores for an ISO 4217 code ("EUR" → "€"); the code itself for others.
QString SigneMonnaie(const QString &codeIso);

// The digits of a number typed with spaces, dots or dashes ("812 345 678" → "812345678").
QString Chiffres(const QString &typed);
// A VAT number as its letters and digits, in upper case ("fr 45 812.345.678" → "FR45812345678").
QString NumeroTvaCompact(const QString &typed);

} // namespace operations
