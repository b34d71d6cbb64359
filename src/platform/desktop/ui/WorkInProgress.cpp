/*
 * Runs work on a separate thread while a local event loop keeps the calling thread's windows
 * responsive, and shows the progress dialog only if the work lasts beyond 300 ms. The cancel
 * button sets an atomic flag that the work polls through the function it receives. The dialog
 * stays up until the thread has finished, and only then does the call return.
 */
#include "platform/desktop/ui/WorkInProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace platform
{

void runWithProgress(QWidget *parent, const QString &label,
                     const std::function<void(const std::function<bool()> &cancelled)> &work)
{
    std::atomic<bool> cancelled{false};
    // A minimum and maximum of 0 make the bar a busy indicator with no percentage.
    QProgressDialog dialog(label, QStringLiteral("Annuler"), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("dlgTravailEnCours"));
    dialog.setWindowTitle(QStringLiteral("Cadrelle Transport"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.hide(); // the constructor may have armed its own display timer
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        dialog.setLabelText(QStringLiteral("Annulation…"));
        dialog.show(); // a cancelled progress dialog hides itself; it stays until the work has given up
    });

    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { work([&cancelled] { return cancelled.load(); }); }));
    // finished is emitted in the worker thread and reaches the loop queued, so quit runs in this
    // thread.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &dialog, [&] {
        if (!thread->isFinished())
            dialog.show();
    });
    thread->start();
    showLater.start(300);
    // Work that has already ended skips the loop; work that ends just after this check still stops
    // it, because the queued quit is handled once the loop runs.
    if (!thread->isFinished())
        loop.exec();
    // Makes sure the thread has fully stopped before the flag, the dialog and the thread object it
    // uses go out of scope.
    thread->wait();
    dialog.hide();
}

} // namespace platform
