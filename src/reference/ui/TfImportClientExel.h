#pragma once

#include "db/ui/EditWindow.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QWidget;

// "Import des clients": a client list read from a spreadsheet (.xls, .xlsx, .ods) becomes companies of category
// "Clients" with their delivery addresses. The user gives the sheet's name, its first and last rows and the
// country of the rows that name none; the log tells each step and why an import stopped. A client already there
// (same name and postal code) is skipped unless the user asks otherwise.
class TfImportClientExel : public EditWindow
{
    Q_OBJECT
public:
    explicit TfImportClientExel(const WorkContext &context, QWidget *parent = nullptr);

    // "Importer": asks for the file, then imports.
    void Button1Click();
    // The import of one chosen file.
    void importFile(const QString &path);

private:

    // Controls: private; tests and other code find them by object name
    QWidget *pExcelReglageImport;
    QLineEdit *JvVePreLigne;
    QLineEdit *JvVeDerLigne;
    QLineEdit *eOnglet;
    QLineEdit *eL_Pays;
    QCheckBox *cbDoublons; // import clients already there (same name and postal code) all the same
    QPushButton *Button1;
    QPushButton *BitBtn1;
    QPlainTextEdit *mLog;
    QProgressBar *prb1;
};
