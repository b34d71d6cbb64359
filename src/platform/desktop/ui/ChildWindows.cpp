#include "platform/desktop/ui/ChildWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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
    if (placement == ChildPlacement::Centred)
        centre(sub, area()->viewport()->size());
    sub->show();
    w->setFocus();
    return w;
}

} // namespace platform
