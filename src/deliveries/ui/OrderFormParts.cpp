/*
 * Holds the building blocks the order window's pages share: a grid of captions and controls in
 * pairs of columns, a horizontal row helper, edits bound to a column of a record set and named
 * after it, and the current order's number read with care for empty or new rows.
 */
#include "deliveries/ui/OrderFormParts.h"

#include "db/DataFunctions.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/WindowParts.h"
#include "platform/recordset/RecordSet.h"

#include <QHBoxLayout>

namespace orderform {

FieldGrid::FieldGrid(QWidget *parent) : QGridLayout(parent)
{
    setHorizontalSpacing(8);
    setVerticalSpacing(5);
}

// Each pair takes two grid columns, the caption at pair * 2 and the control from pair * 2 + 1
// across span * 2 - 1 columns. Example: pair 0 with span 2 puts the caption in column 0 and the
// control over columns 1 to 3, across the second pair's caption column.
void FieldGrid::add(int row, int pair, const QString &text, QWidget *control, int span)
{
    addWidget(platform::fieldCaption(text), row, pair * 2);
    addWidget(control, row, pair * 2 + 1, 1, span * 2 - 1);
}

void FieldGrid::add(int row, int pair, const QString &text, QLayout *controls, int span)
{
    addWidget(platform::fieldCaption(text), row, pair * 2);
    addLayout(controls, row, pair * 2 + 1, 1, span * 2 - 1);
}

// Only the widget whose position equals stretchOf gets stretch 1. A stretchOf outside the list
// leaves every widget at 0.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, int stretchOf)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(4);
    int i = 0;
    for (QWidget *w : widgets)
        layout->addWidget(w, i++ == stretchOf ? 1 : 0);
    return layout;
}

platform::DBEdit *Edit(const platform::WindowBinder &binder, const QString &fieldName, platform::RecordSet *store,
                       bool readOnly)
{
    auto *e = new platform::DBEdit;
    e->setObjectName(QStringLiteral("db") + fieldName);
    binder.bind(e, store);
    e->setDataField(fieldName);
    if (readOnly)
        e->setReadOnly(true);
    return e;
}

platform::DBEdit *AccountEdit(const platform::WindowBinder &binder, const QString &fieldName,
                              platform::RecordSet *order)
{
    platform::DBEdit *e = Edit(binder, fieldName, order, true);
    platform::WideEnoughFor(e, CompanyCodeOf(QStringLiteral("Clients"), 1)); // "Cli0000000001" whole
    return e;
}

// Returns 0 in three cases: an inactive store, an empty store that is not being edited (no current
// row), or a null S_ID, as on a new row before it is saved.
qint64 OrderId(const platform::RecordSet &order)
{
    if (!order.isActive() || (order.isEmpty() && !order.isEditing()))
        return 0;
    const platform::Field &id = order.field("S_ID");
    return id.isNull() ? 0 : id.asInt64();
}

} // namespace orderform
