/*
 * Keeps one MDI area in a guarded static pointer and shows, finds, raises and places working
 * windows, either as sub-windows of that area or as top-level windows when no area is registered
 * or it has been destroyed. Each function works on a child's frame, found through childFrame, so
 * callers pass the working widget itself in both cases. showChild sizes a new sub-window, can
 * attach a KeepCentred filter to the area's viewport, and then keeps the frame inside the viewport
 * through placeChild.
 */
#include "platform/desktop/ui/ChildWindows.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
QPointer<QMdiArea> &area()
{
    // A QPointer, so an area destroyed before the program ends reads as no area rather than as a
    // dangling pointer.
    static QPointer<QMdiArea> current;
    return current;
}

void centre(QWidget *frame, const QSize &within)
{
    // A frame larger than the space goes to the left or top edge instead of a negative position; a
    // 300-wide frame in a 1000-wide viewport goes to x 350.
    frame->move(qMax(0, (within.width() - frame->width()) / 2), qMax(0, (within.height() - frame->height()) / 2));
}

// Keeps a centred child in the middle of the area while the area takes its size (a main window shown maximised
// gets its final size after its children opened), until the user moves the child.
class KeepCentred : public QObject
{
public:
    // Parented to the sub-window, so the filter is deleted together with it.
    KeepCentred(QMdiSubWindow *sub, QWidget *viewport) : QObject(sub), sub_(sub), viewport_(viewport)
    {
        centre(sub_, viewport_->size());
        placed_ = sub_->pos();
        viewport_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == viewport_ && event->type() == QEvent::Resize) {
            // Any position other than the one last set means the frame was moved by something
            // else; the filter then detaches for good and never re-centres it.
            if (sub_->pos() != placed_) { // moved by the user: leave it there
                viewport_->removeEventFilter(this);
                return false;
            }
            centre(sub_, viewport_->size());
            placed_ = sub_->pos();
        }
        return false;
    }

private:
    QMdiSubWindow *sub_;
    QPointer<QWidget> viewport_;
    QPoint placed_;
};
} // namespace

void setChildArea(QMdiArea *a) { area() = a; }
QMdiArea *childArea() { return area(); }

QWidget *showChild(QWidget *w, ChildPlacement placement)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (!area()) {
        w->show();
        return w;
    }
    // Clearing Qt::Window keeps the widget an ordinary child inside its new sub-window instead of
    // a separate top-level window.
    QMdiSubWindow *sub = area()->addSubWindow(w, w->windowFlags() & ~Qt::Window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    if (placement == ChildPlacement::Centred)
        new KeepCentred(sub, area()->viewport());
    sub->show();
    if (!sub->isMaximized()) // within the main window: no scroll bars in the area
        placeChild(w, sub->geometry());
    w->setFocus();
    return w;
}

QWidget *childFrame(QWidget *w)
{
    if (!w)
        return nullptr;
    // Walks up through every parent, so a widget nested deep inside a sub-window still finds its
    // frame; with no sub-window above it, the widget is its own frame.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p))
            return sub;
    return w;
}

QList<QWidget *> openChildren()
{
    QList<QWidget *> children;
    if (area()) {
        for (QMdiSubWindow *sub : area()->subWindowList())
            if (sub->widget() && !sub->isHidden() && !sub->widget()->isHidden()) // a closed one may linger
                children << sub->widget();
        return children;
    }
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!top->isHidden() && top->isWindow())
            children << top;
    return children;
}

void bringForward(QWidget *w)
{
    QWidget *frame = childFrame(w);
    if (!frame)
        return;
    if (frame->isMinimized())
        frame->showNormal();
    frame->show();
    frame->raise();
    // Inside an area the sub-window is activated through the area; a stand-alone frame asks the
    // window system to activate it instead.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        frame->activateWindow();
    w->setFocus();
}

void placeChild(QWidget *w, const QRect &geometry)
{
    QWidget *frame = childFrame(w);
    if (!frame || !geometry.isValid())
        return;
    QRect place = geometry;
    auto *sub = qobject_cast<QMdiSubWindow *>(frame);
    if (sub && sub->mdiArea()) {
        const QSize room = sub->mdiArea()->viewport()->size();
        // The size is bounded first so that the position bounds below use the final width: a
        // 1200×500 frame in a 1000×800 viewport becomes 1000×500, and a left of 300 then becomes
        // 0.
        place.setSize(place.size().boundedTo(room).expandedTo(frame->minimumSize()));
        place.moveLeft(qBound(0, place.left(), qMax(0, room.width() - place.width())));
        place.moveTop(qBound(0, place.top(), qMax(0, room.height() - place.height())));
    }
    frame->setGeometry(place);
}

} // namespace platform
