#pragma once

class QMdiArea;
class QWidget;

// Working windows open as child windows of the main window's MDI area; they free themselves when closed.
// Without a registered area (tests, tools) a child is shown as a top-level window.
namespace platform {

void setChildArea(QMdiArea *area);
QMdiArea *childArea();

enum class ChildPlacement { Default, Centred };

// Shows w as a child window (adds it to the area, delete-on-close); returns w.
QWidget *showChild(QWidget *w, ChildPlacement placement = ChildPlacement::Default);

} // namespace platform
