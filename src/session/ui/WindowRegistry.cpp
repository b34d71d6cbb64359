/*
 * Keeps the registered entries in a list and opens them by identifier. open either runs an entry's
 * command or creates its window. A new window is tagged with dynamic properties holding its
 * identifier and arguments, gets the F1 help key, is shown, and has its place kept. openWindow and
 * idOf read those properties back to find windows already open.
 */
#include "session/ui/WindowRegistry.h"

#include "platform/Error.h"
#include "session/ui/Help.h"
#include "session/ui/WindowPlaces.h"

#include <QWidget>

namespace session {

namespace
{
// What a window made by the registry carries: its identifier and the arguments it was made with.
const char *const IdProperty = "cadrelleWindowId";
const char *const ArgsProperty = "cadrelleWindowArgs";
} // namespace

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(WindowEntry entry)
{
    // A linear search; an identifier registered again keeps its earlier position in the list.
    for (WindowEntry &existing : entries_)
        if (existing.id == entry.id) {
            existing = std::move(entry);
            return;
        }
    entries_ << std::move(entry);
}

const WindowEntry *WindowRegistry::find(const QString &id) const
{
    for (const WindowEntry &entry : entries_)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

QWidget *WindowRegistry::open(const QString &id, WorkContext &context, const QVariantMap &args) const
{
    const WindowEntry *entry = find(id);
    // An entry with neither create nor run counts as unknown.
    if (!entry || (!entry->create && !entry->run))
        throw platform::Error(QStringLiteral("Fenêtre inconnue : %1").arg(id));
    // run wins when both are set: nothing is shown and null is returned.
    if (entry->run) {
        entry->run(context, args);
        return nullptr;
    }
    // A match needs equal argument maps, so the same identifier with other arguments makes a
    // second window.
    if (entry->single)
        if (QWidget *open = openWindow(id, args)) {
            platform::bringForward(open);
            return open;
        }
    QWidget *window = entry->create(context, args);
    // A factory may return null; that window is then neither tagged nor shown.
    if (!window)
        return nullptr;
    window->setProperty(IdProperty, id);
    window->setProperty(ArgsProperty, args);
    // F1 anywhere in the window opens the guide at its section
    installHelpKey(window, id, context.app());
    platform::showChild(window, entry->placement);
    // The place is restored after showing, because keepPlace works on the shown window's child
    // frame.
    keepPlace(window, id, context.app());
    return window;
}

QWidget *WindowRegistry::openWindow(const QString &id, const QVariantMap &args)
{
    // Only the children that platform::openChildren lists are searched. Widgets not made here have
    // an empty identifier and never match a non-empty one.
    for (QWidget *window : platform::openChildren())
        if (idOf(window) == id && window->property(ArgsProperty).toMap() == args)
            return window;
    return nullptr;
}

QString WindowRegistry::idOf(const QWidget *window)
{
    return window ? window->property(IdProperty).toString() : QString();
}

} // namespace session
