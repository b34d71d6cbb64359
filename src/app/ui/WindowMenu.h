#pragma once

class QMdiArea;
class QMenu;

// The list of the open windows at the end of the main window's "Fenêtre" menu: one item per child window of the
// area, numbered, its caption as text, the active one ticked; choosing an item brings that window to the front.
// The list is made anew each time the menu opens.
void AttachWindowList(QMenu *menu, QMdiArea *area);
