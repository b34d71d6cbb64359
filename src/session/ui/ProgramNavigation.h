#pragma once

#include "session/Navigation.h"

struct WorkContext;

namespace session {

// The program's navigation: windows from the window registry, made with the program's context and shown as child
// windows of the main window; reports in the preview window; quitting ends the event loop.
class ProgramNavigation : public Navigation
{
public:
    explicit ProgramNavigation(WorkContext &context) : context_(context) {}

    void openWindow(const QString &id, const QVariantMap &args = {}) override;
    void showReport(platform::report::Report &report, QWidget *parent,
                    const std::function<void()> &printed = {}) override;
    void quitApplication() override;

private:
    WorkContext &context_;
};

} // namespace session
