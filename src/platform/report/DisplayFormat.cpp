/*
 * Turns report values into printed text. formatValue tests the type in order: null, Currency,
 * integer types, then floats, dates, date-times, times and booleans. Each goes to a helper, and
 * anything else prints through QVariant::toString. An empty format selects each type's default.
 */
#include "platform/report/DisplayFormat.h"

#include "platform/money/Currency.h"
#include "platform/money/NumberFormat.h"
#include "platform/recordset/FieldType.h"

#include <QDateTime>

namespace platform::report
{

namespace
{


QString formatDate(const QDate &date, const QString &format, const QLocale &locale)
{
    if (!date.isValid() || date == ZeroDate)
        return {};
    return locale.toString(date, format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
}

QString formatDateTime(const QDateTime &dateTime, const QString &format, const QLocale &locale)
{
    // A date-time counts as empty only when it is ZeroDate at exactly midnight; ZeroDate with any
    // other time still prints.
    if (!dateTime.isValid() || (dateTime.date() == ZeroDate && dateTime.time() == QTime(0, 0)))
        return {};
    return locale.toString(dateTime, format.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm") : format);
}

QString formatBoolean(bool value, const QString &format)
{
    const QStringList words = format.split(QLatin1Char(';'));
    // The format is used only when it has exactly one ';'. So "vrai;faux" gives "vrai" for true,
    // while "oui" or "a;b;c" fall back to Oui/Non.
    if (words.size() == 2)
        return value ? words.at(0) : words.at(1);
    return value ? QStringLiteral("Oui") : QStringLiteral("Non");
}

QString formatFloat(double value, const QString &format, const QLocale &locale)
{
    if (format.isEmpty()) {
        // Without a format, grouping is turned off and the shortest round-tripping digits are
        // used: 1234.5 prints as 1234,5 in the French print locale.
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', QLocale::FloatingPointShortest);
    }
    return formatMasked(format, value, locale);
}

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

QLocale printLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}

QString formatValue(const QVariant &value, const QString &format, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Only a QVariant holding a Currency itself takes this branch; a number that merely converts
    // to Currency is formatted as a number.
    if (value.canConvert<Currency>() && value.metaType() == QMetaType::fromType<Currency>()) {
        const auto amount = value.value<Currency>();
        return format.isEmpty() ? amount.toPlainString(locale.decimalPoint().at(0)) : amount.format(format, locale);
    }
    if (isInteger(value))
        return format.isEmpty() ? QString::number(value.toLongLong()) : formatMasked(format, value.toDouble(), locale);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatFloat(value.toDouble(), format, locale);
    case QMetaType::QDate:
        return formatDate(value.toDate(), format, locale);
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime(), format, locale);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), format.isEmpty() ? QStringLiteral("hh:mm") : format);
    case QMetaType::Bool:
        return formatBoolean(value.toBool(), format);
    default:
        return value.toString();
    }
}

} // namespace platform::report
