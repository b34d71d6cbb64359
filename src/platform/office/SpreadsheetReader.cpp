#include "platform/office/SpreadsheetReader.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace platform
{

namespace
{

const SheetCell NoCell;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

SheetCell textCell(const QString &text)
{
    SheetCell cell;
    if (text.trimmed().isEmpty())
        return cell;
    cell.type = CellType::Text;
    cell.text = text;
    return cell;
}

SheetCell numberCell(double value)
{
    SheetCell cell;
    cell.type = CellType::Number;
    cell.number = value;
    cell.text = QString::number(value, 'g', 15);
    return cell;
}

// A date cell from the spreadsheet's day number (days and fractions of a day since `origin`).
SheetCell dateCell(double serial, const QDate &origin)
{
    SheetCell cell;
    cell.type = CellType::Date;
    cell.number = serial;
    const double whole = std::floor(serial);
    const qint64 seconds = qint64(std::llround((serial - whole) * 86400.0));
    cell.date = QDateTime(origin.addDays(qint64(whole)), QTime(0, 0)).addSecs(seconds);
    if (cell.date.time() == QTime(0, 0))
        cell.text = cell.date.date().toString(QStringLiteral("dd/MM/yyyy"));
    else if (whole == 0)
        cell.text = cell.date.time().toString(QStringLiteral("hh:mm:ss")); // a time of day alone
    else
        cell.text = cell.date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return cell;
}

// Whether a number format shows its number as a date or a time: it has day, month, year, hour or second codes
// outside quoted texts and [colour] sections, and no digit placeholders.
bool isDateFormat(std::size_t identifier, std::string_view code)
{
    if (code.empty())
        return (identifier >= 14 && identifier <= 22) || (identifier >= 45 && identifier <= 47); // built-in ones
    bool quoted = false;
    bool bracket = false;
    bool dateCodes = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (bracket) {
            bracket = c != ']';
            continue;
        }
        switch (c) {
        case '"':
            quoted = true;
            break;
        case '[':
            bracket = true;
            break;
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is shown as it is
            break;
        case '0':
        case '#':
        case '?':
            return false;
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            dateCodes = true;
            break;
        default:
            break;
        }
    }
    return dateCodes;
}

// An opened workbook: its sheet names and a way to read one of them.
struct Workbook {
    QStringList names;
    std::function<SheetData(int)> read;
};

// Adds `cell` at (row, column) of `sheet`, growing its rows as needed; empty cells are not stored.
void put(SheetData &sheet, int row, int column, SheetCell cell)
{
    if (cell.isEmpty())
        return;
    while (sheet.rows.size() <= row)
        sheet.rows.append(QList<SheetCell>());
    QList<SheetCell> &cells = sheet.rows[row];
    while (cells.size() <= column)
        cells.append(SheetCell());
    cells[column] = std::move(cell);
}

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
    book.read = [handle](int index) {
        SheetData sheet;
        int status = freexl_select_active_worksheet(handle->xls, static_cast<unsigned short>(index));
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (status == FREEXL_OK)
            status = freexl_worksheet_dimensions(handle->xls, &rows, &columns);
        if (status != FREEXL_OK)
            throw Error(freexlReason(status));
        const QDate origin(1899, 12, 30);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if ((status = freexl_get_cell_value(handle->xls, r, c, &value)) != FREEXL_OK)
                    throw Error(freexlReason(status));
                switch (value.type) {
                case FREEXL_CELL_INT:
                    put(sheet, int(r), c, numberCell(value.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    put(sheet, int(r), c, numberCell(value.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    put(sheet, int(r), c, textCell(QString::fromUtf8(value.value.text_value)));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    // given as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS"
                    const QString text = QString::fromLatin1(value.value.text_value);
                    QDateTime at;
                    if (value.type == FREEXL_CELL_DATE)
                        at = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
                    else if (value.type == FREEXL_CELL_DATETIME)
                        at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    else
                        at = QDateTime(origin, QTime::fromString(text, QStringLiteral("HH:mm:ss")));
                    if (!at.isValid()) {
                        put(sheet, int(r), c, textCell(text));
                        break;
                    }
                    const double serial =
                        double(origin.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
                    put(sheet, int(r), c, dateCell(serial, origin));
                    break;
                }
                default:
                    break;
                }
            }
        return sheet;
    };
    return book;
}

// --- Office Open XML (.xlsx) and OpenDocument (.ods), through orcus

namespace ss = orcus::spreadsheet;

// The cells that a file states as dates: an OpenDocument date cell carries no number format that says so.
using DateCells = std::set<std::tuple<ss::sheet_t, ss::row_t, ss::col_t>>;

// A sheet of the import that notes its date cells and hands everything to the document's own sheet.
class DateNotingSheet : public ss::iface::import_sheet
{
public:
    DateNotingSheet(ss::iface::import_sheet *inner, ss::sheet_t index, DateCells &dates)
        : inner_(inner), index_(index), dates_(dates)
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
    ss::iface::import_formula *get_formula() override { return inner_->get_formula(); }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { inner_->set_auto(row, col, s); }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override
    {
        inner_->set_string(row, col, sindex);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override { inner_->set_value(row, col, value); }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { inner_->set_bool(row, col, value); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        dates_.insert({index_, row, col});
        inner_->set_date_time(row, col, year, month, day, hour, minute, second);
    }
    void set_format(ss::row_t row, ss::col_t col, std::size_t xf) override { inner_->set_format(row, col, xf); }
    void set_format(ss::row_t rowStart, ss::col_t colStart, ss::row_t rowEnd, ss::col_t colEnd, std::size_t xf) override
    {
        inner_->set_format(rowStart, colStart, rowEnd, colEnd, xf);
    }
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override
    {
        inner_->fill_down_cells(row, col, size);
    }
    ss::range_size_t get_sheet_size() const override { return inner_->get_sheet_size(); }

    bool wraps(const ss::iface::import_sheet *other) const { return other == inner_; }

private:
    ss::iface::import_sheet *inner_;
    ss::sheet_t index_;
    DateCells &dates_;
};

class DateNotingFactory : public ss::import_factory
{
public:
    DateNotingFactory(ss::document &document, DateCells &dates) : ss::import_factory(document), dates_(dates) {}

    ss::iface::import_sheet *append_sheet(ss::sheet_t index, std::string_view name) override
    {
        return noting(ss::import_factory::append_sheet(index, name), index);
    }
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
        auto &sheet = sheets_[index];
        sheet = std::make_unique<DateNotingSheet>(inner, index, dates_);
        return sheet.get();
    }

    DateCells &dates_;
    std::map<ss::sheet_t, std::unique_ptr<DateNotingSheet>> sheets_;
};

// Whether the number format of a cell format shows dates. Cell formats name their number format by its
// identifier in the file (built-in ones below 164 have no code of their own).
bool isDateCellFormat(const ss::styles &styles, std::size_t xf)
{
    const ss::cell_format_t *format = styles.get_cell_format(xf);
    if (!format)
        return false;
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
        const ss::number_format_t *number = styles.get_number_format(i);
        if (number && number->identifier == format->number_format)
            return isDateFormat(number->identifier, number->format_string);
    }
    return isDateFormat(format->number_format, {});
}

Workbook openOrcus(const QByteArray &content, orcus::format_t format)
{
    // the largest sheet both formats allow
    auto document = std::make_shared<ss::document>(ss::range_size_t{1048576, 16384});
    auto dates = std::make_shared<DateCells>();
    {
        DateNotingFactory factory(*document, *dates);
        const std::string_view stream(content.constData(), std::size_t(content.size()));
        if (format == orcus::format_t::xlsx) {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(stream);
        } else {
            orcus::orcus_ods filter(&factory);
            filter.read_stream(stream);
        }
    }
    Workbook book;
    for (std::size_t i = 0; i < document->get_sheet_count(); ++i) {
        const std::string_view name = document->get_sheet_name(ss::sheet_t(i));
        book.names << QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    book.read = [document, dates](int index) {
        SheetData sheet;
        const ss::sheet *source = document->get_sheet(ss::sheet_t(index));
        if (!source)
            return sheet;
        const orcus::date_time_t originDate = document->get_origin_date();
        const QDate origin =
            originDate.year > 0 ? QDate(originDate.year, originDate.month, originDate.day) : QDate(1899, 12, 30);
        const ss::styles &styles = document->get_styles();
        const ixion::model_context &model = document->get_model_context();
        const ixion::abs_range_t range = source->get_data_range();
        if (!range.valid())
            return sheet;
        for (ixion::row_t r = range.first.row; r <= range.last.row; ++r)
            for (ixion::col_t c = range.first.column; c <= range.last.column; ++c) {
                const ixion::abs_address_t at(ss::sheet_t(index), r, c);
                const ixion::cell_access access = model.get_cell_access(at);
                switch (access.get_value_type()) {
                case ixion::cell_value_t::string: {
                    const std::string_view text = access.get_string_value();
                    put(sheet, r, c, textCell(QString::fromUtf8(text.data(), qsizetype(text.size()))));
                    break;
                }
                case ixion::cell_value_t::numeric: {
                    const double value = access.get_numeric_value();
                    const bool date = dates->count({ss::sheet_t(index), r, c}) > 0 ||
                                      isDateCellFormat(styles, source->get_cell_format(r, c));
                    put(sheet, r, c, date ? dateCell(value, origin) : numberCell(value));
                    break;
                }
                case ixion::cell_value_t::boolean:
                    put(sheet, r, c, numberCell(access.get_boolean_value() ? 1 : 0));
                    break;
                case ixion::cell_value_t::error: {
                    const std::string_view name = ixion::get_formula_error_name(access.get_error_value());
                    put(sheet, r, c, textCell(QString::fromUtf8(name.data(), qsizetype(name.size()))));
                    break;
                }
                default:
                    break;
                }
            }
        return sheet;
    };
    return book;
}

Workbook openWorkbook(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw Error(QStringLiteral("Le fichier %1 n'existe pas").arg(shown(path)));
    const QString unreadable =
        QStringLiteral("Le fichier %1 ne peut pas être lu comme un classeur (.xls, .xlsx ou .ods) : ").arg(shown(path));
    if (info.isDir())
        throw Error(unreadable + QStringLiteral("c'est un dossier"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(unreadable + file.errorString());
    const QByteArray content = file.readAll();
    file.close();
    try {
        // an Excel 97 workbook is an OLE compound file
        if (content.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
            return openXls(path);
        const orcus::format_t format =
            orcus::detect(reinterpret_cast<const unsigned char *>(content.constData()), std::size_t(content.size()));
        if (format == orcus::format_t::xlsx || format == orcus::format_t::ods)
            return openOrcus(content, format);
    } catch (const Error &e) {
        throw Error(unreadable + e.message());
    } catch (const std::exception &e) {
        throw Error(unreadable + QStringLiteral("contenu incorrect (%1)").arg(QString::fromUtf8(e.what())));
    }
    throw Error(unreadable + QStringLiteral("format non reconnu"));
}

} // namespace

const SheetCell &SheetData::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return NoCell;
    return rows.at(row).at(column);
}

QString SheetData::rowLabel(int row)
{
    return QString::number(row + 1);
}

QString SheetData::columnLabel(int column)
{
    QString label;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        label.prepend(QChar('A' + (n - 1) % 26));
    return label;
}

QStringList SheetNames(const QString &path)
{
    return openWorkbook(path).names;
}

SheetData ReadSheet(const QString &path, const QString &sheetName)
{
    const Workbook book = openWorkbook(path);
    int index = int(book.names.indexOf(sheetName));
    for (int i = 0; index < 0 && i < book.names.size(); ++i)
        if (book.names.at(i).trimmed().compare(sheetName.trimmed(), Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        throw Error(QStringLiteral("Le classeur %1 n'a pas d'onglet nommé « %2 » (onglets : %3)")
                        .arg(shown(path), sheetName, book.names.join(QStringLiteral(", "))));
    try {
        SheetData sheet = book.read(index);
        sheet.name = book.names.at(index);
        return sheet;
    } catch (const Error &e) {
        throw Error(QStringLiteral("L'onglet « %1 » du classeur %2 ne peut pas être lu : %3")
                        .arg(book.names.at(index), shown(path), e.message()));
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("L'onglet « %1 » du classeur %2 ne peut pas être lu : %3")
                        .arg(book.names.at(index), shown(path), QString::fromUtf8(e.what())));
    }
}

} // namespace platform
