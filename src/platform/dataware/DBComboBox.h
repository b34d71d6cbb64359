#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QComboBox>

namespace platform
{

// A combo box bound to a text field of the current record: free text with suggestions, or (fixed list)
// one of its items only. Choosing or typing puts the record into edit mode and writes the text.
class DBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set) { link_.setDataSource(set); }
    void setDataField(const QString &name) { link_.setDataField(name); }
    void setFixedList(bool fixed);
    bool isFixedList() const { return !isEditable(); }
    void setReadOnly(bool readOnly);
    FieldDataLink &dataLink() { return link_; }

private:
    void load();
    void write(const QString &text);

    FieldDataLink link_;
    bool loading_ = false;
};

} // namespace platform
