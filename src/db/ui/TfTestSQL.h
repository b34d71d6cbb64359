#pragma once

#include "db/ui/EditWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TConsoleQuery;
namespace platform
{
class DataGrid;
class DBImage;
} // namespace platform

// "SQL": the administrator's console. With the console password typed, it runs any statement on the database
// ("Execute Query"), shows the rows of any query ("Open Dataset") with a picture column of the user's choice, and
// writes the rows shown to an Excel workbook ("ExportExcel"). Without the password every button does nothing.
class TfTestSQL : public EditWindow
{
    Q_OBJECT
public:
    explicit TfTestSQL(const WorkContext &context, QWidget *parent = nullptr);
    ~TfTestSQL() override;

    TConsoleQuery *UIBds;

    void bOpenDatasetClick();
    void Button2Click();
    void bExportExcelClick();

    // Whether the text is the console password: its keyed hash (HMAC-SHA512, key "qzv", upper-case hexadecimal)
    // equals the digest kept here.
    static bool PasswordMatches(const QString &text);

private:
    void buildControls();
    // Whether the typed console password is the right one; a missing or wrong one is said, and nothing runs.
    bool passwordChecked() const;

    // Controls: private; tests and other code find them by object name
    QPlainTextEdit *Memo1;
    platform::DataGrid *DBGrid1;
    QPushButton *bOpenDataset;
    QPushButton *Button2; // "Execute Query"
    platform::DBImage *dbimg1;
    QLineEdit *eImages;
    QPushButton *bExportExcel;
    QLineEdit *ePassword;
};
