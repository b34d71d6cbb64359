#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QPlainTextEdit>

namespace platform
{

// A multi-line text bound to a memo or text field of the current record; typing writes it.
class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set) { link_.setDataSource(set); }
    void setDataField(const QString &name) { link_.setDataField(name); }
    void setReadOnly(bool readOnly);
    FieldDataLink &dataLink() { return link_; }

private:
    void load();
    void typed();

    FieldDataLink link_;
    bool loading_ = false;
};

} // namespace platform
