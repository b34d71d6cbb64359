#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The main window's two menu bars: `mmStart` until the login succeeds, `mmAdministrateur` after it.
enum class MenuBar { Start, Administrator };

// The main window's menu bars as the program shows them: every menu and item in order, the separators, whether an
// item is shown and enabled, and the identifier of the window registry's entry that the item opens (with the
// arguments it opens it with). An item is a path of texts ("Outils/Style/Obsidian"); a path with one text is a
// top-level menu, a path that later paths continue is a submenu. An item without an identifier has no action.
struct MenuLayoutRow {
    QString path;
    QString id = {};
    QVariantMap args = {};
    bool visible = true;
    bool enabled = true;
    bool separatorAfter = false;
};

const QList<MenuLayoutRow> &MenuLayout(MenuBar bar);

// The entries of the window registry that no menu item opens: the windows that other windows open (an order, a
// stage, the price help, …).
const QStringList &WindowsWithoutMenu();

// An item of a menu bar.
struct MenuItemPlace {
    MenuBar bar;
    MenuLayoutRow row;
};

// The items that open the entry `id`: those of `mmStart` first, each bar in its order.
QList<MenuItemPlace> MenuItemsOpening(const QString &id);
