#pragma once

#include <QList>

class QMdiArea;
class QRect;
class QWidget;

// Working windows open as child windows of the main window's MDI area; they free themselves when closed.
// Without a registered area (tests, tools) a child is shown as a top-level window.
namespace platform {

void setChildArea(QMdiArea *area);
QMdiArea *childArea();

enum class ChildPlacement { Default, Centred };

// Shows w as a child window (adds it to the area, delete-on-close); returns w.
QWidget *showChild(QWidget *w, ChildPlacement placement = ChildPlacement::Default);

// What frames a child window on screen: its sub-window in the area, or the window itself when it stands alone.
QWidget *childFrame(QWidget *w);
// The child windows open now: the windows of the area's sub-windows, or the top-level windows shown.
QList<QWidget *> openChildren();
// Brings an open child to the front and gives it the focus (a minimised one is shown again).
void bringForward(QWidget *w);
// Puts a shown child's frame at `geometry` (in the area's coordinates), kept inside the area: a frame larger
// than the area is made smaller, one beyond its edges is moved back in.
void placeChild(QWidget *w, const QRect &geometry);

} // namespace platform
