#pragma once

#include "platform/office/SpreadsheetReader.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace platform
{

// An Office Open XML workbook (.xlsx), read from its bytes as the format defines it: the package's relationships
// lead to the workbook, the workbook's relationships to each sheet, to the shared strings and to the styles, whether
// a target is relative to its part or absolute from the package's root ("/xl/worksheets/sheet1.xml"). Every kind of
// cell is read: shared and inline strings (rich text too), numbers, booleans (1 and 0), dates (a number whose format
// shows a date, or an ISO date), errors, and formulas with the value the file holds for them; a formula without one
// is a CellType::Formula cell. Only the cells the sheet stores are visited.
class XlsxWorkbook
{
public:
    // Raises platform::Error when the bytes are no such workbook.
    explicit XlsxWorkbook(const QByteArray &content);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Whether the bytes are a zip package with the content types of an Open XML document.
    static bool isOpenXmlPackage(const QByteArray &content);

    QStringList sheetNames() const;
    // The sheet at `index` in sheetNames(); raises platform::Error when its part is missing or unreadable.
    SheetData readSheet(int index);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace platform
