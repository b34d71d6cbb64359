#pragma once

#include "platform/desktop/ui/ChildWindows.h"
#include "session/WorkContext.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

// The program's windows and menu commands, each registered by its own source file: its identifier, how it is made
// and where the main window's menus show it. The main window builds its menu bars from the menu layout and this
// registry; the navigation opens windows from it by identifier. Adding a window touches no other file.
namespace session {

// The main window's three menu bars.
enum class MenuBar { Start, Administrator, User };

// One place of an entry in a menu bar: the menu path of its item ("Varizudidu/Livraisons",
// "Outils/Style/Obsidian"), whether the item is shown and enabled, and the arguments it opens the window with.
struct MenuPlace {
    MenuBar bar = MenuBar::Administrator;
    QString path;
    bool visible = true;
    bool enabled = true;
    QVariantMap args = {};
};

struct WindowEntry {
    QString id;
    // Makes the window (a window) ...
    std::function<QWidget *(WorkContext &context, const QVariantMap &args)> create = {};
    // ... or runs the command (an entry without a window: "Quitter", a style).
    std::function<void(WorkContext &context, const QVariantMap &args)> run = {};
    QList<MenuPlace> menus = {};
    platform::ChildPlacement placement = platform::ChildPlacement::Default;
    // A window that makes no sense twice (settings, statistics, an information window): opening it again with
    // the same arguments brings the open one to the front instead of making a second one.
    bool single = false;
};

class WindowRegistry
{
public:
    static WindowRegistry &instance();

    // Registers an entry; a second entry of the same identifier replaces the first.
    void add(WindowEntry entry);
    const WindowEntry *find(const QString &id) const;
    const QList<WindowEntry> &entries() const { return entries_; }

    // Makes the window of `id` and shows it as a child window where its user left it last, or runs its
    // command; the window, or null. A single window already open is brought to the front and returned. Raises
    // an error for an unknown identifier.
    QWidget *open(const QString &id, WorkContext &context, const QVariantMap &args = {}) const;

    // The open window of `id` made with `args` by this registry, or null.
    static QWidget *openWindow(const QString &id, const QVariantMap &args = {});
    // The identifier of a window this registry made (empty for any other widget).
    static QString idOf(const QWidget *window);

private:
    QList<WindowEntry> entries_;
};

// Registers at start-up; used once at file scope by the file of the window:
//   CADRELLE_WINDOW(livraisons, {.id = "livraisons", .create = ..., .menus = {{MenuBar::Administrator, "..."}}});
#define CADRELLE_WINDOW(tag, ...)                                                                                 \
    namespace {                                                                                                 \
    [[maybe_unused]] const bool registered_window_##tag =                                                       \
        (::session::WindowRegistry::instance().add(::session::WindowEntry __VA_ARGS__), true);                  \
    }

} // namespace session
