#pragma once

#include <QLocale>
#include <QString>

namespace platform
{

class Currency;

// Lays a number out by a display mask, as data-aware controls show money and quantities:
//   '0'  a digit that is always shown ("0.00" shows 0,50)
//   '#'  a digit shown only when significant ("#.00" shows ,50 and "#" shows nothing for zero)
//   '.'  the place of the decimal separator (the locale's), ','  in the integer part: group thousands
//   "…" or '…' literal text; other characters are literal too
//   up to three sections "positive;negative;zero" (the negative section is written without a minus sign)
// The value is rounded to the number of decimal places of the mask (money half-even). An empty mask gives
// the shortest text of the value.
QString formatMasked(const QString &mask, const Currency &value, const QLocale &locale = QLocale());
QString formatMasked(const QString &mask, double value, const QLocale &locale = QLocale());

} // namespace platform
