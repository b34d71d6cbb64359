#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace platform
{

// One column of a data grid: the field it shows and how.
struct DataColumn {
    DataColumn() = default;
    DataColumn(const QString &field, const QString &caption = QString(), int pixels = -1)
        : fieldName(field), title(caption), width(pixels)
    {
    }

    QString fieldName;
    QString title;           // empty: the field's display label
    int width = -1;          // pixels; -1: as wide as title and content need
    Qt::Alignment alignment; // empty: the field's own (numbers to the right)
    bool readOnly = false;
    QStringList pickList; // when set, the cell is edited with a drop-down list of these texts
    QColor color;         // tint of the cells; invalid: the grid's own colour
    bool visible = true;
};

} // namespace platform
