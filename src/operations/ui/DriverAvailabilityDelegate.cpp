/*
 * Draws a centred check box in each driver's "dispo" cell and toggles that driver's availability
 * on a left-button release or a text key. paint draws the cell background with its text removed,
 * then the indicator, whose on or off state coche reads straight from the record set's "dispo"
 * value for the row. editorEvent consumes presses and double clicks and leaves each actual change
 * to basculer. basculer makes the row current, flips the value and posts it, all inside
 * runDataAction.
 */
#include "operations/ui/DriverAvailabilityDelegate.h"

#include "platform/dataware/DataAction.h"
#include "platform/recordset/RecordSet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace
{
// Gets the style's check-box indicator size from a default button option and centres a rectangle
// of that size in the cell, following the item's layout direction.
QRect caseA(const QStyleOptionViewItem &option, QStyle *style, const QWidget *widget)
{
    QStyleOptionButton box;
    const QRect indicateur = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, indicateur.size(), option.rect);
}
} // namespace

DriverAvailabilityDelegate::DriverAvailabilityDelegate(platform::RecordSet &vue, QObject *parent)
    : QStyledItemDelegate(parent), vue_(vue)
{
}

void DriverAvailabilityDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // Without the text, only the background and selection are drawn, so the cell's value does not
    // show under the box.
    base.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (coche(index.row()) ? QStyle::State_On : QStyle::State_Off);
    box.rect = caseA(option, style, widget);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

bool DriverAvailabilityDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &,
                                             const QModelIndex &index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Consuming the press means the toggle happens once, on the release, and nothing else in
        // the view reacts to the click.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        basculer(index.row());
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tab, Backtab and keys without text, such as arrows or modifiers, pass through to the
        // view for navigation; any other key toggles.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->text().isEmpty())
            return false;
        basculer(index.row());
        return true;
    }
    default:
        return false;
    }
}

bool DriverAvailabilityDelegate::coche(int row) const
{
    const platform::Field *f = vue_.findField(QStringLiteral("dispo"));
    // If the view has no "dispo" field, the box shows as unchecked.
    return f && vue_.valueAt(row, f->index()).toBool();
}

void DriverAvailabilityDelegate::basculer(int row)
{
    platform::runDataAction([&] {
        if (!vue_.setCurrentRow(row))
            return;
        // The current value is read before edit(), and the posted value is its opposite.
        const bool valeur = !vue_.field(QStringLiteral("dispo")).asBoolean();
        vue_.edit();
        vue_.field(QStringLiteral("dispo")).setAsBoolean(valeur);
        vue_.post();
    });
}
