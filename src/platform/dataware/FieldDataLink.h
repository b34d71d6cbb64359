#pragma once

#include "platform/recordset/RecordSet.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace platform
{

// Binds one control to one field of a record set: tells the control when the value it shows must be read
// again (another record, a changed value, a new state) and puts the record set into edit mode before the
// control writes. A control owns one link.
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit FieldDataLink(QObject *parent = nullptr);

    void setDataSource(RecordSet *set);
    RecordSet *dataSource() const { return set_; }
    void setDataField(const QString &name);
    const QString &dataField() const { return fieldName_; }

    // The bound field; null when unbound, closed or the record set has no such field.
    Field *field() const;
    bool active() const;    // bound to an open record set on a field that exists
    bool hasRecord() const; // active and on a record
    bool canModify() const; // active, and neither the field nor the control is read-only
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    // Puts the record set into edit mode (appends on an empty set); false when refused or aborted.
    bool edit();
    // Writes through fn while the link ignores the notifications that the write itself causes.
    void write(const std::function<void(Field &)> &fn);

signals:
    void dataChanged(); // the control must show the field's value again
    void stateChanged();

private:
    void connectSet();
    void changed();
    void fieldChanged(int row, int fieldIndex);
    void rowChanged(int row);

    QPointer<RecordSet> set_;
    QString fieldName_;
    bool readOnly_ = false;
    bool writing_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform
