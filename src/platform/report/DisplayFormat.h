#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace platform::report
{

// The locale of printed documents: French, whatever the machine's locale.
QLocale printLocale();

// The text of a value under a display format:
// - numbers (integers, floats, platform::Currency) by a number mask ("#.00", "#", "0.00", "#,##0.00 €"),
//   see platform::formatMasked; without a format: integers as they are, floats in their shortest form;
// - dates and times by a Qt date format ("dd/MM/yyyy", "dddd d MMMM yyyy"), in French; without a format:
//   "dd/MM/yyyy", "dd/MM/yyyy hh:mm", "hh:mm"; the zero date 30/12/1899 is no date and prints nothing;
// - booleans "Oui"/"Non" (or the two halves of a format "vrai;faux");
// - text as it is. A null value prints nothing.
QString formatValue(const QVariant &value, const QString &format, const QLocale &locale = printLocale());

} // namespace platform::report
