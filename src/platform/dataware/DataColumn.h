#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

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
    // When set, the drop-down list of the cell of a row, made as the cell is edited (the cities of the postal
    // code the row holds at that moment); it takes the place of pickList.
    std::function<QStringList(int row)> pickListOf;
    bool freeText = false; // the drop-down list also takes a text typed in, outside the list
    QColor color;         // tint of the cells; invalid: the grid's own colour
    bool visible = true;
};

} // namespace platform
