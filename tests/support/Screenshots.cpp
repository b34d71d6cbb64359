/*
 * Drains the Qt event queue so a window reaches a steady state before a test grabs it to a PNG,
 * checks it, or waits for one of its named timers to stop.
 */
#include "Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QLayout>
#include <QTest>
#include <QTimer>
#include <QWidget>

bool SaveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
    // With CADRELLE_SHOTS unset or empty, nothing is settled or written, and the call counts as
    // success.
    if (folder.isEmpty())
        return true;
    Settle(window);
    QDir().mkpath(folder);
    const QString file = name.endsWith(".png") ? name : name + ".png";
    return window.grab().save(folder + "/" + file);
}

void Settle(QWidget &window)
{
    // a delivered event may post others (a layout request after a resize): a few rounds reach the end
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        // A plain sendPostedEvents outside a running loop leaves deferred deletes queued, so they
        // are asked for by type.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    if (QLayout *layout = window.layout())
        layout->activate();
    QCoreApplication::processEvents();
}

bool WaitForTimer(QWidget &window, const char *name)
{
    auto *timer = window.findChild<QTimer *>(QString::fromLatin1(name));
    if (!timer)
        return false;
    // Gives false after 10 s if the timer is still active. The extra processEvents lets the work
    // the timeout started handle what it posted.
    const bool stopped = QTest::qWaitFor([timer] { return !timer->isActive(); }, 10000);
    QCoreApplication::processEvents();
    return stopped;
}
