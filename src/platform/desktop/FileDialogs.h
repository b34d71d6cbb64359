#pragma once

#include <QString>
#include <functional>

// Every "choose a file" of the system goes through these functions, so that the widget layer can show the
// desktop's dialog and tests can answer with a path instead of blocking on one. Without an installed handler
// nothing is chosen (an empty path, as a cancelled dialog).
namespace platform {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString filter; // "Bases Firebird (*.fdb *.brz);;Tous les fichiers (*)"
    QString start;  // a folder, or a proposed file path for a save
};

using FileDialogHandler = std::function<QString(const FileDialogRequest &request)>;

// The chosen path; empty when the user cancelled.
QString chooseFileToOpen(const QString &caption, const QString &filter = {}, const QString &start = {});
QString chooseFileToSave(const QString &caption, const QString &filter = {}, const QString &start = {});

// Installs the handler; returns the previous one.
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

} // namespace platform
