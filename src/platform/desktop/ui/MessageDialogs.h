#pragma once

#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"

class QFileDialog;
class QMessageBox;
class QWidget;

// Shows the system's messages as modal dialog boxes (the program's handler for platform::ShowMessage & co).
namespace platform {
void installMessageDialogs();
// Shows the file dialogs (the program's handler for platform::chooseFileToOpen and chooseFileToSave).
void installFileDialogs();
// Loads Qt's own French texts (dialog buttons, file dialogs, the edit menus of text fields) and sets the French
// locale for dates and numbers.
void installFrenchLanguage();
// Loads Qt's own French texts only; true when they were found (Debian: qt6-translations-l10n).
bool installQtFrenchTexts();

// The dialogs as the handlers show them (not yet shown; the caller owns them).
QMessageBox *MessageBoxFor(MessageKind kind, const QString &text, QWidget *parent = nullptr);
QFileDialog *FileDialogFor(const FileDialogRequest &request, QWidget *parent = nullptr);
} // namespace platform
