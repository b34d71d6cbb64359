/*
 * A 32-pixel block whose picture label covers it. The label's mouse events come here through an
 * event filter. A press starts a reposition and records the cursor in the plan's coordinates. Each
 * move then shifts the block sideways by the cursor's change, or, with Shift held, resizes it to
 * the cursor. A release ends the reposition and calls onMouseUp with the label as sender and label
 * coordinates.
 */
#include "platform/widgets/TVisuelEvent.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace
{
constexpr int blockSize = 32;
}

TVisuelEvent::TVisuelEvent(QWidget *plan) : QFrame(plan), iEvent(new QLabel(this))
{
    resize(blockSize, blockSize);
    iEvent->setObjectName("iEvent");
    iEvent->setGeometry(0, 0, blockSize, blockSize);
    // The picture is stretched to the label's 32 by 32, whatever its own size.
    iEvent->setScaledContents(true);
    iEvent->installEventFilter(this);
}

void TVisuelEvent::setPicture(const QPixmap &picture)
{
    iEvent->setPixmap(picture);
}

void TVisuelEvent::setInfo(const QStringList &lines)
{
    iEvent->setToolTip(lines.join('\n'));
}

bool TVisuelEvent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != iEvent)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressImage(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        moveImage(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        releaseImage(static_cast<QMouseEvent *>(event));
        return true;
    default:
        return false;
    }
}

QPoint TVisuelEvent::cursorInPlan(QMouseEvent *event) const
{
    // Plan coordinates stay still while the block moves; label coordinates would shift with each
    // step of the drag.
    return iEvent->mapTo(parentWidget(), event->position().toPoint());
}

void TVisuelEvent::pressImage(QMouseEvent *event)
{
    inReposition = true;
    oldPos = cursorInPlan(event);
    iEvent->setCursor(Qt::DragMoveCursor);
}

void TVisuelEvent::moveImage(QMouseEvent *event)
{
    if (!inReposition)
        return;
    const QPoint cursor = cursorInPlan(event);
    if (event->modifiers() & Qt::ShiftModifier) {
        iEvent->setCursor(Qt::SizeFDiagCursor);
        const QPoint inside = iEvent->mapTo(this, event->position().toPoint());
        // The block takes the cursor's point within it as its size: a cursor at (40, 20) gives 40
        // by 20.
        resize(inside.x(), inside.y());
        return;
    }
    iEvent->setCursor(Qt::SizeAllCursor);
    // Only x changes: blocks slide along the scale, never up or down.
    move(x() + cursor.x() - oldPos.x(), y());
    oldPos = cursor;
}

void TVisuelEvent::releaseImage(QMouseEvent *event)
{
    if (!inReposition)
        return;
    iEvent->unsetCursor();
    inReposition = false;
    if (onMouseUp) {
        const QPoint at = event->position().toPoint();
        onMouseUp(iEvent, event->button(), event->modifiers(), at.x(), at.y());
    }
}
