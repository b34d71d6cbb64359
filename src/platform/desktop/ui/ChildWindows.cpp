#include "platform/desktop/ui/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
QPointer<QMdiArea> &area()
{
    static QPointer<QMdiArea> current;
    return current;
}

void centre(QWidget *frame, const QSize &within)
{
    frame->move(qMax(0, (within.width() - frame->width()) / 2), qMax(0, (within.height() - frame->height()) / 2));
}

// Keeps a centred child in the middle of the area while the area takes its size (a main window shown maximised
// gets its final size after its children opened), until the user moves the child.
class KeepCentred : public QObject
{
public:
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
    QMdiSubWindow *sub = area()->addSubWindow(w, w->windowFlags() & ~Qt::Window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    sub->resize(sub->size().boundedTo(area()->viewport()->size())); // within the main window
    if (placement == ChildPlacement::Centred)
        new KeepCentred(sub, area()->viewport());
    sub->show();
    w->setFocus();
    return w;
}

} // namespace platform
