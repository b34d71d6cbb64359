#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Writing Excel workbooks (.xlsx): a header row of column titles, then one row per record, each cell written as
// what it holds (numbers as numbers, dates as dates, money with two decimals) so that the sheet computes and
// sorts as a user expects.
namespace platform
{

class RecordSet;

// What the cells of a column hold, and so how they are written and shown.
enum class SheetCellKind {
    Text,     // shared string
    Integer,  // number shown without decimals
    Number,   // number shown as it is
    Money,    // number shown with two decimals and thousands grouping
    Date,     // date shown dd/mm/yyyy
    DateTime, // date and time shown dd/mm/yyyy hh:mm
    Time,     // time of day shown hh:mm:ss
    Boolean   // TRUE / FALSE
};

struct SheetColumn {
    QString title;
    SheetCellKind kind = SheetCellKind::Text;
    int width = 0; // in characters; 0: as wide as the title and the content need (between 6 and 60)
};

// One worksheet: its name (31 characters at most, without []:*?/\ — others are replaced), its columns and its
// rows. A row holds one value per column: null values leave the cell empty; numbers may be int, qint64,
// double or Currency; dates QDate or QDateTime; times QTime.
struct Sheet {
    QString name;
    QList<SheetColumn> columns;
    QList<QVariantList> rows;
};

// Writes a new workbook at `path`, replacing a file there only once the whole workbook is written (a failure
// leaves a previous file as it was and no partial file). The header row is bold and stays in view when
// scrolling. Raises platform::Error with a French text when the file cannot be written.
void WriteWorkbook(const QString &path, const QList<Sheet> &sheets);

// A field of a record set to export, and its title (the field's display label when empty).
struct ExportColumn {
    QString fieldName;
    QString title;
};

// The sheet of a record set: its visible rows in their current order, in the given columns (the fields and
// titles of a grid) or, without columns, every visible field with its display label. Binary fields (blobs,
// pictures) are left out.
Sheet SheetOfRecordSet(const RecordSet &set, const QList<ExportColumn> &columns = {}, const QString &name = {});

// One call: the record set (in the given columns) to a workbook of one sheet.
void ExportToXlsx(const RecordSet &set, const QString &path, const QList<ExportColumn> &columns = {});

} // namespace platform
