/*
 * Converts any QVariant into the storage form of a field type, tells whether a value already has
 * that form, renders stored values as text and orders them. coerce is the entry point: it turns
 * null and blank text into null, then dispatches on the type to converters that accept integral,
 * floating, currency, bool and text inputs as each type allows and raise platform::Error through
 * invalid() otherwise. The text parsers serve those converters and other callers; textOf also
 * quotes the rejected value in error messages.
 */
#include "platform/recordset/FieldValue.h"

#include "platform/Error.h"
#include "platform/money/Currency.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <cmath>
#include <limits>

namespace platform::fieldvalue
{
namespace
{

QLocale plainLocale()
{
    QLocale l;
    // Group separators are turned off, so 1234.5 prints as "1234,5" under a French locale instead
    // of with a thousands gap.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Currency is a custom metatype, so it is recognised by metaType rather than by a QMetaType id.
bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

[[noreturn]] void invalid(const QVariant &value, const QString &kind, const QString &fieldName)
{
    QString text = QStringLiteral("'%1' n'est pas une valeur %2 valide").arg(textOf(value), kind);
    // The field-name clause is added only when a name was given.
    if (!fieldName.isEmpty())
        text += QStringLiteral(" pour le champ '%1'").arg(fieldName);
    throw Error(text);
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

qint64 toInteger(const QVariant &v, qint64 low, qint64 high, const QString &fieldName)
{
    qint64 result = 0;
    bool ok = true;
    if (isIntegral(v)) {
        result = v.toLongLong(&ok);
    } else if (isFloating(v)) {
        // nearbyint rounds in the current rounding mode, by default to nearest with ties to even
        // (2.5 gives 2, 3.5 gives 4); the ±9.2e18 bound keeps the cast inside qint64 and rejects
        // NaN and infinity.
        const double d = std::nearbyint(v.toDouble());
        ok = std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18;
        result = ok ? static_cast<qint64>(d) : 0;
    } else if (isCurrency(v)) {
        result = v.value<Currency>().rounded(0).raw() / Currency::Scale;
    } else if (v.typeId() == QMetaType::Bool) {
        result = v.toBool() ? 1 : 0;
    } else if (isText(v)) {
        // Only surrounding whitespace and no-break spaces (U+00A0, U+202F) are removed, so "1 234"
        // written with a no-break space gives 1234 but with a plain space it fails.
        QString t = v.toString().trimmed();
        t.remove(QChar(0x00A0));
        t.remove(QChar(0x202F));
        result = t.toLongLong(&ok);
    } else {
        ok = false;
    }
    if (!ok)
        invalid(v, QStringLiteral("entière"), fieldName);
    // The range check comes after conversion: "3000000000" converts as a qint64 but exceeds int
    // for an Integer field and raises the out-of-bounds error.
    if (result < low || result > high)
        throw Error(QStringLiteral("%1 est hors des limites du champ '%2'").arg(result).arg(fieldName));
    return result;
}

double toFloat(const QVariant &v, const QString &fieldName)
{
    if (isIntegral(v) || isFloating(v))
        return v.toDouble();
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    // Text goes through parseFloat, so both ',' and '.' work as decimal point.
    if (isText(v))
        if (auto d = parseFloat(v.toString()))
            return *d;
    invalid(v, QStringLiteral("numérique"), fieldName);
}

Currency toCurrency(const QVariant &v, const QString &fieldName)
{
    if (isCurrency(v))
        return v.value<Currency>();
    // Integers go through Currency::fromUnits and doubles through fromDouble; a bool is not
    // accepted and raises.
    if (isIntegral(v))
        return Currency::fromUnits(v.toLongLong());
    if (isFloating(v))
        return Currency::fromDouble(v.toDouble());
    if (isText(v))
        if (auto c = Currency::tryParse(v.toString()))
            return *c;
    invalid(v, QStringLiteral("monétaire"), fieldName);
}

QDateTime toDateTime(const QVariant &v, const QString &fieldName)
{
    QDateTime result;
    // A date becomes midnight of that day and a time is put on ZeroDate; any other type leaves the
    // result invalid and raises.
    if (v.typeId() == QMetaType::QDateTime)
        result = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        result = QDateTime(v.toDate(), QTime(0, 0));
    else if (v.typeId() == QMetaType::QTime)
        result = QDateTime(ZeroDate, v.toTime());
    else if (isText(v))
        result = parseDateTime(v.toString());
    if (!result.isValid())
        invalid(v, QStringLiteral("de date"), fieldName);
    return result;
}

QTime toTime(const QVariant &v, const QString &fieldName)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (isText(v)) {
        // Text is tried against these formats in order; when none fits, and for non-text values,
        // the time comes from toDateTime, so a date-time text gives its time and a QDate gives
        // 00:00.
        for (const char *format : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
            const QTime t = QTime::fromString(v.toString().trimmed(), QLatin1String(format));
            if (t.isValid())
                return t;
        }
    }
    return toDateTime(v, fieldName).time();
}

bool toBoolean(const QVariant &v, const QString &fieldName)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Any non-zero number is true, so 0.5 gives true.
    if (isIntegral(v) || isFloating(v))
        return v.toDouble() != 0;
    if (isText(v))
        if (auto b = parseBoolean(v.toString()))
            return *b;
    invalid(v, QStringLiteral("booléenne"), fieldName);
}

// Whitespace-only text counts as empty; coerce turns it into null for non-text types.
bool isEmptyText(const QVariant &v)
{
    return isText(v) && v.toString().trimmed().isEmpty();
}

} // namespace

std::optional<double> parseFloat(const QString &text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<bool> parseBoolean(const QString &text)
{
    // The trimmed, lower-cased text must equal one of the fixed words or letters below; anything
    // else gives nullopt.
    const QString t = text.trimmed().toLower();
    for (const char *yes : {"true", "vrai", "oui", "1", "t", "o", "y", "yes"})
        if (t == QLatin1String(yes))
            return true;
    for (const char *no : {"false", "faux", "non", "0", "f", "n", "no"})
        if (t == QLatin1String(no))
            return false;
    return std::nullopt;
}

bool isValidLocal(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return false;
    // the days whose local offset is the same at both ends have every time of day; the others are asked whole
    thread_local QHash<qint64, bool> plainDays;
    const qint64 day = date.toJulianDay();
    auto known = plainDays.constFind(day);
    if (known == plainDays.constEnd()) {
        const QDateTime start(date, QTime(0, 0)), end(date.addDays(1), QTime(0, 0));
        // A day counts as plain only if both midnights exist, share one UTC offset and lie exactly
        // 86400 s apart; a day with a change to summer time fails, and each time on it is then
        // checked by building the QDateTime.
        known = plainDays.insert(day, start.isValid() && end.isValid() &&
                                          start.offsetFromUtc() == end.offsetFromUtc() &&
                                          start.secsTo(end) == 86400);
    }
    return *known || QDateTime(date, time).isValid();
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    static const char *const withTime[] = {"dd/MM/yyyy HH:mm:ss", "d/M/yyyy H:mm:ss",        "dd/MM/yyyy HH:mm",
                                           "d/M/yyyy H:mm",       "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                           "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"};
    // Formats with a time come before date-only ones, so a date-time text keeps its time; the d/M
    // forms accept single digits, as in "5/3/2018 9:05:00".
    for (const char *format : withTime) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    for (const char *format : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

QVariant coerce(FieldType type, int size, const QVariant &value, const QString &fieldName)
{
    // Null or invalid input stays null for every type; blank text is null except for String and
    // Memo, which keep it.
    if (value.isNull() || !value.isValid())
        return {};
    if (type != FieldType::String && type != FieldType::Memo && isEmptyText(value))
        return {};
    switch (type) {
    case FieldType::Integer:
        return static_cast<int>(
            toInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), fieldName));
    case FieldType::LargeInt:
        return toInteger(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), fieldName);
    case FieldType::String: {
        const QString t = textOf(value);
        // A positive size cuts the text: size 5 turns "abcdefgh" into "abcde"; size 0 or less
        // keeps it whole.
        return size > 0 ? t.left(size) : t;
    }
    case FieldType::Memo:
        return textOf(value);
    case FieldType::Float:
        return toFloat(value, fieldName);
    case FieldType::Currency:
        return QVariant::fromValue(toCurrency(value, fieldName));
    case FieldType::Date:
        return toDateTime(value, fieldName).date();
    case FieldType::DateTime:
        return toDateTime(value, fieldName);
    case FieldType::Time:
        return toTime(value, fieldName);
    case FieldType::Boolean:
        return toBoolean(value, fieldName);
    case FieldType::Blob:
    case FieldType::Graphic:
        // A byte array is kept as is; any other value is stored as the UTF-8 bytes of its textOf
        // text.
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : textOf(value).toUtf8();
    }
    return {};
}

namespace
{
// The value a variant holds, read in place (its type checked by the caller).
template <typename T> const T &held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}
} // namespace

// Mirrors coerce type by type, including the size limit for String and the validity of dates and
// times.
bool isStorageForm(FieldType type, int size, const QVariant &value)
{
    switch (type) {
    case FieldType::Integer:
        return value.typeId() == QMetaType::Int;
    case FieldType::LargeInt:
        return value.typeId() == QMetaType::LongLong;
    case FieldType::String:
        return value.typeId() == QMetaType::QString && (size <= 0 || held<QString>(value).size() <= size);
    case FieldType::Memo:
        return value.typeId() == QMetaType::QString;
    case FieldType::Float:
        return value.typeId() == QMetaType::Double;
    case FieldType::Currency:
        return isCurrency(value);
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate && held<QDate>(value).isValid();
    case FieldType::DateTime:
        return value.typeId() == QMetaType::QDateTime && held<QDateTime>(value).isValid();
    case FieldType::Time:
        return value.typeId() == QMetaType::QTime && held<QTime>(value).isValid();
    case FieldType::Boolean:
        return value.typeId() == QMetaType::Bool;
    case FieldType::Blob:
    case FieldType::Graphic:
        return value.typeId() == QMetaType::QByteArray;
    }
    return false;
}

QString textOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isCurrency(value))
        return value.value<Currency>().toPlainString(QLocale().decimalPoint().at(0));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // At most 15 significant digits in 'g' form, so 0.1 + 0.2 prints as "0,3" under a French
        // locale instead of showing the binary error.
        return plainLocale().toString(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace platform::fieldvalue

namespace platform::fieldvalue
{
namespace
{

template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int compare(FieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    // Null or invalid sorts before any value, and two nulls are equal.
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        // Both integer types compare as qint64.
        return threeWay(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return threeWay(a.toDouble(), b.toDouble());
    case FieldType::Currency:
        return threeWay(a.value<Currency>(), b.value<Currency>());
    case FieldType::Date:
        return threeWay(a.toDate(), b.toDate());
    case FieldType::DateTime:
        return threeWay(a.toDateTime(), b.toDateTime());
    case FieldType::Time:
        return threeWay(a.toTime(), b.toTime());
    case FieldType::Boolean:
        return threeWay(a.toBool(), b.toBool());
    case FieldType::String:
    case FieldType::Memo:
        return QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case FieldType::Blob:
    case FieldType::Graphic:
        return threeWay(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

} // namespace platform::fieldvalue
