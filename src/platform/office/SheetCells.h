#pragma once

#include "platform/office/SpreadsheetReader.h"

#include <QDate>

#include <string_view>

// What the workbook readers share: the cells they make and how a number format tells a date.
namespace platform::sheetcells
{

// A text cell; blanks alone make an empty cell.
SheetCell text(const QString &text);
// A number cell, its text in the shortest form ("12.5", "-0.07").
SheetCell number(double value);
// A date cell from the spreadsheet's day number (days and fractions of a day since `origin`).
SheetCell date(double serial, const QDate &origin);
// A formula whose value the file does not hold.
SheetCell formula(const QString &formula);

// Whether a number format shows its number as a date or a time: it has day, month, year, hour or second codes
// outside quoted texts and [colour] sections, and no digit placeholders. A format without a code is one of the
// built-in ones, known by its identifier.
bool isDateFormat(std::size_t identifier, std::string_view code);

} // namespace platform::sheetcells
