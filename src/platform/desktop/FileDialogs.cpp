/*
 * Routes open and save file requests through one replaceable handler held in a function-local
 * static. With no handler installed, every request returns an empty string, which callers such as
 * the grid export treat as a cancel.
 */
#include "platform/desktop/FileDialogs.h"

#include <utility>

namespace platform {

namespace {
FileDialogHandler &handler()
{
    static FileDialogHandler current;
    return current;
}

QString ask(FileDialogKind kind, const QString &caption, const QString &filter, const QString &start)
{
    return handler() ? handler()(FileDialogRequest{kind, caption, filter, start}) : QString();
}
} // namespace

QString chooseFileToOpen(const QString &caption, const QString &filter, const QString &start)
{
    return ask(FileDialogKind::Open, caption, filter, start);
}

QString chooseFileToSave(const QString &caption, const QString &filter, const QString &start)
{
    return ask(FileDialogKind::Save, caption, filter, start);
}

// Returns the previous handler so that a caller can put it back.
FileDialogHandler setFileDialogHandler(FileDialogHandler h) { return std::exchange(handler(), std::move(h)); }

} // namespace platform
