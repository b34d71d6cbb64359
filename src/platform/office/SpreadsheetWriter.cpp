/*
 * Writes .xlsx workbooks through libxlsxwriter, whose functions are looked up once at run time and
 * cached by lxw(). WriteWorkbook drives the Workbook class in a fixed order: construct it, add()
 * each sheet, then close(). It writes to a ".partiel" file beside the target and renames that file
 * into place at the end. Workbook owns one lxw_workbook and the cell formats that its sheets
 * share. SheetOfRecordSet turns a RecordSet into a Sheet, with one column per exportable field.
 */
#include "platform/office/SpreadsheetWriter.h"

#include "platform/Error.h"
#include "platform/money/Currency.h"
#include "platform/recordset/Field.h"
#include "platform/recordset/FieldValue.h"
#include "platform/recordset/RecordSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <xlsxwriter.h>

#include <dlfcn.h>
#include <type_traits>

namespace platform
{

namespace
{

// libxlsxwriter is opened at run time with its own symbols first: it zips through the system's minizip, whose
// function names the zip library of the rest of the program (QuaZip) exports too, with other arguments. Linked
// the ordinary way, the workbook would be zipped by the wrong functions.
struct XlsxApi {
    // Each pointer has the exact type of the function declared in xlsxwriter.h, so calls through
    // it are type-checked as if the library were linked normally.
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_bottom) format_set_bottom = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    QString missing; // why the library cannot be used; empty when it can
};

// Tries the versioned name first, then the bare one. RTLD_DEEPBIND makes the library bind its own
// calls to its own dependencies before the program's symbols. The handle is kept in a local
// variable and never closed, so the resolved pointers stay valid for the whole run.
XlsxApi loadXlsxApi()
{
    XlsxApi api;
    void *library = nullptr;
    for (const char *name : {"libxlsxwriter.so.4", "libxlsxwriter.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND)))
            break;
    if (!library) {
        api.missing = QStringLiteral("la bibliothèque libxlsxwriter est absente (%1)").arg(QString::fromLocal8Bit(dlerror()));
        return api;
    }
    // `function` is a reference to a pointer member, and remove_reference_t gives the pointer type
    // to cast dlsym's result to. A missing symbol leaves a null pointer, and only the first miss
    // is recorded in `missing`.
    const auto resolve = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && api.missing.isEmpty())
            api.missing = QStringLiteral("la bibliothèque libxlsxwriter n'a pas la fonction %1").arg(QLatin1String(name));
    };
    resolve(api.workbook_new_opt, "workbook_new_opt");
    resolve(api.workbook_add_format, "workbook_add_format");
    resolve(api.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(api.workbook_close, "workbook_close");
    resolve(api.format_set_bold, "format_set_bold");
    resolve(api.format_set_align, "format_set_align");
    resolve(api.format_set_bottom, "format_set_bottom");
    resolve(api.format_set_num_format, "format_set_num_format");
    resolve(api.format_set_text_wrap, "format_set_text_wrap");
    resolve(api.worksheet_write_string, "worksheet_write_string");
    resolve(api.worksheet_write_number, "worksheet_write_number");
    resolve(api.worksheet_write_boolean, "worksheet_write_boolean");
    resolve(api.worksheet_set_column, "worksheet_set_column");
    resolve(api.worksheet_freeze_panes, "worksheet_freeze_panes");
    resolve(api.lxw_strerror, "lxw_strerror");
    return api;
}

const XlsxApi &lxw()
{
    // This is a function-local static, so the library is loaded on the first call only. A failure
    // is cached too, so every later Workbook reports the same reason without retrying.
    static const XlsxApi api = loadXlsxApi();
    return api;
}

constexpr int MaxTextLength = 32767; // characters a cell may hold
// These bounds apply only to automatic widths, after 2 characters of margin have been added.
constexpr int MinWidth = 6;
constexpr int MaxWidth = 60;

// The day number of a date in the workbook's 1900 date system (1 = 01/01/1900, with the system's phantom
// 29/02/1900 between 28/02 and 01/03); 0 when the date cannot be written.
double dayNumber(const QDate &date)
{
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        return 0;
    // For example, 01/01/1900 lies 2 days after 30/12/1899, and subtracting 1 gives 1. 28/02/1900
    // gives 60 - 1 = 59. 01/03/1900 keeps 61, because the phantom 29/02 takes 60.
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (days < 61)
        --days; // before 01/03/1900 the phantom day is not yet counted
    return double(days);
}

double dayFraction(const QTime &time)
{
    // For example, 12:00:00 gives 43200000 / 86400000 = 0.5. An invalid time counts as midnight
    // (0).
    return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0;
}

SheetCellKind kindOf(FieldType type)
{
    // Every field type not listed, Blob and Graphic included, becomes Text. SheetOfRecordSet drops
    // those two types before calling this.
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        return SheetCellKind::Integer;
    case FieldType::Float:
        return SheetCellKind::Number;
    case FieldType::Currency:
        return SheetCellKind::Money;
    case FieldType::Date:
        return SheetCellKind::Date;
    case FieldType::DateTime:
        return SheetCellKind::DateTime;
    case FieldType::Time:
        return SheetCellKind::Time;
    case FieldType::Boolean:
        return SheetCellKind::Boolean;
    default:
        return SheetCellKind::Text;
    }
}

double numberOf(const QVariant &value)
{
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    return value.toDouble();
}

// How many characters a value takes once shown, for the column's width.
int shownLength(SheetCellKind kind, const QVariant &value)
{
    switch (kind) {
    case SheetCellKind::Date:
        return 10;
    case SheetCellKind::DateTime:
        return 16;
    case SheetCellKind::Time:
        return 8;
    case SheetCellKind::Boolean:
        return 5;
    case SheetCellKind::Money: {
        // This estimates the integer digits, one thousands separator per further group of three,
        // and 4 more for the point, two decimals and a sign. For example, 1234567.89 gives 7 + 2 +
        // 4 = 13.
        const QString digits = QString::number(qint64(std::abs(numberOf(value))));
        return int(digits.size() + (digits.size() - 1) / 3 + 4);
    }
    case SheetCellKind::Integer:
    case SheetCellKind::Number:
        return int(fieldvalue::textOf(value).size());
    case SheetCellKind::Text: {
        // the longest line of the text
        int longest = 0;
        // A multi-line text is written with the wrapped format, so its longest line, not its whole
        // length, sets the width.
        for (const QString &line : value.toString().split('\n'))
            longest = std::max(longest, int(line.size()));
        return longest;
    }
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

// A sheet name that the workbook accepts, unique among `taken`.
QString sheetName(const QString &wanted, int position, QSet<QString> &taken)
{
    // Blanks are trimmed before anything else, so a name made only of blanks becomes "Feuil"
    // followed by its 1-based position.
    QString name = wanted.trimmed();
    for (QChar &c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = '_';
    if (name.startsWith('\''))
        name[0] = '_';
    if (name.isEmpty())
        name = QStringLiteral("Feuil%1").arg(position + 1);
    name = name.left(31);
    QString unique = name;
    // `taken` holds lower-cased names, so "Tarif" and "TARIF" clash. The name is cut before the
    // suffix is added, so the whole stays within 31 characters: a clashing 31-character name
    // becomes its first 27 characters + " (2)".
    for (int n = 2; taken.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    taken.insert(unique.toLower());
    return unique;
}

// Holds one lxw_workbook from construction until close(), which leaves book_ null. Sheets must be
// added before close().
class Workbook
{
public:
    explicit Workbook(const QString &path)
    {
        // Throws before anything is created when the library could not be loaded. WriteWorkbook
        // catches the throw and reports it as the failure reason.
        if (!lxw().missing.isEmpty())
            throw Error(lxw().missing);
        lxw_workbook_options options{};
        // With constant_memory off, libxlsxwriter keeps each sheet in memory until workbook_close
        // and stores texts as shared strings.
        options.constant_memory = LXW_FALSE;
        book_ = lxw().workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!book_)
            throw Error(QStringLiteral("mémoire insuffisante"));
        header_ = lxw().workbook_add_format(book_);
        lxw().format_set_bold(header_);
        lxw().format_set_align(header_, LXW_ALIGN_CENTER);
        lxw().format_set_bottom(header_, LXW_BORDER_THIN);
        // formats_ is indexed by SheetCellKind. Text, Number and Boolean keep a null entry, which
        // means the default "General" display.
        formats_[int(SheetCellKind::Integer)] = numberFormat("0");
        formats_[int(SheetCellKind::Money)] = numberFormat("#,##0.00;-#,##0.00");
        formats_[int(SheetCellKind::Date)] = numberFormat("dd/mm/yyyy");
        formats_[int(SheetCellKind::DateTime)] = numberFormat("dd/mm/yyyy hh:mm");
        formats_[int(SheetCellKind::Time)] = numberFormat("hh:mm:ss");
        wrapped_ = lxw().workbook_add_format(book_);
        lxw().format_set_text_wrap(wrapped_);
        lxw().format_set_align(wrapped_, LXW_ALIGN_VERTICAL_TOP);
    }

    ~Workbook()
    {
        // When add() throws, this closes and frees the partial workbook, and WriteWorkbook then
        // deletes its file. After an explicit close(), book_ is null and nothing is done.
        if (book_)
            close(); // an abandoned workbook is still freed; its file is thrown away by the caller
    }

    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Row 0 holds the titles; record r goes to sheet row r + 1. widths starts at each title's
    // length and grows with each value written below it.
    void add(const Sheet &sheet, const QString &name)
    {
        lxw_worksheet *ws = lxw().workbook_add_worksheet(book_, name.toUtf8().constData());
        if (!ws)
            throw Error(QStringLiteral("nom de feuille refusé : ") + name);
        const QList<SheetColumn> &columns = sheet.columns;
        QList<int> widths;
        for (int c = 0; c < columns.size(); ++c) {
            check(lxw().worksheet_write_string(ws, 0, lxw_col_t(c), columns.at(c).title.toUtf8().constData(), header_));
            widths << int(columns.at(c).title.size());
        }
        for (int r = 0; r < sheet.rows.size(); ++r) {
            const QVariantList &row = sheet.rows.at(r);
            // Values beyond the last column are ignored, and a short row leaves its remaining
            // cells empty. Null values write nothing and do not widen their column.
            for (int c = 0; c < columns.size() && c < row.size(); ++c) {
                const QVariant &value = row.at(c);
                if (value.isNull())
                    continue;
                write(ws, lxw_row_t(r + 1), lxw_col_t(c), columns.at(c).kind, value);
                widths[c] = std::max(widths[c], shownLength(columns.at(c).kind, value));
            }
        }
        for (int c = 0; c < columns.size(); ++c) {
            // For example, a 3-character title over values of at most 3 characters gives 3 + 2 =
            // 5, which is raised to the minimum of 6. A width set on the column is used as given,
            // without these bounds.
            const int chars = columns.at(c).width > 0 ? columns.at(c).width
                                                      : std::clamp(widths.at(c) + 2, MinWidth, MaxWidth);
            check(lxw().worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), chars, nullptr));
        }
        lxw().worksheet_freeze_panes(ws, 1, 0);
    }

    // Writes the file; the reason of a failure, or empty text.
    QString close()
    {
        // book_ is cleared whatever the status, so the destructor never closes the workbook a
        // second time.
        const lxw_error status = lxw().workbook_close(book_);
        book_ = nullptr;
        return status == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw().lxw_strerror(status));
    }

private:
    lxw_format *numberFormat(const char *code)
    {
        lxw_format *format = lxw().workbook_add_format(book_);
        lxw().format_set_num_format(format, code);
        return format;
    }

    void write(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, SheetCellKind kind, const QVariant &value)
    {
        lxw_format *format = formats_[int(kind)];
        switch (kind) {
        case SheetCellKind::Integer:
        case SheetCellKind::Number:
        case SheetCellKind::Money:
            check(lxw().worksheet_write_number(ws, row, col, numberOf(value), format));
            return;
        case SheetCellKind::Date:
        case SheetCellKind::DateTime: {
            // A QDate is taken at midnight. Only DateTime cells add the time to the day number:
            // 31/12/2023 18:00 gives 45291 + 0.75.
            const QDateTime at = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                                     : value.toDateTime();
            const double day = dayNumber(at.date());
            if (day <= 0)
                return; // before 1900: the workbook has no such date
            const double serial = kind == SheetCellKind::Date ? day : day + dayFraction(at.time());
            check(lxw().worksheet_write_number(ws, row, col, serial, format));
            return;
        }
        case SheetCellKind::Time:
            // A time alone is written as a fraction of a day, with no day number, so 06:00 becomes
            // 0.25.
            check(lxw().worksheet_write_number(ws, row, col, dayFraction(value.toTime()), format));
            return;
        case SheetCellKind::Boolean:
            check(lxw().worksheet_write_boolean(ws, row, col, value.toBool() ? 1 : 0, nullptr));
            return;
        case SheetCellKind::Text: {
            // The text is cut at 32767 UTF-16 units, and an empty text writes no cell. A text with
            // a line break gets the wrapped, top-aligned format so that all its lines show.
            const QString text = value.toString().left(MaxTextLength);
            if (text.isEmpty())
                return;
            check(lxw().worksheet_write_string(ws, row, col, text.toUtf8().constData(),
                                         text.contains('\n') ? wrapped_ : nullptr));
            return;
        }
        }
    }

    // Turns any libxlsxwriter error into platform::Error with the library's message. This aborts
    // add(), and the error reaches WriteWorkbook's catch.
    static void check(lxw_error status)
    {
        if (status != LXW_NO_ERROR)
            throw Error(QString::fromUtf8(lxw().lxw_strerror(status)));
    }

    lxw_workbook *book_ = nullptr;
    lxw_format *header_ = nullptr;
    lxw_format *wrapped_ = nullptr;
    // The array is sized by the last kind, Boolean, so each SheetCellKind has a slot.
    lxw_format *formats_[int(SheetCellKind::Boolean) + 1] = {};
};

} // namespace

void WriteWorkbook(const QString &path, const QList<Sheet> &sheets)
{
    const QString failure = QStringLiteral("Impossible d'écrire le classeur %1 : ").arg(QDir::toNativeSeparators(path));
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        throw Error(failure + QStringLiteral("le dossier n'existe pas"));
    if (target.isDir())
        throw Error(failure + QStringLiteral("c'est un dossier"));
    // written beside the target, then put in its place: a failure never leaves half a workbook
    const QString partial = target.absoluteFilePath() + QStringLiteral(".partiel");
    // Removes any partial file left from a failed write before this one starts.
    QFile::remove(partial);
    QString reason;
    try {
        Workbook book(partial);
        QSet<QString> taken;
        // With no sheets, one empty Sheet is written, and sheetName names it Feuil1.
        const QList<Sheet> all = sheets.isEmpty() ? QList<Sheet>{Sheet{}} : sheets;
        for (int i = 0; i < all.size(); ++i)
            book.add(all.at(i), sheetName(all.at(i).name, i, taken));
        // close() returns a write failure as text instead of throwing, so both failure paths end
        // in `reason`.
        reason = book.close();
    } catch (const Error &e) {
        reason = e.message();
    }
    // The existing file is touched only once the new workbook has been written without error. On
    // any failure below, the partial file is deleted.
    if (reason.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        reason = QStringLiteral("le fichier existant ne peut pas être remplacé (ouvert dans un autre programme ?)");
    if (reason.isEmpty() && !QFile::rename(partial, path))
        reason = QStringLiteral("le fichier ne peut pas être créé");
    if (!reason.isEmpty()) {
        QFile::remove(partial);
        throw Error(failure + reason);
    }
}

// sources keeps, for each sheet column in the same order, the field to read and its kind, so row
// values line up with the columns. With explicit columns, a name that findField does not find
// makes no column.
Sheet SheetOfRecordSet(const RecordSet &set, const QList<ExportColumn> &columns, const QString &name)
{
    struct Source {
        int field;
        SheetCellKind kind;
    };
    Sheet sheet;
    sheet.name = name;
    QList<Source> sources;
    const auto addColumn = [&](const Field &field, const QString &title) {
        if (field.type() == FieldType::Blob || field.type() == FieldType::Graphic)
            return;
        const SheetCellKind kind = kindOf(field.type());
        sheet.columns << SheetColumn{title.isEmpty() ? field.displayLabel() : title, kind};
        sources << Source{field.index(), kind};
    };
    if (columns.isEmpty()) {
        for (const auto &field : set.fields())
            if (field->isVisible())
                addColumn(*field, QString());
    } else {
        for (const ExportColumn &column : columns)
            if (const Field *field = set.findField(column.fieldName))
                    addColumn(*field, column.title);
    }
    // An inactive set yields the header columns with no rows.
    if (!set.isActive())
        return sheet;
    for (int row = 0; row < set.rowCount(); ++row) {
        QVariantList values;
        values.reserve(sources.size());
        // Values are stored as valueAt returns them; write() converts each one according to its
        // column's kind.
        for (const Source &source : sources)
            values << set.valueAt(row, source.field);
        sheet.rows << values;
    }
    return sheet;
}

void ExportToXlsx(const RecordSet &set, const QString &path, const QList<ExportColumn> &columns)
{
    // The sheet has an empty name, so sheetName names it Feuil1.
    WriteWorkbook(path, {SheetOfRecordSet(set, columns)});
}

} // namespace platform
