/*
 * Opens a workbook file and reads one sheet into a SheetData, a sparse map of rows to columns to
 * cells. openWorkbook picks a reader from the file's bytes: FreeXL for an OLE compound file,
 * XlsxWorkbook for an Open XML package, and orcus for OpenDocument. Each reader returns a Workbook
 * that holds the sheet names and a closure reading a sheet by index; the closure shares whatever
 * open state the reader needs. SheetNames and ReadSheet both go through openWorkbook, so each call
 * reopens and parses the file. Reader failures are rethrown as Error with a French text naming the
 * file or the sheet.
 */
#include "platform/office/SpreadsheetReader.h"

#include "platform/Error.h"
#include "platform/desktop/RegularFile.h"
#include "platform/office/SheetCells.h"
#include "platform/office/XlsxWorkbook.h"

#include <QFile>

#include <freexl.h>

#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace platform
{

namespace
{

// SheetData::cell returns this by reference for any place that holds nothing.
const SheetCell NoCell;

namespace cells = sheetcells;

// An opened workbook: its sheet names and a way to read one of them.
struct Workbook {
    QStringList names;
    // Takes an index into names; it may throw Error or a library exception, which ReadSheet wraps
    // with the sheet's name.
    std::function<SheetData(int)> read;
};

// --- Excel 97 to 2003 (.xls), through FreeXL

QString freexlReason(int status)
{
    switch (status) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("mémoire insuffisante");
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("jeu de caractères non reconnu");
    default:
        return QStringLiteral("le fichier est endommagé ou n'est pas un classeur Excel (code %1)").arg(status);
    }
}

// A FreeXL cell as a sheet cell.
SheetCell xlsCell(const FreeXL_CellValue &value)
{
    // Day numbers of this reader count from this origin, which is day 0.
    const QDate origin(1899, 12, 30);
    switch (value.type) {
    case FREEXL_CELL_INT:
        return cells::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cells::number(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cells::text(QString::fromUtf8(value.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // given as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS"
        const QString text = QString::fromLatin1(value.value.text_value);
        // FreeXL gives dates as text, so they are parsed back into a day number plus a fraction of
        // a day. A datetime two days after the origin at 12:00 gives 2.5, and cells::date turns
        // that back into the same date and time. A time alone is placed on the origin day, so its
        // serial stays below 1 and it shows as a time.
        QDateTime at;
        if (value.type == FREEXL_CELL_DATE)
            at = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
        else if (value.type == FREEXL_CELL_DATETIME)
            at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else
            at = QDateTime(origin, QTime::fromString(text, QStringLiteral("HH:mm:ss")));
        // Text that does not parse in the expected form is kept as a text cell.
        if (!at.isValid())
            return cells::text(text);
        return cells::date(double(origin.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0, origin);
    }
    default:
        // Any other cell type gives a default-built cell.
        return {};
    }
}

Workbook openXls(const QString &path)
{
    struct Handle {
        const void *xls = nullptr;
        ~Handle()
        {
            if (xls)
                freexl_close(xls);
        }
    };
    // The handle is shared with the read closure, so the FreeXL file stays open after openXls
    // returns. It is closed when the last copy of that closure is destroyed.
    auto handle = std::make_shared<Handle>();
    int status = freexl_open(QFile::encodeName(path).constData(), &handle->xls);
    if (status != FREEXL_OK)
        throw Error(freexlReason(status));
    unsigned int password = 0;
    if (freexl_get_info(handle->xls, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED)
        throw Error(QStringLiteral("le classeur est protégé par un mot de passe"));
    unsigned int count = 0;
    if ((status = freexl_get_info(handle->xls, FREEXL_BIFF_SHEET_COUNT, &count)) != FREEXL_OK)
        throw Error(freexlReason(status));
    Workbook book;
    for (unsigned short i = 0; i < count; ++i) {
        const char *name = nullptr;
        if ((status = freexl_get_worksheet_name(handle->xls, i, &name)) != FREEXL_OK)
            throw Error(freexlReason(status));
        book.names << QString::fromUtf8(name ? name : "");
    }
    // Each read makes the sheet FreeXL's active one, then walks every row and column within its
    // dimensions.
    book.read = [handle](int index) {
        SheetData sheet;
        int status = freexl_select_active_worksheet(handle->xls, static_cast<unsigned short>(index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (status == FREEXL_OK)
            status = freexl_worksheet_dimensions(handle->xls, &rows, &columns);
        if (status != FREEXL_OK)
            throw Error(freexlReason(status));
        // FreeXL holds the sheet's grid in memory (at most 65 536 rows of 256 cells): its cells are looked up there
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if ((status = freexl_get_cell_value(handle->xls, r, c, &value)) != FREEXL_OK)
                    throw Error(freexlReason(status));
                sheet.set(int(r), c, xlsCell(value));
            }
        return sheet;
    };
    return book;
}

// --- OpenDocument (.ods), through orcus

namespace ss = orcus::spreadsheet;

// What the import of a document stored, noted as it goes: the cells set (so that reading walks those and never the
// empty grid) and those stated as dates (an OpenDocument date cell carries no number format that says so).
struct StoredCells {
    using Address = std::pair<ss::row_t, ss::col_t>;
    // Kept per sheet and ordered by row, then column, so a read sets cells in that order.
    std::map<ss::sheet_t, std::set<Address>> cells;
    std::set<std::tuple<ss::sheet_t, ss::row_t, ss::col_t>> dates;
};

// A formula of the import that notes its cell and hands everything to the document's own formula.
class NotingFormula : public ss::iface::import_formula
{
public:
    NotingFormula(ss::iface::import_formula *inner, std::set<StoredCells::Address> &cells)
        : inner_(inner), cells_(cells)
    {
    }
    // The formula's cell goes into the same set as plain cells, so formula cells are read too.
    // Every call is passed to inner as well.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        cells_.insert({row, col});
        inner_->set_position(row, col);
    }
    void set_formula(ss::formula_grammar_t grammar, std::string_view formula) override
    {
        inner_->set_formula(grammar, formula);
    }
    void set_shared_formula_index(size_t index) override { inner_->set_shared_formula_index(index); }
    void set_result_string(std::string_view value) override { inner_->set_result_string(value); }
    void set_result_value(double value) override { inner_->set_result_value(value); }
    void set_result_bool(bool value) override { inner_->set_result_bool(value); }
    void set_result_empty() override { inner_->set_result_empty(); }
    void commit() override { inner_->commit(); }

private:
    ss::iface::import_formula *inner_;
    std::set<StoredCells::Address> &cells_;
};

// A sheet of the import that notes its cells and hands everything to the document's own sheet.
class NotingSheet : public ss::iface::import_sheet
{
public:
    NotingSheet(ss::iface::import_sheet *inner, ss::sheet_t index, StoredCells &stored)
        : inner_(inner), index_(index), stored_(stored), cells_(stored.cells[index])
    {
    }
    ss::iface::import_sheet_view *get_sheet_view() override { return inner_->get_sheet_view(); }
    ss::iface::import_sheet_properties *get_sheet_properties() override { return inner_->get_sheet_properties(); }
    ss::iface::import_data_table *get_data_table() override { return inner_->get_data_table(); }
    ss::iface::import_auto_filter *get_auto_filter() override { return inner_->get_auto_filter(); }
    ss::iface::import_table *get_table() override { return inner_->get_table(); }
    ss::iface::import_conditional_format *get_conditional_format() override { return inner_->get_conditional_format(); }
    ss::iface::import_named_expression *get_named_expression() override { return inner_->get_named_expression(); }
    ss::iface::import_array_formula *get_array_formula() override { return inner_->get_array_formula(); }
    ss::iface::import_formula *get_formula() override
    {
        ss::iface::import_formula *inner = inner_->get_formula();
        if (!inner)
            return nullptr;
        // Each call replaces the previous wrapper and destroys it, so a pointer returned by an
        // earlier call no longer refers to a live object.
        formula_ = std::make_unique<NotingFormula>(inner, cells_);
        return formula_.get();
    }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        note(row, col);
        inner_->set_auto(row, col, s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        note(row, col);
        inner_->set_string(row, col, sindex);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        note(row, col);
        inner_->set_value(row, col, value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        note(row, col);
        inner_->set_bool(row, col, value);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        note(row, col);
        stored_.dates.insert({index_, row, col});
        inner_->set_date_time(row, col, year, month, day, hour, minute, second);
    }
    // Formats alone note no cell, so a place that is formatted but empty is never read.
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf) override { inner_->set_format(row, col, xf); }
    void set_format(ss::row_t rowStart, ss::col_t colStart, ss::row_t rowEnd, ss::col_t colEnd, std::size_t xf) override
    {
        inner_->set_format(rowStart, colStart, rowEnd, colEnd, xf);
    }
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override
    {
        for (ss::row_t r = row; r <= row + size; ++r)
            note(r, col);
        inner_->fill_down_cells(row, col, size);
    }
    ss::range_size_t get_sheet_size() const override { return inner_->get_sheet_size(); }

    // Lets the factory map a sheet returned by the base factory back to its wrapper.
    bool wraps(const ss::iface::import_sheet *other) const { return other == inner_; }

private:
    void note(ss::row_t row, ss::col_t col) { cells_.insert({row, col}); }

    ss::iface::import_sheet *inner_;
    ss::sheet_t index_;
    StoredCells &stored_;
    std::set<StoredCells::Address> &cells_;
    std::unique_ptr<NotingFormula> formula_;
};

class NotingFactory : public ss::import_factory
{
public:
    NotingFactory(ss::document &document, StoredCells &stored) : ss::import_factory(document), stored_(stored) {}

    ss::iface::import_sheet *append_sheet(ss::sheet_t index, std::string_view name) override
    {
        return noting(ss::import_factory::append_sheet(index, name), index);
    }
    // A sheet found by name comes back as its wrapper, so cells set through it are noted too. A
    // sheet that was never wrapped is returned as it is.
    ss::iface::import_sheet *get_sheet(std::string_view name) override
    {
        ss::iface::import_sheet *inner = ss::import_factory::get_sheet(name);
        for (const auto &[index, sheet] : sheets_)
            if (sheet->wraps(inner))
                return sheet.get();
        return inner;
    }
    ss::iface::import_sheet *get_sheet(ss::sheet_t index) override
    {
        const auto found = sheets_.find(index);
        return found != sheets_.end() ? found->second.get() : ss::import_factory::get_sheet(index);
    }

private:
    ss::iface::import_sheet *noting(ss::iface::import_sheet *inner, ss::sheet_t index)
    {
        if (!inner)
            return nullptr;
        // A second append at the same index replaces the earlier wrapper.
        auto &sheet = sheets_[index];
        sheet = std::make_unique<NotingSheet>(inner, index, stored_);
        return sheet.get();
    }

    StoredCells &stored_;
    std::map<ss::sheet_t, std::unique_ptr<NotingSheet>> sheets_;
};

// Whether the number format of a cell format shows dates. Cell formats name their number format by its
// identifier in the file (built-in ones below 164 have no code of their own).
bool isDateCellFormat(const ss::styles &styles, std::size_t xf)
{
    const ss::cell_format_t *format = styles.get_cell_format(xf);
    if (!format)
        return false;
    // Searches for the number format whose identifier the cell format names. When none has it, the
    // identifier alone decides, judged through an empty code as a built-in format.
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
        const ss::number_format_t *number = styles.get_number_format(i);
        if (number && number->identifier == format->number_format)
            return cells::isDateFormat(number->identifier, number->format_string);
    }
    return cells::isDateFormat(format->number_format, {});
}

// The cell of the document at `at`, as a sheet cell.
SheetCell odsCell(const ss::document &document, const StoredCells &stored, const ixion::abs_address_t &at,
                  const QDate &origin)
{
    const ixion::cell_access access = document.get_model_context().get_cell_access(at);
    switch (access.get_value_type()) {
    case ixion::cell_value_t::string: {
        const std::string_view text = access.get_string_value();
        return cells::text(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case ixion::cell_value_t::numeric: {
        const double value = access.get_numeric_value();
        const ss::sheet *sheet = document.get_sheet(at.sheet);
        // A numeric cell is a date when the import stated it as one, or when its cell format's
        // number format shows dates.
        const bool date = stored.dates.count({at.sheet, at.row, at.column}) > 0 ||
                          (sheet && isDateCellFormat(document.get_styles(), sheet->get_cell_format(at.row, at.column)));
        return date ? cells::date(value, origin) : cells::number(value);
    }
    case ixion::cell_value_t::boolean:
        // A boolean becomes the number 1 or 0.
        return cells::number(access.get_boolean_value() ? 1 : 0);
    case ixion::cell_value_t::error: {
        // An error cell becomes a text cell holding the error's name.
        const std::string_view name = ixion::get_formula_error_name(access.get_error_value());
        return cells::text(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
    default:
        return {};
    }
}

Workbook openOds(const QByteArray &content)
{
    // the largest sheet the format allows
    auto document = std::make_shared<ss::document>(ss::range_size_t{1048576, 16384});
    auto stored = std::make_shared<StoredCells>();
    {
        NotingFactory factory(*document, *stored);
        orcus::orcus_ods filter(&factory);
        filter.read_stream(std::string_view(content.constData(), std::size_t(content.size())));
    }
    Workbook book;
    for (std::size_t i = 0; i < document->get_sheet_count(); ++i) {
        const std::string_view name = document->get_sheet_name(ss::sheet_t(i));
        book.names << QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    book.read = [document, stored](int index) {
        SheetData sheet;
        const orcus::date_time_t originDate = document->get_origin_date();
        // The document's origin is used when its year is positive; otherwise day numbers count
        // from the same origin as the .xls reader.
        const QDate origin =
            originDate.year > 0 ? QDate(originDate.year, originDate.month, originDate.day) : QDate(1899, 12, 30);
        const auto found = stored->cells.find(ss::sheet_t(index));
        // A sheet with no noted cells reads as empty.
        if (found == stored->cells.end())
            return sheet;
        // Only the noted cells are visited, so the full-size grid is never walked.
        for (const auto &[row, column] : found->second)
            sheet.set(row, column, odsCell(*document, *stored, ixion::abs_address_t(ss::sheet_t(index), row, column),
                                           origin));
        return sheet;
    };
    return book;
}

// --- Office Open XML (.xlsx), read directly

Workbook openXlsx(const QByteArray &content)
{
    // Shared so that the read closure keeps the parsed workbook alive.
    auto workbook = std::make_shared<XlsxWorkbook>(content);
    return {workbook->sheetNames(), [workbook](int index) { return workbook->readSheet(index); }};
}

Workbook openWorkbook(const QString &path)
{
    const QByteArray content = ReadRegularFile(path, QStringLiteral("comme un classeur (.xls, .xlsx ou .ods)"));
    const QString unreadable = QStringLiteral("Le fichier %1 ne peut pas être lu comme un classeur (.xls, .xlsx ou .ods) : ")
                                   .arg(ShownFileName(path));
    try {
        // an Excel 97 workbook is an OLE compound file
        if (content.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            return openXls(path);
        if (XlsxWorkbook::isOpenXmlPackage(content))
            return openXlsx(content);
        const orcus::format_t format =
            orcus::detect(reinterpret_cast<const unsigned char *>(content.constData()), std::size_t(content.size()));
        // orcus detection comes last; any format other than ods falls through to "format non
        // reconnu".
        if (format == orcus::format_t::ods)
            return openOds(content);
    } catch (const Error &e) {
        // The final throw sits outside the try, so its message gets the prefix only once.
        throw Error(unreadable + e.message());
    } catch (const std::exception &e) {
        throw Error(unreadable + QStringLiteral("contenu incorrect (%1)").arg(QString::fromUtf8(e.what())));
    }
    throw Error(unreadable + QStringLiteral("format non reconnu"));
}

} // namespace

const SheetCell &SheetData::cell(int row, int column) const
{
    const auto cells = rows.find(row);
    if (cells == rows.end())
        return NoCell;
    const auto found = cells->second.find(column);
    return found == cells->second.end() ? NoCell : found->second;
}

void SheetData::set(int row, int column, SheetCell cell)
{
    // Empty cells are not stored, and setting an empty cell leaves any cell already at that place
    // untouched.
    if (!cell.isEmpty())
        rows[row][column] = std::move(cell);
}

QList<int> SheetData::rowsHoldingCells(qint64 first, qint64 last) const
{
    QList<int> found;
    // Gives nothing when the range is reversed or entirely negative; a negative first is raised to
    // 0. Rows come in ascending order: held rows 2, 5 and 9 with a range of 3 to 9 give 5 and 9.
    if (last < first || last < 0)
        return found;
    for (auto it = rows.lower_bound(int(qMax<qint64>(first, 0))); it != rows.end() && it->first <= last; ++it)
        found.append(it->first);
    return found;
}

// Row r and column c of the lists become row r and column c, counting from 0.
SheetData SheetData::fromRows(const QList<QList<SheetCell>> &rows)
{
    SheetData sheet;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            sheet.set(r, c, rows.at(r).at(c));
    return sheet;
}

QString SheetData::rowLabel(int row)
{
    // Rows are 0-based in the code and shown 1-based, so row 0 shows as "1".
    return QString::number(row + 1);
}

QString SheetData::columnLabel(int column)
{
    QString label;
    // Bijective base 26: column 0 gives "A", 25 gives "Z", 26 gives "AA", and 27 gives n = 28,
    // that is "B" and then "A", for "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        label.prepend(QChar('A' + (n - 1) % 26));
    return label;
}

QString CellRefusal(int row, int column, const QString &reason)
{
    return QStringLiteral("ligne %1, colonne %2 : %3").arg(SheetData::rowLabel(row), SheetData::columnLabel(column), reason);
}

QString UncomputedFormulaReason(const SheetCell &cell)
{
    return QStringLiteral("la formule %1 n'a pas de valeur calculée dans le fichier : ouvrez le classeur dans un "
                          "tableur et enregistrez-le")
        .arg(cell.text);
}

QString NoRowRead(const SheetData &sheet, qint64 first, qint64 last)
{
    // No rows means the sheet held no cell at all. Otherwise the first held row is shown 1-based.
    if (sheet.rows.empty())
        return QStringLiteral("aucune ligne lue : l'onglet « %1 » ne contient aucune cellule").arg(sheet.name);
    return QStringLiteral("aucune ligne lue : les lignes %1 à %2 de l'onglet « %3 » sont vides (ses cellules sont sur "
                          "les lignes %4 à %5)")
        .arg(first)
        .arg(last)
        .arg(sheet.name)
        .arg(sheet.rows.begin()->first + 1)
        .arg(sheet.rowCount());
}

QStringList SheetNames(const QString &path)
{
    return openWorkbook(path).names;
}

SheetData ReadSheet(const QString &path, const QString &sheetName)
{
    const Workbook book = openWorkbook(path);
    // An exact name wins. Otherwise the first name that matches after trimming and ignoring case
    // is taken, so " sales " finds "Sales".
    int index = int(book.names.indexOf(sheetName));
    for (int i = 0; index < 0 && i < book.names.size(); ++i)
        if (book.names.at(i).trimmed().compare(sheetName.trimmed(), Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw Error(QStringLiteral("Le classeur %1 n'a pas d'onglet nommé « %2 » (onglets : %3)")
                        .arg(ShownFileName(path), sheetName, book.names.join(QStringLiteral(", "))));
    const QString unreadable =
        QStringLiteral("L'onglet « %1 » du classeur %2 ne peut pas être lu : ").arg(book.names.at(index), ShownFileName(path));
    try {
        SheetData sheet = book.read(index);
        // The name comes from the workbook, so a sheet found by the loose match carries its real
        // name.
        sheet.name = book.names.at(index);
        return sheet;
    } catch (const Error &e) {
        throw Error(unreadable + e.message());
    } catch (const std::exception &e) {
        throw Error(unreadable + QString::fromUtf8(e.what()));
    }
}

} // namespace platform
