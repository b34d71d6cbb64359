/*
 * Field reads and writes one column of its RecordSet by column index through the set's fieldValue
 * and setFieldValue, so it keeps no value of its own. Every typed read coerces the stored value
 * with fieldvalue::coerce, and every write except clear goes through converted, so the set
 * receives values already in the field's storage form. displayTextOf turns a stored value into
 * display text from displayFormat and the default QLocale.
 */
#include "platform/recordset/Field.h"

#include "platform/money/NumberFormat.h"
#include "platform/recordset/FieldValue.h"
#include "platform/recordset/RecordSet.h"

#include <QLocale>

namespace platform
{

namespace
{

// Numeric types (Integer, LargeInt, Float, Currency) start right-aligned and all others
// left-aligned, both vertically centred.
Qt::Alignment defaultAlignment(FieldType type)
{
    return isNumeric(type) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

Field::Field(RecordSet &set, int index, const QString &name, FieldType type, int size, bool calculated)
    : set_(set), index_(index), name_(name), type_(type), size_(size), calculated_(calculated),
      alignment_(defaultAlignment(type))
{
}

bool Field::isNull() const
{
    return value().isNull();
}
QVariant Field::value() const
{
    return set_.fieldValue(index_);
}
// Size 0 is passed, so reading never cuts text; a value that does not convert raises
// platform::Error naming the field.
QVariant Field::as(FieldType type) const
{
    return fieldvalue::coerce(type, 0, value(), name_);
}

QString Field::asString() const
{
    return fieldvalue::textOf(value());
}
int Field::asInteger() const
{
    return as(FieldType::Integer).toInt();
}
qint64 Field::asInt64() const
{
    return as(FieldType::LargeInt).toLongLong();
}
double Field::asFloat() const
{
    return as(FieldType::Float).toDouble();
}
Currency Field::asCurrency() const
{
    return as(FieldType::Currency).value<Currency>();
}
QDate Field::asDate() const
{
    return as(FieldType::Date).toDate();
}
QDateTime Field::asDateTime() const
{
    return as(FieldType::DateTime).toDateTime();
}
QTime Field::asTime() const
{
    return as(FieldType::Time).toTime();
}
bool Field::asBoolean() const
{
    return as(FieldType::Boolean).toBool();
}
QByteArray Field::asBytes() const
{
    return as(FieldType::Blob).toByteArray();
}

// Uses the field's own size, so a String field of size 5 given "abcdefgh" stores "abcde".
QVariant Field::converted(const QVariant &value) const
{
    return fieldvalue::coerce(type_, size_, value, name_);
}

void Field::setValue(const QVariant &value)
{
    set_.setFieldValue(index_, converted(value));
}
void Field::setAsString(const QString &value)
{
    setValue(value);
}
void Field::setAsInteger(int value)
{
    setValue(value);
}
void Field::setAsInt64(qint64 value)
{
    setValue(value);
}
void Field::setAsFloat(double value)
{
    setValue(value);
}
void Field::setAsCurrency(const Currency &value)
{
    setValue(QVariant::fromValue(value));
}
void Field::setAsDate(const QDate &value)
{
    // An invalid date, date-time or time is written as null, as is a null byte array in
    // setAsBytes; an empty but non-null byte array is stored as is.
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsDateTime(const QDateTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsTime(const QTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsBoolean(bool value)
{
    setValue(value);
}
void Field::setAsBytes(const QByteArray &value)
{
    setValue(value.isNull() ? QVariant() : QVariant(value));
}
// Writes null directly, without going through converted().
void Field::clear()
{
    set_.setFieldValue(index_, QVariant());
}

QString Field::displayText() const
{
    return displayTextOf(value());
}

QString Field::displayTextOf(const QVariant &stored) const
{
    // A null or invalid value displays as empty text whatever the type.
    if (stored.isNull() || !stored.isValid())
        return {};
    const QLocale locale;
    switch (type_) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
        // Without a display format numbers use textOf; with one, the value goes to formatMasked as
        // a double, Integer and LargeInt included.
        return displayFormat_.isEmpty() ? fieldvalue::textOf(stored)
                                        : formatMasked(displayFormat_, stored.toDouble(), locale);
    case FieldType::Currency:
        // Currency always goes through formatMasked, even when displayFormat is empty.
        return formatMasked(displayFormat_, stored.value<Currency>(), locale);
    case FieldType::Date:
        return displayFormat_.isEmpty() ? fieldvalue::textOf(stored) : locale.toString(stored.toDate(), displayFormat_);
    case FieldType::DateTime:
        return displayFormat_.isEmpty() ? fieldvalue::textOf(stored)
                                        : locale.toString(stored.toDateTime(), displayFormat_);
    case FieldType::Time:
        return displayFormat_.isEmpty() ? fieldvalue::textOf(stored) : locale.toString(stored.toTime(), displayFormat_);
    case FieldType::Boolean: {
        // A boolean format must be exactly two texts split by ';', true first: "Oui;Non" shows Oui
        // or Non, and any other format falls back to textOf's True/False.
        const QStringList texts = displayFormat_.split(QLatin1Char(';'));
        if (texts.size() == 2)
            return stored.toBool() ? texts.at(0) : texts.at(1);
        return fieldvalue::textOf(stored);
    }
    case FieldType::Graphic:
        return QStringLiteral("(Image)");
    case FieldType::Blob:
        return QStringLiteral("(Données)");
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    // String and Memo show their stored text; displayFormat is not used for them.
    return stored.toString();
}

} // namespace platform
