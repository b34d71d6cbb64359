#pragma once

#include "platform/money/Currency.h"
#include "platform/recordset/FieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform
{

class RecordSet;

// One field of a record set. Reads give the value of the current record (while editing: the value being
// edited); writes need the Edit or Insert state ("Le jeu de données n'est pas en mode édition").
// Conversions follow FieldValue.h; a null value reads as 0, "", false or an invalid date.
class Field
{
public:
    Field(RecordSet &set, int index, const QString &name, FieldType type, int size, bool calculated);

    const QString &name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    int index() const { return index_; }
    bool isCalculated() const { return calculated_; }
    RecordSet &recordSet() const { return set_; }

    bool isNull() const;
    QVariant value() const; // storage form, null when empty
    QString asString() const;
    int asInteger() const;
    qint64 asInt64() const;
    double asFloat() const;
    Currency asCurrency() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    void setValue(const QVariant &value); // converted to the field's type
    void setAsString(const QString &value);
    void setAsInteger(int value);
    void setAsInt64(qint64 value);
    void setAsFloat(double value);
    void setAsCurrency(const Currency &value);
    void setAsDate(const QDate &value);
    void setAsDateTime(const QDateTime &value);
    void setAsTime(const QTime &value);
    void setAsBoolean(bool value);
    void setAsBytes(const QByteArray &value);
    void clear();

    // The value's text for display: displayFormat applied to numbers ("#.00", "#", "0.00"), to dates
    // (Qt date format such as "dd/MM/yyyy") and to booleans ("Oui;Non"); memo text; "" for null.
    QString displayText() const;
    QString displayTextOf(const QVariant &storedValue) const;

    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString &label) { displayLabel_ = label; }
    const QString &displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString &format) { displayFormat_ = format; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isRequired() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }

    // The value converted to this field's storage form (raises platform::Error naming the field).
    QVariant converted(const QVariant &value) const;

private:
    QVariant as(FieldType type) const;

    RecordSet &set_;
    int index_;
    QString name_;
    FieldType type_;
    int size_;
    bool calculated_;
    QString displayLabel_;
    QString displayFormat_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    Qt::Alignment alignment_;
};

} // namespace platform
