/*
 * Carries out navigation requests for the running program: windows through the window registry
 * with the stored context, reports through the preview, and quitting through QApplication::quit.
 */
#include "session/ui/ProgramNavigation.h"

#include "platform/report/ui/ReportPreview.h"
#include "session/ui/WindowRegistry.h"

#include <QApplication>

namespace session {

void ProgramNavigation::openWindow(const QString &id, const QVariantMap &args)
{
    // Registry errors, such as an unknown identifier, reach the caller.
    WindowRegistry::instance().open(id, context_, args);
}

void ProgramNavigation::showReport(platform::report::Report &report, QWidget *parent,
                                   const std::function<void()> &printed)
{
    platform::report::previewReport(report, parent, printed);
}

void ProgramNavigation::quitApplication() { QApplication::quit(); }

} // namespace session
