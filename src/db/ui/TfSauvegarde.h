#pragma once

#include "db/DatabaseBackup.h"
#include "session/WorkContext.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;
namespace platform
{
class BackgroundJob;
}

// "Sauvegarde": backs the database up into a Firebird backup file and restores a database from one, the
// service's progress appearing line by line in the log while the job runs in the background. Opened for
// backing up (after login) or for restoring (before login); Ctrl+F2 deletes the local demonstration database
// after confirmation.
class TfSauvegarde : public QWidget
{
    Q_OBJECT
public:
    enum class Purpose { Backup, Restore };

    explicit TfSauvegarde(const WorkContext &context, Purpose purpose = Purpose::Restore, QWidget *parent = nullptr);
    ~TfSauvegarde() override;

    platform::BackgroundJob *job;

    void BitBtn1Click();
    void BitBtn2Click();
    void bbSauvegardeClick();
    void bbRestaurationClick();
    // Ctrl+F2: deletes the local demonstration database after confirmation.
    void HotKeyDelete();

    // "hh:nn:ss:zzz" of a duration in milliseconds.
    static QString durationText(qint64 milliseconds);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void setRunning(bool running);
    void appendLine(const QString &line);
    // A line of the running job: shown in French in the log box, the engine's own words kept for the day's log.
    void jobLine(const QString &line);
    void jobFinished(bool ok, const QString &error);

    WorkContext context_;
    ServiceAccount account_;
    Purpose running_ = Purpose::Backup;
    QElapsedTimer stopwatch_;
    bool backupShown_ = false;
    bool restoreShown_ = true;
    QStringList engineLines_; // the engine's lines of the running job

    // Controls: private; tests and other code find them by object name
    QLineEdit *eBRZ;
    QPushButton *BitBtn1; // "bdd"
    QLineEdit *eFBK;
    QPushButton *BitBtn2; // "fbk"
    QPushButton *bbSauvegarde;
    QPushButton *bbRestauration;
    QPlainTextEdit *mLog;
    QShortcut *hotKey; // Ctrl+F2
};
