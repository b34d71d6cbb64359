#include "platform/desktop/ui/MessageDialogs.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace platform {

void installMessageDialogs()
{
    setMessageHandler([](MessageKind kind, const QString &text) {
        QWidget *parent = QApplication::activeWindow();
        const QString title = QApplication::applicationDisplayName();
        switch (kind) {
        case MessageKind::Information:
            QMessageBox::information(parent, title, text);
            return true;
        case MessageKind::Warning:
            QMessageBox::warning(parent, title, text);
            return true;
        case MessageKind::Error:
            QMessageBox::critical(parent, title, text);
            return true;
        case MessageKind::Confirmation: {
            const auto [yesCaption, noCaption] = ConfirmCaptions();
            if (yesCaption.isEmpty())
                return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
                       QMessageBox::Yes;
            QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
            QPushButton *yes = box.addButton(yesCaption, QMessageBox::YesRole);
            box.addButton(noCaption, QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.exec();
            return box.clickedButton() == yes;
        }
        }
        return false;
    });
}

void installFileDialogs()
{
    setFileDialogHandler([](const FileDialogRequest &request) {
        QWidget *parent = QApplication::activeWindow();
        return request.kind == FileDialogKind::Save
                   ? QFileDialog::getSaveFileName(parent, request.caption, request.start, request.filter)
                   : QFileDialog::getOpenFileName(parent, request.caption, request.start, request.filter);
    });
}

void installFrenchLanguage()
{
    QLocale::setDefault(frenchLocale());
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace platform
