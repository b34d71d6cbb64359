#pragma once

#include "session/Navigation.h"

#include <QList>
#include <functional>

// Installed while it lives in place of the program's navigation: records every window asked for, hands each
// report to `onReport` (no preview opens; the report counts as printed once `onReport` returns, as in a batch
// print) and counts the requests to quit.
class NavigationRecorder : public session::Navigation
{
public:
    NavigationRecorder();
    ~NavigationRecorder() override;
    NavigationRecorder(const NavigationRecorder &) = delete;
    NavigationRecorder &operator=(const NavigationRecorder &) = delete;

    struct Request {
        QString id;
        QVariantMap args;
    };
    QList<Request> windows;
    int reports = 0;
    int quits = 0;
    std::function<void(platform::report::Report &report)> onReport;

    void openWindow(const QString &id, const QVariantMap &args = {}) override { windows << Request{id, args}; }
    void showReport(platform::report::Report &report, QWidget *, const std::function<void()> &printed = {}) override
    {
        ++reports;
        if (onReport)
            onReport(report);
        if (printed)
            printed();
    }
    void quitApplication() override { ++quits; }

private:
    session::Navigation *previous_;
};
