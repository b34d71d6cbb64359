#include "platform/desktop/ui/StopWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>

namespace platform
{

void quitForStop()
{
    // a dialog refusing to close is left to the last resort (the process ends after the grace time)
    for (int i = 0; i < 20; ++i) {
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->close();
        if (modal && modal->isVisible())
            break;
    }
    for (QWidget *top : QApplication::topLevelWidgets())
        for (QMdiArea *area : top->findChildren<QMdiArea *>())
            area->closeAllSubWindows();
    QApplication::quit();
}

} // namespace platform
