/*
 * Swaps the platform file-dialog handler and desktop opener for lambdas that record each request
 * and answer with chosen or opens, restoring both in the destructor.
 */
#include "DesktopRecorder.h"

DesktopRecorder::DesktopRecorder()
{
    previousDialogs_ = platform::setFileDialogHandler([this](const platform::FileDialogRequest &request) {
        requests << request;
        return chosen;
    });
    previousOpener_ = platform::setDesktopOpener([this](const QString &what) {
        opened << what;
        return opens;
    });
}

DesktopRecorder::~DesktopRecorder()
{
    platform::setFileDialogHandler(std::move(previousDialogs_));
    platform::setDesktopOpener(std::move(previousOpener_));
}
