#pragma once

#include "platform/dataware/FieldDataLink.h"

#include <QLabel>

namespace platform
{

// A label showing the display text of a field of the current record.
class DBText : public QLabel
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);

    void setDataSource(RecordSet *set) { link_.setDataSource(set); }
    void setDataField(const QString &name) { link_.setDataField(name); }

private:
    void load();

    FieldDataLink link_;
};

} // namespace platform
