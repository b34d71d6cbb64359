/*
 * Stores one record's field values compactly. A single zeroed block holds one 64-bit cell per
 * field, followed by one state byte per field. Texts sit end to end in one QString, addressed by
 * offset and length, and values that fit no cell go into a QVariant vector created on first need.
 * Every typed setter first calls setNull to retire the old content, then writes the cell, then
 * sets the state. value() dispatches on the state, then on the borrowed field type.
 */
#include "platform/recordset/RowValues.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{

// A day has 86,400,000 ms, which is below 2^27 = 134,217,728, so the time fits in the low 27 bits
// and the Julian day takes the bits above.
constexpr int TimeBits = 27; // milliseconds of a day: below 2^27

quint64 packDateTime(const QDate &date, const QTime &time)
{
    return (quint64(date.toJulianDay()) << TimeBits) | quint64(time.msecsSinceStartOfDay());
}

QDate packedDate(quint64 cell)
{
    return QDate::fromJulianDay(qint64(cell) >> TimeBits);
}

QTime packedTime(quint64 cell)
{
    return QTime::fromMSecsSinceStartOfDay(int(cell & ((quint64(1) << TimeBits) - 1)));
}

quint64 bitsOf(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleOf(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

RowValues::RowValues(const std::vector<FieldType> *types) : types_(types)
{
    allocate();
}

RowValues::~RowValues() = default;

void RowValues::allocate()
{
    const std::size_t n = std::size_t(size());
    // make_unique value-initialises the array, so every cell is 0 and every state byte is Null.
    // The states need n bytes rounded up to whole words: 10 fields take 10 cells plus 2 words, 12
    // words with 16 state bytes. With no fields no block exists.
    block_ = n ? std::make_unique<quint64[]>(n + (n + 7) / 8) : nullptr;
}

RowValues::RowValues(const RowValues &other)
    : types_(other.types_), text_(other.text_), deadText_(other.deadText_),
      boxed_(other.boxed_ ? std::make_unique<std::vector<QVariant>>(*other.boxed_) : nullptr)
{
    const std::size_t n = std::size_t(size());
    if (n) {
        const std::size_t words = n + (n + 7) / 8;
        block_ = std::make_unique<quint64[]>(words);
        std::copy(other.block_.get(), other.block_.get() + words, block_.get());
    }
}

RowValues &RowValues::operator=(const RowValues &other)
{
    if (this != &other) {
        RowValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowValues::State RowValues::state(int index) const
{
    // State bytes start right after the size() cells, and the index is not range-checked here.
    return State(reinterpret_cast<const quint8 *>(block_.get() + size())[index]);
}

void RowValues::setState(int index, State s)
{
    reinterpret_cast<quint8 *>(block_.get() + size())[index] = quint8(s);
}

bool RowValues::isNull(int index) const
{
    if (index < 0 || index >= size())
        return true;
    const State s = state(index);
    // A boxed QVariant that is itself null also reads as null, so isNull agrees with value().
    return s == Null || (s == Boxed && (*boxed_)[std::size_t(cell(index))].isNull());
}

QVariant RowValues::value(int index) const
{
    if (index < 0 || index >= size())
        return {};
    const quint64 c = cell(index);
    switch (state(index)) {
    case Null:
        return {};
    case Boxed:
        return (*boxed_)[std::size_t(c)];
    case NullText:
        return QString();
    case Text: {
        // A text cell holds the offset into text_ in its high 32 bits and the length in its low
        // 32, so offset 40 and length 5 give (40 << 32) | 5.
        const qsizetype length = qsizetype(c & 0xFFFFFFFFu);
        // A zero length yields an empty, non-null QString, while NullText yields a null one, so
        // the text reads back as set() received it.
        return length ? QString(text_.constData() + (c >> 32), length) : QStringLiteral(""); // empty, not null
    }
    case Inline:
        break;
    }
    switch ((*types_)[std::size_t(index)]) {
    case FieldType::Integer:
        // Integers are stored zero-extended from 32 bits, and the casts restore the sign: -1 is
        // stored as 0xFFFFFFFF and read back as -1.
        return int(qint32(quint32(c)));
    case FieldType::LargeInt:
        return qlonglong(c);
    case FieldType::Float:
        return doubleOf(c);
    case FieldType::Currency:
        return QVariant::fromValue(Currency::fromRaw(qint64(c)));
    case FieldType::Boolean:
        return c != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(qint64(c));
    case FieldType::DateTime:
        return QDateTime(packedDate(c), packedTime(c));
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(int(c));
    default:
        return {};
    }
}

bool RowValues::holdsText(int index) const
{
    return index >= 0 && index < size() && (state(index) == Text || state(index) == NullText);
}

QStringView RowValues::text(int index) const
{
    if (index < 0 || index >= size() || state(index) != Text)
        return {};
    const quint64 c = cell(index);
    return QStringView(text_.constData() + (c >> 32), qsizetype(c & 0xFFFFFFFFu));
}

void RowValues::setNull(int index)
{
    // The replaced text stays in text_; only its length is added to deadText_, which putText
    // weighs for compaction.
    if (state(index) == Text)
        deadText_ += qsizetype(cell(index) & 0xFFFFFFFFu);
    setState(index, Null);
}

void RowValues::box(int index, const QVariant &value)
{
    // A field that is already boxed overwrites its own slot instead of appending, so repeated sets
    // do not grow boxed_.
    if (state(index) == Boxed) {
        (*boxed_)[std::size_t(cell(index))] = value;
        return;
    }
    setNull(index);
    if (!boxed_)
        boxed_ = std::make_unique<std::vector<QVariant>>();
    cell(index) = boxed_->size();
    boxed_->push_back(value);
    setState(index, Boxed);
}

void RowValues::set(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        setNull(index);
        return;
    }
    const int id = value.typeId();
    // A value goes inline or into text only when its type matches the field's exactly. Anything
    // else, such as a QString in an Integer field or any Blob, falls through to box() and comes
    // back unchanged.
    switch ((*types_)[std::size_t(index)]) {
    case FieldType::Integer:
        if (id == QMetaType::Int)
            return setInteger(index, value.toInt());
        break;
    case FieldType::LargeInt:
        if (id == QMetaType::LongLong)
            return setLargeInt(index, value.toLongLong());
        break;
    case FieldType::Float:
        if (id == QMetaType::Double)
            return setFloat(index, value.toDouble());
        break;
    case FieldType::Currency:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return setCurrency(index, value.value<Currency>());
        break;
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return setBoolean(index, value.toBool());
        break;
    case FieldType::Date:
        if (id == QMetaType::QDate && value.toDate().isValid())
            return setDate(index, value.toDate());
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            // Only valid local date-times are packed, since the cell keeps no time zone; other
            // date-times are boxed as they came.
            if (dt.isValid() && dt.timeSpec() == Qt::LocalTime)
                return setLocalDateTime(index, dt.date(), dt.time());
        }
        break;
    case FieldType::Time:
        if (id == QMetaType::QTime && value.toTime().isValid())
            return setTime(index, value.toTime());
        break;
    case FieldType::String:
    case FieldType::Memo:
        if (id == QMetaType::QString) {
            const QString text = value.toString();
            if (text.isNull()) {
                setNull(index);
                setState(index, NullText);
                return;
            }
            return setText(index, text);
        }
        break;
    case FieldType::Blob:
    case FieldType::Graphic:
        break;
    }
    box(index, value);
}

void RowValues::setInteger(int index, int value)
{
    setNull(index);
    cell(index) = quint32(value);
    setState(index, Inline);
}

void RowValues::setLargeInt(int index, qint64 value)
{
    setNull(index);
    cell(index) = quint64(value);
    setState(index, Inline);
}

void RowValues::setFloat(int index, double value)
{
    setNull(index);
    cell(index) = bitsOf(value);
    setState(index, Inline);
}

void RowValues::setCurrency(int index, const Currency &value)
{
    setNull(index);
    cell(index) = quint64(value.raw());
    setState(index, Inline);
}

void RowValues::setBoolean(int index, bool value)
{
    setNull(index);
    cell(index) = value ? 1 : 0;
    setState(index, Inline);
}

void RowValues::setDate(int index, const QDate &value)
{
    setNull(index);
    cell(index) = quint64(value.toJulianDay());
    setState(index, Inline);
}

void RowValues::setLocalDateTime(int index, const QDate &date, const QTime &time)
{
    setNull(index);
    cell(index) = packDateTime(date, time);
    setState(index, Inline);
}

void RowValues::setTime(int index, const QTime &value)
{
    setNull(index);
    cell(index) = quint64(value.msecsSinceStartOfDay());
    setState(index, Inline);
}

void RowValues::setText(int index, QStringView value)
{
    setNull(index);
    putText(index, value);
}

void RowValues::putText(int index, QStringView value)
{
    // Compaction runs only when more than 1024 characters are dead and they make up over half the
    // buffer. For example, 3000 characters with 1600 dead compact, while 3000 with 1200 dead do
    // not. It runs before the offset is taken because it moves every text.
    if (deadText_ > 1024 && deadText_ > text_.size() / 2)
        compactText();
    // Callers have already set this field to Null, so compaction neither kept its old text nor
    // rewrote this cell.
    cell(index) = (quint64(text_.size()) << 32) | quint64(value.size());
    text_.append(value);
    setState(index, Text);
}

void RowValues::compactText()
{
    QString live;
    live.reserve(text_.size() - deadText_);
    for (int i = 0; i < size(); ++i) {
        if (state(i) != Text)
            continue;
        const QStringView t = text(i);
        cell(i) = (quint64(live.size()) << 32) | quint64(t.size());
        live.append(t);
    }
    text_ = live;
    deadText_ = 0;
}

QVector<QVariant> RowValues::toVariants() const
{
    QVector<QVariant> values(size());
    for (int i = 0; i < size(); ++i)
        values[i] = value(i);
    return values;
}

void RowValues::assign(const QVector<QVariant> &values)
{
    if (!block_)
        return;
    std::fill(block_.get(), block_.get() + size() + (size() + 7) / 8, 0);
    text_.resize(0);
    deadText_ = 0;
    boxed_.reset();
    // values.value(i) returns a null QVariant past the end of the list, so a short list leaves the
    // remaining fields null; extra entries are ignored.
    for (int i = 0; i < size(); ++i)
        set(i, values.value(i));
}

} // namespace platform
