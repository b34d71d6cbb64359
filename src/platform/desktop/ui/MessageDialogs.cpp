/*
 * Builds the Qt dialogs behind the platform's message and file-choosing functions and installs
 * handlers that show them modally over the active window. Each handler gets its dialog from
 * MessageBoxFor or FileDialogFor, runs it with exec, and deletes it through a unique_ptr. The
 * remaining functions set the French locale and load Qt's own French translations.
 */
#include "platform/desktop/ui/MessageDialogs.h"

#include "platform/desktop/Desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

namespace platform {

QMessageBox *MessageBoxFor(MessageKind kind, const QString &text, QWidget *parent)
{
    const QString title = QApplication::applicationDisplayName();
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    switch (kind) {
    case MessageKind::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    // A confirmation returns from inside its case, so it never gets the Ok button that is set
    // after the switch.
    case MessageKind::Confirmation: {
        box->setIcon(QMessageBox::Question);
        // a question may name its two answers ("Recalculer" / "Imprimer quand même"); else Yes and No
        const auto [yesCaption, noCaption] = ConfirmCaptions();
        // An empty first caption means no captioned question is under way, since ConfirmCaptions
        // gives an empty pair outside one.
        if (yesCaption.isEmpty()) {
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::Yes);
        } else {
            box->setDefaultButton(box->addButton(yesCaption, QMessageBox::YesRole));
            box->addButton(noCaption, QMessageBox::NoRole);
        }
        return box;
    }
    }
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

void installMessageDialogs()
{
    setMessageHandler([](MessageKind kind, const QString &text) {
        const std::unique_ptr<QMessageBox> box(MessageBoxFor(kind, text, QApplication::activeWindow()));
        box->exec();
        // Information, warnings and errors answer true. A confirmation is yes only when the
        // clicked button has the yes role, which covers both the standard Yes button and a
        // captioned first answer; any other outcome answers no.
        return kind != MessageKind::Confirmation || box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
    });
}

// Qt's own dialog rather than the desktop's: its texts are those of the program's language whatever the
// desktop's language is.
QFileDialog *FileDialogFor(const FileDialogRequest &request, QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, request.caption, request.start, request.filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (request.kind == FileDialogKind::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    return dialog;
}

void installFileDialogs()
{
    setFileDialogHandler([](const FileDialogRequest &request) {
        const std::unique_ptr<QFileDialog> dialog(FileDialogFor(request, QApplication::activeWindow()));
        // A cancelled dialog and an accepted dialog with no selected file both give the empty path
        // that callers read as a cancel.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().first();
    });
}

bool installQtFrenchTexts()
{
    // Parented to the application object so that, once installed, it lives as long as the
    // application; when loading fails it is deleted at once.
    auto *translator = new QTranslator(qApp);
    // Looks in Qt's translation folder for the qtbase file of French (France), with "_" between
    // the name and the locale parts.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

void installFrenchLanguage()
{
    // The result of installQtFrenchTexts is ignored, so when the translations are missing only the
    // locale changes.
    QLocale::setDefault(frenchLocale());
    installQtFrenchTexts();
}

} // namespace platform
