#pragma once

#include "platform/money/Currency.h"
#include "platform/recordset/FieldType.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace platform
{

// The values of one record, as a record set keeps them: one 8-byte cell per field holding the value in its own type
// (an integer, a date's day number, a currency's ten-thousandths...), every text of the record in one buffer, and only
// what has no fixed size (binary objects, a date-time of another time zone, a value of another type that a handler
// put in a calculated field) kept aside as it came. A record costs a few allocations instead of a QVariant and an
// allocation per value, and loading one converts nothing that is not read.
//
// value() gives back exactly what set() received (the storage form of FieldValue.h): a null cell reads as a null
// QVariant, a text as a QString (null or empty as it was), a local date-time as QDateTime(date, time).
class RowValues
{
public:
    RowValues() = default;
    // A record of these field types, every value null. The types must outlive the values.
    explicit RowValues(const std::vector<FieldType> *types);
    RowValues(const RowValues &other);
    RowValues &operator=(const RowValues &other);
    RowValues(RowValues &&) noexcept = default;
    RowValues &operator=(RowValues &&) noexcept = default;
    ~RowValues();

    int size() const { return types_ ? int(types_->size()) : 0; }
    bool isNull(int index) const;
    QVariant value(int index) const;
    // Whether the value is a text (a QString, null or not), and that text without copying it (empty for any other
    // value).
    bool holdsText(int index) const;
    QStringView text(int index) const;

    void set(int index, const QVariant &value);
    void setNull(int index);
    // Typed stores, for loads: the caller gives the field's own type of value (a String or Memo for setText...).
    void setInteger(int index, int value);
    void setLargeInt(int index, qint64 value);
    void setFloat(int index, double value);
    void setCurrency(int index, const Currency &value);
    void setBoolean(int index, bool value);
    void setDate(int index, const QDate &value);
    void setLocalDateTime(int index, const QDate &date, const QTime &time); // QDateTime(date, time) local
    void setTime(int index, const QTime &value);
    void setText(int index, QStringView value);

    QVector<QVariant> toVariants() const;
    void assign(const QVector<QVariant> &values);

private:
    enum State : quint8 { Null, Inline, Text, NullText, Boxed };
    State state(int index) const;
    void setState(int index, State s);
    quint64 &cell(int index) { return block_[std::size_t(index)]; }
    quint64 cell(int index) const { return block_[std::size_t(index)]; }
    void box(int index, const QVariant &value);
    void putText(int index, QStringView value);
    void compactText();
    void allocate();

    const std::vector<FieldType> *types_ = nullptr;
    std::unique_ptr<quint64[]> block_; // the cells, then the states (one byte a field)
    QString text_;
    qsizetype deadText_ = 0; // characters of replaced texts still in text_
    std::unique_ptr<std::vector<QVariant>> boxed_;
};

} // namespace platform
