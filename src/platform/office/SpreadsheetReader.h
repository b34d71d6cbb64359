#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>

// Reading spreadsheets (.xls, .xlsx, .ods) directly from their files, without an office application: the cells of
// one named sheet, each with the text a user sees and what kind of value it holds.
//
//     const platform::SheetData sheet = platform::ReadSheet(path, "Tarif 2019");
//     for (int r : sheet.rowsHoldingCells(1, 99))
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
    Text,   // anything else, including the text of a formula's error
    Formula // a formula whose value the file does not hold (never computed by the program that wrote it)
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

// One sheet: the cells it holds, by row and column; an empty cell is not stored, so that a sheet whose cells are
// A1 and XFD1048576 holds two cells, and cell() answers an empty cell wherever nothing is stored.
struct SheetData {
    QString name;
    std::map<int, std::map<int, SheetCell>> rows; // row -> column -> cell, both from 0

    // The last row holding a cell, plus 1 (0 for an empty sheet).
    int rowCount() const { return rows.empty() ? 0 : rows.rbegin()->first + 1; }
    const SheetCell &cell(int row, int column) const;
    // Stores a cell; an empty one is not stored.
    void set(int row, int column, SheetCell cell);
    // The rows from `first` to `last` (from 0, both included) that hold a cell, in order: the stored rows are
    // walked, never the empty ones between them.
    QList<int> rowsHoldingCells(qint64 first, qint64 last) const;

    // A sheet of the given rows, row 0 first (for a sheet made by hand).
    static SheetData fromRows(const QList<QList<SheetCell>> &rows);

    // "5" for row 4; "A" for column 0, "AI" for column 34.
    static QString rowLabel(int row);
    static QString columnLabel(int column);
};

// What an import says of a cell it refuses: "ligne 6, colonne D : " + the reason (row and column from 0).
QString CellRefusal(int row, int column, const QString &reason);
// The reason to refuse a CellType::Formula cell, whose value the file does not hold.
QString UncomputedFormulaReason(const SheetCell &cell);

// What an import says when the rows `first` to `last` (sheet row numbers, from 1) of a sheet gave it nothing to
// import: "aucune ligne lue : les lignes 2 à 40 de l'onglet « Tarif » sont vides (ses cellules sont sur les lignes 1
// à 1)", or that the sheet holds no cell at all.
QString NoRowRead(const SheetData &sheet, qint64 first, qint64 last);

// The names of the workbook's sheets, in their order.
QStringList SheetNames(const QString &path);

// The sheet named `sheetName` (matched exactly first, then ignoring case and surrounding blanks). The format is
// recognised from the file's content, whatever its extension: .xlsx is read directly (XlsxWorkbook.h), .ods through
// orcus, .xls through FreeXL. Only a regular file is read (platform::ReadRegularFile): a named pipe or a device is
// refused at once. Raises platform::Error with a French text when the file does not exist, is no regular file, has no
// such sheet (the text lists the sheets it has) or cannot be read as a workbook (a sheet whose part is missing too).
SheetData ReadSheet(const QString &path, const QString &sheetName);

} // namespace platform
