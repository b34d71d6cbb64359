/*
 * Backs up or restores the database file in a background job and shows the job's progress in a
 * log. The mode argument decides which of the two action buttons is shown. Starting an action
 * records which one runs, clears the log, locks the controls and starts a stopwatch. Each job line
 * is filtered for display, and engine lines are kept. When the job finishes, the kept engine lines
 * go to the program log and an OK or KO line with the duration is added. Ctrl+F2 deletes the
 * database file after a confirmation.
 */
#include "db/ui/TfSauvegarde.h"

#include "db/BackupProgress.h"
#include "db/Connection.h"
#include "platform/Error.h"
#include "platform/desktop/BackgroundJob.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/desktop/Messages.h"
#include "platform/fb/Database.h"
#include "platform/dataware/WindowParts.h"
#include "session/AppValues.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextCursor>
#include <QVBoxLayout>

namespace
{

TfSauvegarde::Purpose purposeOf(const QVariantMap &args)
{
    // Any other value, a missing mode included, opens the window for a restore.
    return args.value("mode").toString() == QLatin1String("sauvegarde") ? TfSauvegarde::Purpose::Backup
                                                                        : TfSauvegarde::Purpose::Restore;
}

} // namespace

CADRELLE_WINDOW(sauvegarde, {.id = "sauvegarde",
                             .create = [](WorkContext &context, const QVariantMap &args) -> QWidget * {
                                 return new TfSauvegarde(context, purposeOf(args));
                             },
                             .single = true})

namespace
{


QLineEdit *edit(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(300);
    return e;
}

} // namespace

TfSauvegarde::TfSauvegarde(const WorkContext &context, Purpose purpose, QWidget *parent)
    : QWidget(parent), job(new platform::BackgroundJob(this)), context_(context)
{
    setObjectName("TfSauvegarde");
    setWindowTitle(QStringLiteral("Sauvegarde"));
    // Without a database, the account falls back to the embedded user with its other two fields
    // empty.
    account_ = context.database ? AccountOf(*context.database) : ServiceAccount{QString(), EmbeddedUser, QString()};
    // Exactly one of the two flags is set, so exactly one action button is visible.
    backupShown_ = purpose == Purpose::Backup;
    restoreShown_ = purpose == Purpose::Restore;
    buildControls();
    eBRZ->setText(context.database ? context.database->databaseName() : QString());
    // The backup field starts on aSave, which the database module filled from the preferences.
    eFBK->setText(context.app().aSave);
    connect(job, &platform::BackgroundJob::line, this, &TfSauvegarde::jobLine);
    connect(job, &platform::BackgroundJob::finished, this, &TfSauvegarde::jobFinished);
}

// Disconnecting stops jobLine and jobFinished from running on a window that is being destroyed.
TfSauvegarde::~TfSauvegarde()
{
    // a job still running is waited for by its object; its lines no longer reach the log
    disconnect(job, nullptr, this, nullptr);
}

void TfSauvegarde::buildControls()
{
    eBRZ = edit("eBRZ");
    eFBK = edit("eFBK");
    BitBtn1 = platform::button("BitBtn1", QStringLiteral("bdd"), QStringLiteral("Adresse de la base de donnée"));
    BitBtn2 = platform::button("BitBtn2", QStringLiteral("fbk"), QStringLiteral("Adresse du fichier de sauvegarde"));
    bbSauvegarde =
        platform::button("bbSauvegarde", QStringLiteral("sauvegarde"), QStringLiteral("Sauvegarder la base de donnée"));
    bbRestauration =
        platform::button("bbRestauration", QStringLiteral("Restauration"), QStringLiteral("Restaurer la base de donnée"));
    bbSauvegarde->setVisible(backupShown_);
    bbRestauration->setVisible(restoreShown_);
    mLog = new QPlainTextEdit;
    mLog->setObjectName("mLog");
    mLog->setReadOnly(true);
    mLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mLog->setLineWrapMode(QPlainTextEdit::NoWrap);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(bbSauvegarde, &QPushButton::clicked, this, [this] { bbSauvegardeClick(); });
    connect(bbRestauration, &QPushButton::clicked, this, [this] { bbRestaurationClick(); });
    // the Escape key presses "bdd"
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while the focus is inside this window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, BitBtn1, &QPushButton::click);
    // Ctrl+F2 works anywhere in the program while the window exists
    hotKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2), this);
    hotKey->setObjectName("MyHotkey");
    // This shortcut is not limited to the focused window.
    hotKey->setContext(Qt::ApplicationShortcut);
    connect(hotKey, &QShortcut::activated, this, [this] { HotKeyDelete(); });

    auto *panel = new QGridLayout;
    panel->setHorizontalSpacing(8);
    panel->setVerticalSpacing(6);
    panel->addWidget(new QLabel(QStringLiteral("Adresse de la base de données  : ")), 0, 0);
    panel->addWidget(eBRZ, 0, 1);
    panel->addWidget(BitBtn1, 0, 2);
    panel->addWidget(new QLabel(QStringLiteral("Adresse de la sauvegarde :")), 1, 0);
    panel->addWidget(eFBK, 1, 1);
    panel->addWidget(BitBtn2, 1, 2);
    panel->setColumnStretch(1, 1);
    auto *actions = new QHBoxLayout;
    actions->addWidget(bbSauvegarde);
    actions->addWidget(bbRestauration);
    actions->addStretch();
    panel->addLayout(actions, 2, 0, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(panel);
    layout->addWidget(mLog, 1);
    resize(555, 378);
}

void TfSauvegarde::BitBtn1Click()
{
    const QString chosen = platform::chooseFileToOpen(QStringLiteral("Base de données"),
                                                      QStringLiteral("Base de donnée Brisane (*.BRZ *.brz)"),
                                                      QFileInfo(eBRZ->text()).path());
    if (!chosen.isEmpty())
        eBRZ->setText(QDir::toNativeSeparators(chosen));
}

void TfSauvegarde::BitBtn2Click()
{
    const QString folder = context_.app().adUserPath + QStringLiteral("Save/");
    QDir().mkpath(folder); // the dialog opens there
    const QString chosen = platform::chooseFileToSave(QStringLiteral("Fichier de sauvegarde"),
                                                      QStringLiteral("Sauvegarde Brisane (*.FBK *.fbk)"), folder);
    if (!chosen.isEmpty())
        eFBK->setText(QDir::toNativeSeparators(chosen));
}

void TfSauvegarde::bbSauvegardeClick()
{
    // A click while a job runs is ignored, since the job object runs one job at a time.
    if (job->isRunning())
        return;
    running_ = Purpose::Backup;
    stopwatch_.start();
    mLog->clear();
    engineLines_.clear();
    setRunning(true);
    // The paths are copied when the job starts; the edits are also read-only until it ends. A
    // refused backup is turned into a platform::Error carrying BackupDatabase's reason.
    job->start([account = account_, database = eBRZ->text(), file = eFBK->text()](const auto &report) {
        QString reason;
        if (!BackupDatabase(account, database, file, report, &reason))
            throw platform::Error(reason);
    });
}

void TfSauvegarde::bbRestaurationClick()
{
    if (job->isRunning())
        return;
    running_ = Purpose::Restore;
    // the program's own connection lets the restore replace the database; its next statement reconnects
    if (context_.database)
        context_.database->setConnected(false);
    stopwatch_.start();
    mLog->clear();
    engineLines_.clear();
    setRunning(true);
    job->start([account = account_, database = eBRZ->text(), file = eFBK->text()](const auto &report) {
        // The restore takes the backup file first and the database second, the reverse of the
        // backup call.
        RestoreDatabase(account, file, database, true, report);
    });
}

void TfSauvegarde::jobLine(const QString &line)
{
    // Engine lines are kept for the program log even when ProgressLine hides them; an empty result
    // means nothing is shown.
    if (backup::IsEngineLine(line))
        engineLines_ << line;
    const QString shown = backup::ProgressLine(line);
    if (!shown.isEmpty())
        appendLine(shown);
}

void TfSauvegarde::jobFinished(bool ok, const QString &error)
{
    if (!engineLines_.isEmpty()) {
        const QString what = running_ == Purpose::Backup ? QStringLiteral("Sauvegarde de %1 dans %2")
                                                         : QStringLiteral("Restauration de %2 dans %1");
        try {
            // A failure to write the log is swallowed so that the outcome lines below are still
            // shown.
            WriteLog(QStringList{what.arg(eBRZ->text(), eFBK->text()) + QStringLiteral(" : lignes du moteur")} +
                     engineLines_);
        } catch (const std::exception &) {
            // the log cannot be written: the window shows the outcome all the same
        }
        engineLines_.clear();
    }
    if (!ok)
        appendLine(QStringLiteral("problème :") + error);
    const QString what = running_ == Purpose::Backup ? QStringLiteral("Sauvegarde") : QStringLiteral("Restauration");
    // For example, "Sauvegarde OK - durée de l'opération : 00:01:05:250".
    appendLine(what + (ok ? QStringLiteral(" OK - ") : QStringLiteral(" KO - ")) +
               QStringLiteral("durée de l'opération : ") + durationText(stopwatch_.elapsed()));
    setRunning(false);
}

void TfSauvegarde::appendLine(const QString &line)
{
    mLog->appendPlainText(line);
    mLog->moveCursor(QTextCursor::End);
    mLog->ensureCursorVisible(); // the log follows the job
}

void TfSauvegarde::setRunning(bool running)
{
    // While a job runs, all four buttons are disabled and both paths are frozen, so the job and
    // the finish message keep the paths they started with.
    for (QWidget *w : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(bbSauvegarde), static_cast<QWidget *>(bbRestauration)})
        w->setEnabled(!running);
    eBRZ->setReadOnly(running);
    eFBK->setReadOnly(running);
    setCursor(running ? Qt::BusyCursor : Qt::ArrowCursor);
}

void TfSauvegarde::HotKeyDelete()
{
    if (job->isRunning())
        return; // never under a running backup or restore
    if (!platform::Confirm(
            QStringLiteral("Attention ! Vous allez effacer la base de données, voulez-vous vraiment continuer ?")))
        return;
    const QString path = context_.app().adBDD;
    // After the confirmation, an empty path or a missing file ends silently.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    // a connection of the program still open on the file would go on writing into a deleted file
    if (context_.database &&
        QFileInfo(context_.database->databaseName()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        context_.database->setConnected(false);
    QFile file(path);
    if (file.remove())
        platform::ShowMessage(QStringLiteral("base de données détruite"));
    else
        platform::ShowWarning(QStringLiteral("impossible de détruire la base de donnée :") + file.errorString());
}

QString TfSauvegarde::durationText(qint64 milliseconds)
{
    // For example, 3725250 ms gives 1 hour, 3725250/60000 = 62, so 62 % 60 = 2 minutes, 3725 % 60
    // = 5 seconds and 250 ms: "01:02:05:250". The width of 2 is a minimum, so 100 hours or more
    // simply widens the field.
    const qint64 hours = milliseconds / 3600000;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(hours, 2, 10, QChar('0'))
        .arg(milliseconds / 60000 % 60, 2, 10, QChar('0'))
        .arg(milliseconds / 1000 % 60, 2, 10, QChar('0'))
        .arg(milliseconds % 1000, 3, 10, QChar('0'));
}

void TfSauvegarde::closeEvent(QCloseEvent *event)
{
    // Refusing to close while a job runs keeps the window, and its log connection, alive until the
    // job finishes.
    if (job->isRunning()) {
        platform::ShowWarning(QStringLiteral("Une sauvegarde ou une restauration est en cours : attendez sa fin "
                                             "avant de fermer la fenêtre."));
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
