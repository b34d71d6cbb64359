#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Reading spreadsheets (.xls, .xlsx, .ods) directly from their files, without an office application: the cells of
// one named sheet, each with the text a user sees and what kind of value it holds.
//
//     const platform::SheetData sheet = platform::ReadSheet(path, "Tarif 2019");
//     for (int r = 0; r < sheet.rowCount(); ++r)
//         if (sheet.cell(r, 2).type == platform::CellType::Number)
//             total += sheet.cell(r, 2).number;
//
// Rows and columns count from 0 here (sheet row 1, column A is cell(0, 0)); SheetData::rowLabel and columnLabel
// give the names a user reads in the spreadsheet ("5", "C") for messages.
namespace platform
{

enum class CellType {
    Empty,  // nothing in the cell (or only blanks)
    Number, // a number (booleans read as 1 and 0)
    Date,   // a date, or a date and time
    Text    // anything else, including the text of a formula's error
};

struct SheetCell {
    CellType type = CellType::Empty;
    // What the cell holds, as text: a text as it is; a number in its shortest form with a point for decimals
    // ("12.5", "69100", "-0.07"); a date "dd/MM/yyyy", or "dd/MM/yyyy hh:mm:ss" when it has a time of day;
    // empty for an empty cell.
    QString text;
    double number = 0; // Number: the value; Date: the spreadsheet's day number (days since 30/12/1899)
    QDateTime date;    // Date: the date and time (local time, 00:00:00 for a date alone)

    bool isEmpty() const { return type == CellType::Empty; }
};

// One sheet: its rows from the first row of the sheet down to its last non-empty row, each row as long as its
// last non-empty cell (shorter rows than others are normal; cell() answers an empty cell beyond them).
struct SheetData {
    QString name;
    QList<QList<SheetCell>> rows;

    int rowCount() const { return int(rows.size()); }
    const SheetCell &cell(int row, int column) const;

    // "5" for row 4; "A" for column 0, "AI" for column 34.
    static QString rowLabel(int row);
    static QString columnLabel(int column);
};

// The names of the workbook's sheets, in their order.
QStringList SheetNames(const QString &path);

// The sheet named `sheetName` (matched exactly first, then ignoring case and surrounding blanks). The format is
// recognised from the file's content, whatever its extension. Raises platform::Error with a French text when the
// file does not exist, has no such sheet (the text lists the sheets it has) or cannot be read as a workbook.
SheetData ReadSheet(const QString &path, const QString &sheetName);

} // namespace platform
