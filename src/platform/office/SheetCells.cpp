/*
 * Builds the SheetCell values that the workbook readers share, each with its type, its value and a
 * display text, and tells from a number format code whether that format shows dates.
 */
#include "platform/office/SheetCells.h"

#include <cmath>

namespace platform::sheetcells
{

SheetCell text(const QString &text)
{
    SheetCell cell;
    // A text made only of blanks returns a default-built cell instead of a text cell.
    if (text.trimmed().isEmpty())
        return cell;
    cell.type = CellType::Text;
    cell.text = text;
    return cell;
}

SheetCell number(double value)
{
    SheetCell cell;
    cell.type = CellType::Number;
    cell.number = value;
    // Uses 15 significant digits, so 0.1 + 0.2 shows "0.3".
    cell.text = QString::number(value, 'g', 15);
    return cell;
}

SheetCell date(double serial, const QDate &origin)
{
    SheetCell cell;
    cell.type = CellType::Date;
    cell.number = serial;
    // The whole days come from the origin and the fraction of a day is rounded to seconds:
    // 45000.75 gives the origin plus 45000 days at 18:00:00, and -0.25 gives the day before the
    // origin at 18:00:00.
    const double whole = std::floor(serial);
    const qint64 seconds = qint64(std::llround((serial - whole) * 86400.0));
    cell.date = QDateTime(origin.addDays(qint64(whole)), QTime(0, 0)).addSecs(seconds);
    // A midnight time shows the date alone, so a serial of exactly 0 shows the origin date. A
    // serial between 0 and 1 shows the time alone.
    if (cell.date.time() == QTime(0, 0))
        cell.text = cell.date.date().toString(QStringLiteral("dd/MM/yyyy"));
    else if (whole == 0)
        cell.text = cell.date.time().toString(QStringLiteral("hh:mm:ss")); // a time of day alone
    else
        cell.text = cell.date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return cell;
}

SheetCell formula(const QString &formula)
{
    SheetCell cell;
    cell.type = CellType::Formula;
    cell.text = formula.startsWith(QLatin1Char('=')) ? formula : QLatin1Char('=') + formula;
    return cell;
}

bool isDateFormat(std::size_t identifier, std::string_view code)
{
    // Skips quoted text, [..] sections and escaped characters. A digit placeholder returns false
    // even after date codes, so "dd/mm/yyyy" and "[h]:mm" are dates, while "0.00" and "\"d\"0" are
    // not.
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
            // '_' and '*' take the next character as a width or a fill, so that character is never
            // read as a code.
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

} // namespace platform::sheetcells
