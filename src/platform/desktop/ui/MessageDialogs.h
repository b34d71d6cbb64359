#pragma once

// Shows the system's messages as modal dialog boxes (the program's handler for platform::ShowMessage & co).
namespace platform {
void installMessageDialogs();
// Shows the desktop's file dialogs (the program's handler for platform::chooseFileToOpen and chooseFileToSave).
void installFileDialogs();
// Loads Qt's own French texts (dialog buttons) and sets the French locale for dates and numbers.
void installFrenchLanguage();
} // namespace platform
