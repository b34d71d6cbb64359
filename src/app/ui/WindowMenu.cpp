/*
 * Keeps a numbered, checkable list of the MDI area's child windows at the end of a menu.
 * AttachWindowList gives the menu an exclusive action group and refills the list on each
 * aboutToShow. refill deletes the group's previous actions, the separator included, and then adds
 * one item for each shown subwindow.
 */
#include "app/ui/WindowMenu.h"

#include "platform/desktop/ui/ChildWindows.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace
{

// The text of the n-th item: its number as the mnemonic for the first nine, then the window's caption.
QString itemText(int n, const QString &caption)
{
    QString text = caption;
    // Doubling '&' stops a caption such as "A&B" from turning B into a mnemonic.
    text.replace('&', QStringLiteral("&&"));
    // n=3 with "Tournées" gives "&3 Tournées"; n=10 gives "10 Tournées", which has no mnemonic.
    return n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(text) : QStringLiteral("%1 %2").arg(n).arg(text);
}

void refill(QMenu *menu, QMdiArea *area, QActionGroup *list)
{
    for (QAction *item : list->actions())
        delete item;
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : windows) {
        QWidget *window = sub->widget();
        if (!window || sub->isHidden())
            continue;
        if (n == 0)
            list->addAction(menu->addSeparator());
        auto *item = new QAction(itemText(++n, window->windowTitle()), list);
        item->setObjectName(QStringLiteral("aFenetre%1").arg(n));
        item->setCheckable(true);
        item->setChecked(sub == area->activeSubWindow());
        // QPointer becomes null once the window is destroyed, and the item then does nothing.
        QObject::connect(item, &QAction::triggered, area, [window = QPointer<QWidget>(window)] {
            if (window)
                platform::bringForward(window);
        });
        menu->addAction(item);
    }
}

} // namespace

void AttachWindowList(QMenu *menu, QMdiArea *area)
{
    if (!menu || !area)
        return;
    auto *list = new QActionGroup(menu);
    list->setExclusive(true);
    // The menu is the connection's context, so the lambda goes away with the menu; the area is
    // guarded because it may be destroyed first.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, area = QPointer<QMdiArea>(area), list] {
        if (area)
            refill(menu, area, list);
    });
}
