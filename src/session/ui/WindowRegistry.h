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
};

class WindowRegistry
{
public:
    static WindowRegistry &instance();

    // Registers an entry; a second entry of the same identifier replaces the first.
    void add(WindowEntry entry);
    const WindowEntry *find(const QString &id) const;
    const QList<WindowEntry> &entries() const { return entries_; }

    // Makes the window of `id` and shows it as a child window, or runs its command; the window, or null.
    // Raises an error for an unknown identifier.
    QWidget *open(const QString &id, WorkContext &context, const QVariantMap &args = {}) const;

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
