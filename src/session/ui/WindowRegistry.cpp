#include "session/ui/WindowRegistry.h"

#include "platform/Error.h"
#include "session/ui/Help.h"

#include <QWidget>

namespace session {

WindowRegistry &WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(WindowEntry entry)
{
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
    if (!entry || (!entry->create && !entry->run))
        throw platform::Error(QStringLiteral("Fenêtre inconnue : %1").arg(id));
    if (entry->run) {
        entry->run(context, args);
        return nullptr;
    }
    QWidget *window = entry->create(context, args);
    // F1 anywhere in the window opens the guide at its section
    installHelpKey(window, id);
    return platform::showChild(window, entry->placement);
}

} // namespace session
