/*
 * Builds a framed panel whose top titleHeight pixels hold a highlighted title widget with a
 * centred label, and reserves that strip through the contents margins so that a layout places
 * content below it. The panel filters mouse events on both the title widget and the label. A press
 * starts repositioning and raises the panel. Each move then either drags the panel by the cursor's
 * travel in parent coordinates or, with Shift, resizes it. A release ends the drag. resizeEvent
 * keeps the strip spanning the inner width of the frame.
 */
#include "platform/widgets/TFloatingPanel.h"

#include <QLabel>
#include <QMouseEvent>

namespace
{
constexpr int titleHeight = 19;
}

TFloatingPanel::TFloatingPanel(QWidget *parent) : QFrame(parent), pTitle(new QWidget(this)), LTitle(new QLabel(pTitle))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    resize(228, 220);
    setContentsMargins(0, titleHeight, 0, 0);

    pTitle->setObjectName("pTitle");
    QPalette caption = pTitle->palette();
    // The title always takes the Active highlight colours, so it looks like a focused caption even
    // when the window is inactive.
    caption.setColor(QPalette::Window, caption.color(QPalette::Active, QPalette::Highlight));
    caption.setColor(QPalette::WindowText, caption.color(QPalette::Active, QPalette::HighlightedText));
    pTitle->setPalette(caption);
    pTitle->setAutoFillBackground(true);

    LTitle->setObjectName("LTitle");
    LTitle->setAlignment(Qt::AlignCenter);
    LTitle->setText("FloatingPanel");
    LTitle->setGeometry(3, 3, 222, titleHeight - 3);

    for (QObject *grip : {static_cast<QObject *>(pTitle), static_cast<QObject *>(LTitle)})
        grip->installEventFilter(this);
}

QString TFloatingPanel::TitleCaption() const
{
    return LTitle->text();
}

void TFloatingPanel::setTitleCaption(const QString &caption)
{
    LTitle->setText(caption);
}

void TFloatingPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int border = frameWidth();
    pTitle->setGeometry(border, border, width() - 2 * border, titleHeight);
    LTitle->resize(width() - 6, LTitle->height());
}

bool TFloatingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != pTitle && watched != LTitle)
        return QFrame::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        oldPos = cursorInParent(static_cast<QWidget *>(watched), mouse);
        pressTitle(mouse);
        return true;
    case QEvent::MouseMove:
        if (inReposition)
            moveTitle(static_cast<QWidget *>(watched), mouse);
        // Moves are consumed only while repositioning, so plain hovering still reaches the title
        // widgets.
        return inReposition;
    case QEvent::MouseButtonRelease:
        releaseTitle();
        return true;
    default:
        return false;
    }
}

QPoint TFloatingPanel::cursorInParent(QWidget *grip, QMouseEvent *event) const
{
    // Going through the panel into the parent makes the point independent of the panel's own
    // movement, so the difference between two calls is the true cursor travel.
    const QPoint inPanel = grip->mapTo(this, event->position().toPoint());
    return mapToParent(inPanel);
}

void TFloatingPanel::pressTitle(QMouseEvent *)
{
    inReposition = true;
    raise();
    pTitle->setCursor(Qt::DragMoveCursor);
}

// Without Shift the panel follows the cursor; with Shift its lower right corner does.
void TFloatingPanel::moveTitle(QWidget *grip, QMouseEvent *event)
{
    const QPoint cursor = cursorInParent(grip, event);
    if (event->modifiers() & Qt::ShiftModifier) {
        pTitle->setCursor(Qt::SizeFDiagCursor);
        const QPoint inside = grip->mapTo(this, event->position().toPoint());
        // The cursor point inside the panel becomes the new width and height, so the lower right
        // corner follows the cursor.
        resize(inside.x(), inside.y());
        return;
    }
    pTitle->setCursor(Qt::SizeAllCursor);
    move(pos() + cursor - oldPos);
    oldPos = cursor;
}

void TFloatingPanel::releaseTitle()
{
    pTitle->unsetCursor();
    inReposition = false;
}
