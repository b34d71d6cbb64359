#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"

#include <QStringList>

// Installed while it lives: the file dialogs answer `chosen` (and record their requests), and what the program
// hands to the desktop (web pages, documents) is recorded instead of opened; `opens` is the answer the desktop
// gives.
class DesktopRecorder
{
public:
    DesktopRecorder();
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder &) = delete;
    DesktopRecorder &operator=(const DesktopRecorder &) = delete;

    QString chosen;                              // the path every file dialog answers; empty: cancelled
    QList<platform::FileDialogRequest> requests; // the dialogs asked for
    QStringList opened;                          // what was handed to the desktop
    bool opens = true;

private:
    platform::FileDialogHandler previousDialogs_;
    platform::DesktopOpener previousOpener_;
};
