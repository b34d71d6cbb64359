#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QThread;

namespace platform
{

// Runs one long piece of work (a backup, a restore) in a thread of its own, so that the windows stay
// responsive. The work reports progress lines through the function it receives; they reach line() in the
// thread of this object, in order, while the work goes on; finished() follows the last line. The work must
// touch no object of the calling thread: it makes its own connections.
class BackgroundJob : public QObject
{
    Q_OBJECT
public:
    using Report = std::function<void(const QString &line)>;
    using Work = std::function<void(const Report &report)>;

    explicit BackgroundJob(QObject *parent = nullptr);
    // Waits for a running work to end.
    ~BackgroundJob() override;

    // Starts the work; false (and nothing started) while another one runs.
    bool start(Work work);
    // From start() until finished() has been emitted.
    bool isRunning() const { return thread_ != nullptr; }
    // Blocks until the running work has ended and finished() has been emitted.
    void waitForFinished();

Q_SIGNALS:
    void line(const QString &text);
    // ok: the work returned; otherwise `error` is the text of what it raised.
    void finished(bool ok, const QString &error);

private:
    void end();

    QThread *thread_ = nullptr;
    bool ok_ = false;
    QString error_;
};

} // namespace platform
