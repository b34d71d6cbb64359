#pragma once

#include "platform/desktop/ui/ChildWindows.h"
#include "session/WorkContext.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

// The program's windows and menu commands, each registered by its own source file: its identifier and how it is
// made. The main window's menu layout names the entries its items open by identifier; the navigation opens windows
// from it by identifier.
namespace session {

struct WindowEntry {
    QString id;
    // Makes the window (a window) ...
    std::function<QWidget *(WorkContext &context, const QVariantMap &args)> create = {};
    // ... or runs the command (an entry without a window: "Quitter", a style).
    std::function<void(WorkContext &context, const QVariantMap &args)> run = {};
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
//   CADRELLE_WINDOW(livraisons, {.id = "livraisons", .create = ...});
#define CADRELLE_WINDOW(tag, ...)                                                                                 \
    namespace {                                                                                                 \
    [[maybe_unused]] const bool registered_window_##tag =                                                       \
        (::session::WindowRegistry::instance().add(::session::WindowEntry __VA_ARGS__), true);                  \
    }

} // namespace session
