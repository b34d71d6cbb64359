/*
 * Runs a work function on a QThread made by QThread::create and reports back through queued calls
 * to this object. Each progress line becomes a queued emit of line(), and the thread's finished
 * signal is queued to end(), which deletes the thread and emits finished(). thread_ serves as the
 * running flag shared by start, end, waitForFinished and the destructor.
 */
#include "platform/desktop/BackgroundJob.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QThread>

namespace platform
{

BackgroundJob::BackgroundJob(QObject *parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool BackgroundJob::start(Work work)
{
    if (thread_)
        return false;
    // Results of a previous run are cleared, so finished() never reports stale values.
    ok_ = false;
    error_.clear();
    const Report report = [this](const QString &text) {
        QMetaObject::invokeMethod(this, [this, text] { Q_EMIT line(text); }, Qt::QueuedConnection);
    };
    thread_ = QThread::create([this, work = std::move(work), report] {
        // what the work raised is kept for finished(); nothing escapes the thread
        try {
            work(report);
            ok_ = true;
        } catch (const std::exception &e) {
            error_ = errorText(e);
        } catch (...) {
            error_ = QStringLiteral("erreur inconnue");
        }
    });
    // queued after every line the work reported: finished() comes last
    connect(thread_, &QThread::finished, this, &BackgroundJob::end, Qt::QueuedConnection);
    thread_->start();
    return true;
}

void BackgroundJob::waitForFinished()
{
    while (thread_) {
        // Events are processed here so that the queued end() can run; end() clears thread_ and so
        // ends this loop.
        thread_->wait(50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void BackgroundJob::end()
{
    if (!thread_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    Q_EMIT finished(ok_, error_);
}

} // namespace platform
