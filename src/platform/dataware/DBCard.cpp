/*
 * Shows one record's panel in a card list. The constructor sets up the frame and its grid, and
 * addCaption and addField place labels on it. addField also registers each value label under its
 * upper-case field name and fills it at once. refresh, called directly or through setRow, reads
 * every registered field again for row_ and then runs onRefresh. A click or double click on the
 * card, or on any child through eventFilter, emits clicked or doubleClicked with the row.
 * setCurrent switches the outline that paintEvent draws.
 */
#include "platform/dataware/DBCard.h"

#include "platform/dataware/ElidedLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace platform
{

DBCard::DBCard(RecordSet *set, int row, QWidget *parent)
    : QFrame(parent), set_(set), row_(row), grid_(new QGridLayout(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // Filling the background with the palette's base colour sets each card apart from the list
    // behind it.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    grid_->setContentsMargins(10, 8, 10, 8);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(3);
}

QLabel *DBCard::addCaption(const QString &text, int gridRow, int gridColumn, int rowSpan, int columnSpan)
{
    auto *label = new QLabel(text, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    grid_->addWidget(label, gridRow, gridColumn, rowSpan, columnSpan);
    return label;
}

QLabel *DBCard::addField(const QString &fieldName, int gridRow, int gridColumn, int rowSpan, int columnSpan)
{
    auto *label = new ElidedLabel(this);
    label->setObjectName(fieldName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    grid_->addWidget(label, gridRow, gridColumn, rowSpan, columnSpan);
    // The upper-case key lets fieldLabel and showValue find the label whatever case the caller
    // uses. A second addField with the same name replaces the map entry, and the older label is no
    // longer refreshed.
    fields_.insert(fieldName.toUpper(), label);
    showValue(fieldName.toUpper(), label);
    return label;
}

void DBCard::setRow(int row)
{
    row_ = row;
    refresh();
}

void DBCard::refresh()
{
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        showValue(it.key(), it.value());
    if (onRefresh)
        onRefresh(*this);
}

void DBCard::showValue(const QString &fieldName, ElidedLabel *label) const
{
    // When there is no record set, for example after it is deleted (set_ is a QPointer), or when
    // the field is unknown, the label shows an empty text.
    const Field *f = set_ ? set_->findField(fieldName) : nullptr;
    label->setText(f ? set_->displayTextAt(row_, f->index()) : QString());
}

void DBCard::setCurrent(bool current)
{
    // The card repaints only when its state actually changes.
    if (current == current_)
        return;
    current_ = current;
    update();
}

void DBCard::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!current_)
        return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The rectangle is inset by one pixel so the 2-pixel pen stays inside the card.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void DBCard::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(row_);
}

void DBCard::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(row_);
}

void DBCard::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Labels added by the card builder after construction are caught here, on each show.
    watchChildren();
}

void DBCard::watchChildren()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        child->removeEventFilter(this); // once per child, however often the card shows
        child->installEventFilter(this);
    }
}

bool DBCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress) {
                // A press is reported but still passed on, so the label can start a text
                // selection.
                emit clicked(row_);
            } else {
                emit doubleClicked(row_);
                return true; // opens the record rather than selecting a word
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace platform
