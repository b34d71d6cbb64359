#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QLineEdit>

namespace platform
{

// A line edit bound to a field of the current record. Unfocused it shows the field's display text ("#.00"),
// focused the value to edit; typing puts the record into edit mode and writes the value at once. An edit
// mask (setEditMask, QLineEdit's input mask) makes it a masked edit; a string field limits the length.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set) { link_.setDataSource(set); }
    void setDataField(const QString &name) { link_.setDataField(name); }
    void setReadOnly(bool readOnly);
    void setEditMask(const QString &mask) { setInputMask(mask); }
    // The hint of the box, followed by the whole value: a value longer than the box is read whole there.
    void setHintWithValue(const QString &hint);
    FieldDataLink &dataLink() { return link_; }
    Field *field() const { return link_.field(); }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();
    void typed(const QString &text);
    bool writeBack(bool showErrors);

    FieldDataLink link_;
    bool pending_ = false; // typed text not yet accepted by the field
    QString hint_;         // set: the tooltip shows it and the value
};

// Makes `edit` wide enough to show `sample` whole (an account code "Cli0000000001", a date).
void WideEnoughFor(QLineEdit *edit, const QString &sample);

} // namespace platform
