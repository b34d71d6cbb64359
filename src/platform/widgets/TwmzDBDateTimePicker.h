#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QDateTimeEdit>

// A date picker bound to a date field of the current record. A null field, or the zero date (30/12/1899), shows
// a blank; choosing a date writes it into the field, which the picker puts into edit mode.
class TwmzDBDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit TwmzDBDateTimePicker(QWidget *parent = nullptr);

    void setDataSource(platform::RecordSet *set) { link_.setDataSource(set); }
    platform::RecordSet *DataSource() const { return link_.dataSource(); }
    void setDataField(const QString &name) { link_.setDataField(name); }
    QString DataField() const { return link_.dataField(); }
    void setReadOnly(bool readOnly);
    bool ReadOnly() const { return link_.readOnly(); }
    void setShowWeekNumbers(bool show);
    bool ShowWeekNumbers() const { return showWeekNumbers_; }
    platform::Field *Field() const { return link_.field(); }

    bool isBlank() const { return dateTime() == zeroDate(); }
    static QDateTime zeroDate();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void userChanged(const QDateTime &value);
    bool writeBack();
    void showCurrentMonth();

    platform::FieldDataLink link_;
    bool loading_ = false;
    bool showWeekNumbers_ = false;
};
