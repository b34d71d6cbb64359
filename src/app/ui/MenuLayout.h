#pragma once

#include "session/ui/WindowRegistry.h"

#include <QList>
#include <QString>

// The main window's menu bars as the program shows them: every menu and item in order, the separators, and what
// is shown or enabled before any window claims an item. An item is a path of texts ("Outils/Style/Obsidian"); a
// path with one text is a top-level menu, a path that later paths continue is a submenu. Windows and commands of
// the window registry bring the actions (and may show or enable their items); an item that nothing claims has no
// action.
struct MenuLayoutRow {
    QString path;
    bool visible = true;
    bool enabled = true;
    bool separatorAfter = false;
};

const QList<MenuLayoutRow> &MenuLayout(session::MenuBar bar);
