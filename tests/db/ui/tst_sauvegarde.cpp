/*
 * Tests the backup and restore window TfSauvegarde against test databases. It checks how the
 * window registry opens the window from its two menus, and the buttons that fill the file paths.
 * It also checks backups and restores run from button clicks as background jobs: w.job is the job
 * a click starts, and tests wait on it before reading the mLog text. Every finished run must end
 * its log with a line matching Outcome. The failure cases (missing folder, database in use,
 * truncated backup) expect one "problème :" line and an unchanged target. Further tests cover the
 * confirmed hotkey delete of the demonstration database and durationText.
 */
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TableChecksums.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "db/DatabaseBackup.h"
#include "db/ui/TfSauvegarde.h"
#include "platform/desktop/BackgroundJob.h"
#include "session/AppValues.h"
#include "session/TConfig.h"
#include "session/ui/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

// Account for calling BackupDatabase directly, outside the window, to prepare backup files for the
// restore tests.
const ServiceAccount Account{QString(), TestServerAccount.user, TestServerAccount.password};
// The outcome line, for example "Sauvegarde OK - durée de l'opération : 00:01:02:345". The hours
// need exactly two digits, so a run of 100 hours or more would not match.
const QRegularExpression Outcome(R"(^(Sauvegarde|Restauration) (OK|KO) - durée de l'opération : \d\d:\d\d:\d\d:\d\d\d$)");

QStringList logLines(const TfSauvegarde &w)
{
    // SkipEmptyParts drops blank lines, so last() is the final written line, which the tests
    // expect to be the outcome.
    return w.findChild<QPlainTextEdit *>("mLog")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// Clicks a button and waits for the job it starts; true when the job ran in the background (the click returned
// before the job's end).
bool clickAndWait(TfSauvegarde &w, QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Read right after the click. If the click had run the job to its end before returning,
    // isRunning would already be false here.
    const bool background = w.job->isRunning();
    w.job->waitForFinished();
    return background;
}

} // namespace

class TestSauvegardeWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachMenuShowsItsButton()
    {
        TestDatabase tdb(TestDatabase::Empty);
        AppValues values;
        values.aSave = "/sauvegardes/BRISANE.FBK";
        WorkContext context{.database = &tdb.db(), .values = &values};
        const session::WindowEntry *entry = session::WindowRegistry::instance().find("sauvegarde");
        QVERIFY(entry);
        // Keys each menu place as "start:" or "admin:" plus its path, so the two places can be
        // checked and their args passed to create.
        QHash<QString, QVariantMap> places;
        for (const MenuItemPlace &item : MenuItemsOpening("sauvegarde"))
            places.insert((item.bar == MenuBar::Start ? "start:" : "admin:") + item.row.path, item.row.args);
        QVERIFY(places.contains("admin:Outils/Sauvegarde"));
        QVERIFY(places.contains("start:Outils/Sauvegarde Restauration"));

        // Created with the admin place's args, the window shows only the backup button. It fills
        // eBRZ from the database path and eFBK from values.aSave.
        std::unique_ptr<QWidget> backup(entry->create(context, places.value("admin:Outils/Sauvegarde")));
        auto *b = qobject_cast<TfSauvegarde *>(backup.get());
        QVERIFY(b);
        QVERIFY(!b->findChild<QPushButton *>("bbSauvegarde")->isHidden());
        QVERIFY(b->findChild<QPushButton *>("bbRestauration")->isHidden());
        QCOMPARE(b->windowTitle(), QString("Sauvegarde"));
        QCOMPARE(b->findChild<QLineEdit *>("eBRZ")->text(), tdb.path());
        QCOMPARE(b->findChild<QLineEdit *>("eFBK")->text(), QString("/sauvegardes/BRISANE.FBK"));

        // The start menu's args give the reverse: restore shown, backup hidden.
        std::unique_ptr<QWidget> restore(entry->create(context, places.value("start:Outils/Sauvegarde Restauration")));
        auto *r = qobject_cast<TfSauvegarde *>(restore.get());
        QVERIFY(r->findChild<QPushButton *>("bbSauvegarde")->isHidden());
        QVERIFY(!r->findChild<QPushButton *>("bbRestauration")->isHidden());
    }

    void fileButtonsFillThePaths()
    {
        TestDatabase tdb(TestDatabase::Empty);
        QTemporaryDir home;
        AppValues values;
        // adUserPath ends with "/". The save dialog's start folder is this path plus "Save/".
        values.adUserPath = home.path() + "/";
        TfSauvegarde w(WorkContext{.database = &tdb.db(), .values = &values});
        DesktopRecorder desktop;
        desktop.chosen = "/donnees/AUTRE.BRZ";
        QTest::mouseClick(w.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(w.findChild<QLineEdit *>("eBRZ")->text(), QString("/donnees/AUTRE.BRZ"));
        QVERIFY(desktop.requests.last().filter.contains("*.BRZ"));
        desktop.chosen = "/donnees/copie.FBK";
        QTest::mouseClick(w.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
        QCOMPARE(w.findChild<QLineEdit *>("eFBK")->text(), QString("/donnees/copie.FBK"));
        QCOMPARE(desktop.requests.last().kind, platform::FileDialogKind::Save);
        QVERIFY(desktop.requests.last().filter.contains("*.FBK"));
        QCOMPARE(desktop.requests.last().start, home.path() + "/Save/");
        // An empty choice stands for a cancelled dialog, and the FBK path stays as it was.
        desktop.chosen.clear(); // cancelled: the path stays
        QTest::mouseClick(w.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
        QCOMPARE(w.findChild<QLineEdit *>("eFBK")->text(), QString("/donnees/copie.FBK"));
    }

    void backupShowsItsLinesAndDuration()
    {
        TestDatabase tdb(TestDatabase::Demo);
        QTemporaryDir dir;
        TfSauvegarde w(WorkContext{.database = &tdb.db()}, TfSauvegarde::Purpose::Backup);
        w.show();
        w.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("BRISANE.FBK"));
        // Old log text, which the run must replace rather than append to.
        w.findChild<QPlainTextEdit *>("mLog")->setPlainText("ancien journal");
        QTest::mouseClick(w.findChild<QPushButton *>("bbSauvegarde"), Qt::LeftButton);
        QVERIFY(w.job->isRunning());
        // While the job runs, the start button and both file buttons are disabled, so neither the
        // paths nor a second job can start.
        QVERIFY(!w.findChild<QPushButton *>("bbSauvegarde")->isEnabled()); // no second job while one runs
        QVERIFY(!w.findChild<QPushButton *>("BitBtn1")->isEnabled() && !w.findChild<QPushButton *>("BitBtn2")->isEnabled());
        w.job->waitForFinished();
        QVERIFY(w.findChild<QPushButton *>("bbSauvegarde")->isEnabled());
        const QStringList lines = logLines(w);
        QVERIFY(!lines.contains("ancien journal"));
        // More than five lines show that progress lines were written, not just the outcome.
        QVERIFY2(lines.size() > 5, qPrintable(lines.join('\n')));
        QVERIFY2(lines.last().startsWith("Sauvegarde OK - ") && Outcome.match(lines.last()).hasMatch(),
                 qPrintable(lines.last()));
        QVERIFY(QFile(dir.filePath("BRISANE.FBK")).size() > 0);
        SaveScreenshot(w, "sauvegarde");
    }

    // the engine's English lines show as French progress lines; its own words go to the day's log
    void progressLinesAreFrenchAndTheEngineLinesAreLogged()
    {
        TempUserFolder home;
        TestDatabase tdb(TestDatabase::Demo);
        QTemporaryDir dir;
        TfSauvegarde backup(WorkContext{.database = &tdb.db()}, TfSauvegarde::Purpose::Backup);
        backup.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("BRISANE.FBK"));
        QVERIFY(clickAndWait(backup, backup.findChild<QPushButton *>("bbSauvegarde")));
        TfSauvegarde restore(WorkContext{.database = &tdb.db()}, TfSauvegarde::Purpose::Restore);
        restore.findChild<QLineEdit *>("eBRZ")->setText(dir.filePath("restauree.brz"));
        restore.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("BRISANE.FBK"));
        QVERIFY(clickAndWait(restore, restore.findChild<QPushButton *>("bbRestauration")));
        // Words from the backup engine's raw English output. None may reach the window; the raw
        // lines go to the log file named by Config()->FFileLog instead.
        const QRegularExpression english(R"(gbak|\b(writing|restoring|records|table \S+ is|bytes|going home)\b)");
        for (TfSauvegarde *w : {&backup, &restore}) {
            const QStringList lines = logLines(*w);
            QVERIFY2(lines.filter(english).isEmpty(), qPrintable(lines.filter(english).join('\n')));
            QVERIFY2(lines.contains("Données de la table LIVRAISONS0"), qPrintable(lines.join('\n')));
            QVERIFY(Outcome.match(lines.last()).hasMatch());
        }
        // Per-table progress appears as French counts ("N enregistrements écrits" for backup, "N
        // enregistrements restaurés" for restore), more than five of each.
        QVERIFY(logLines(backup).filter(QRegularExpression("^\\d+ enregistrements écrits$")).size() > 5);
        QVERIFY(logLines(restore).filter(QRegularExpression("^\\d+ enregistrements restaurés$")).size() > 5);
        QFile log(Config()->FFileLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // The log file holds the source and destination of the backup, and the raw engine lines
        // that the window translated.
        QVERIFY(logged.contains("Sauvegarde de " + tdb.path() + " dans " + dir.filePath("BRISANE.FBK")));
        QVERIFY(logged.contains("gbak:    writing data for table LIVRAISONS0"));
        QVERIFY(logged.contains("gbak:restoring data for table LIVRAISONS0"));
    }

    void backupIntoAMissingFolderShowsTheReason()
    {
        TempUserFolder home;
        TestDatabase tdb(TestDatabase::Empty);
        QTemporaryDir dir;
        TfSauvegarde w(WorkContext{.database = &tdb.db()}, TfSauvegarde::Purpose::Backup);
        // The folder "absent" does not exist inside the temporary directory, so the backup cannot
        // create its file.
        w.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("absent/BRISANE.FBK"));
        QVERIFY(clickAndWait(w, w.findChild<QPushButton *>("bbSauvegarde")));
        const QStringList lines = logLines(w);
        QVERIFY2(lines.last().startsWith("Sauvegarde KO - ") && Outcome.match(lines.last()).hasMatch(),
                 qPrintable(lines.join('\n')));
        // The trailing dot requires at least one character after "problème :", so a line with an
        // empty reason does not count. Exactly one reason is expected.
        const QStringList reasons = lines.filter(QRegularExpression("^problème :."));
        QCOMPARE(reasons.size(), 1);
        // The same reason line is written to brz.log in the user's data folder.
        QFile log(home.dataFolder() + "brz.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(reasons.first()));
        QVERIFY(!QFile::exists(dir.filePath("absent/BRISANE.FBK")));
    }

    void restoreLinesArriveWhileItRuns()
    {
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        // Checksums of the demo tables, taken before the backup. The restored file must match
        // them.
        const auto sums = TableChecksums(demo.db());
        QVERIFY(BackupDatabase(Account, demo.path(), dir.filePath("demo.fbk")));
        TestDatabase main(TestDatabase::Empty);
        // Connected before the restore, so the test can see whether the window releases the
        // program's connection first.
        main.db().connect();
        TfSauvegarde w(WorkContext{.database = &main.db()}, TfSauvegarde::Purpose::Restore);
        w.show();
        w.findChild<QLineEdit *>("eBRZ")->setText(dir.filePath("restauree.brz"));
        w.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("demo.fbk"));
        int whileRunning = 0;
        int afterEnd = 0;
        // Counts each log change, split by whether the job was still running. More than five while
        // running shows that lines arrive as the restore proceeds, not all at its end.
        connect(w.findChild<QPlainTextEdit *>("mLog"), &QPlainTextEdit::textChanged, this, [&] { ++(w.job->isRunning() ? whileRunning : afterEnd); });
        QVERIFY(clickAndWait(w, w.findChild<QPushButton *>("bbRestauration")));
        QVERIFY(!main.db().connected()); // the program's connection was let go first
        QVERIFY2(whileRunning > 5, qPrintable(QString::number(whileRunning)));
        const QStringList lines = logLines(w);
        QVERIFY2(Outcome.match(lines.last()).hasMatch() && lines.last().startsWith("Restauration OK"),
                 qPrintable(lines.join('\n')));
        QCOMPARE(TableChecksumsOf(dir.filePath("restauree.brz")), sums);
        SaveScreenshot(w, "sauvegarde-restauration");
    }

    void restoreOverADatabaseInUseShowsItsMessage()
    {
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        QVERIFY(BackupDatabase(Account, demo.path(), dir.filePath("demo.fbk")));
        TestDatabase target(TestDatabase::Empty);
        target.exec("create table GARDE (V varchar(10))");
        target.exec("insert into GARDE values ('intacte')");
        const auto before = TableChecksums(target.db());
        // A second connection holds the target open, so the restore over it must fail.
        fb::Database other; // another connection of the program works on it
        TestDatabase::configure(other, target.path());
        other.connect();
        TfSauvegarde w(WorkContext{.database = &demo.db()}, TfSauvegarde::Purpose::Restore);
        // The restore target is the database in use; the window's own database is the demo.
        w.findChild<QLineEdit *>("eBRZ")->setText(target.path());
        w.findChild<QLineEdit *>("eFBK")->setText(dir.filePath("demo.fbk"));
        QVERIFY(clickAndWait(w, w.findChild<QPushButton *>("bbRestauration")));
        const QString log = w.findChild<QPlainTextEdit *>("mLog")->toPlainText();
        QVERIFY2(log.contains("problème :"), qPrintable(log));
        QVERIFY(logLines(w).last().startsWith("Restauration KO"));
        other.disconnect();
        QCOMPARE(TableChecksums(target.db()), before);
    }

    // A backup cut in half: the restore fails, the window says "problème :" with the reason, and the database it
    // would have replaced is as it was.
    void restoreOfAHalfBackupSaysTheProblemAndKeepsTheDatabase()
    {
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        QVERIFY(BackupDatabase(Account, demo.path(), dir.filePath("demo.fbk")));
        QFile whole(dir.filePath("demo.fbk"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile half(dir.filePath("half.fbk"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        // The first half of the backup's bytes: with a 10000-byte file, 5000 are copied.
        half.write(whole.read(whole.size() / 2));
        half.close();
        TestDatabase target(TestDatabase::Empty);
        target.exec("create table GARDE (V varchar(10))");
        target.exec("insert into GARDE values ('intacte')");
        const auto before = TableChecksums(target.db());
        TfSauvegarde w(WorkContext{.database = &target.db()}, TfSauvegarde::Purpose::Restore);
        w.findChild<QLineEdit *>("eBRZ")->setText(target.path());
        w.findChild<QLineEdit *>("eFBK")->setText(half.fileName());
        QTest::mouseClick(w.findChild<QPushButton *>("bbRestauration"), Qt::LeftButton);
        auto *log = w.findChild<QPlainTextEdit *>("mLog");
        // Polls the event loop for up to 120000 ms (two minutes) until the outcome line appears,
        // instead of waiting on the job.
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("Restauration KO - "), 120000);
        const QStringList problems = log->toPlainText().split('\n').filter(QRegularExpression("^problème :."));
        QVERIFY2(problems.size() == 1, qPrintable(log->toPlainText()));
        SaveScreenshot(w, "sauvegarde-restauration-incomplete");
        QCOMPARE(TableChecksums(target.db()), before);
        // The target's folder, hidden files included, must hold only the database file, so the
        // failed restore left no file of its own there.
        QCOMPARE(QDir(QFileInfo(target.path()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(target.path()).fileName()});
    }

    // Ctrl+F2 is an application-wide shortcut. The test calls HotKeyDelete directly, first
    // answering no and then yes.
    void hotKeyDeletesTheDemonstrationDatabaseOnlyWhenConfirmed()
    {
        QTemporaryDir dir;
        AppValues values;
        values.adBDD = dir.filePath("BRISANE_DEMO.BRZ");
        QFile demo(values.adBDD);
        QVERIFY(demo.open(QIODevice::WriteOnly));
        demo.write("base");
        demo.close();
        // Built with values only and no database, which is enough for the delete.
        TfSauvegarde w(WorkContext{.values = &values});
        QCOMPARE(w.findChild<QShortcut *>("MyHotkey")->key(), QKeySequence(Qt::CTRL | Qt::Key_F2));
        QCOMPARE(w.findChild<QShortcut *>("MyHotkey")->context(), Qt::ApplicationShortcut);
        {
            MessageRecorder cancel(false);
            w.HotKeyDelete();
            QCOMPARE(cancel.texts, QStringList{"Attention ! Vous allez effacer la base de données, voulez-vous "
                                               "vraiment continuer ?"});
            QVERIFY(QFile::exists(values.adBDD));
        }
        MessageRecorder yes(true);
        w.HotKeyDelete();
        QCOMPARE(yes.last(), QString("base de données détruite"));
        QVERIFY(!QFile::exists(values.adBDD));
    }

    // 3723004 ms = 3600000 + 120000 + 3000 + 4, giving 01:02:03:004. 90061001 ms = 25 × 3600000 +
    // 60000 + 1000 + 1, giving 25:01:01:001, so hours are not wrapped at 24.
    void durationIsHoursMinutesSecondsMilliseconds_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "00:00:00:000";
        QTest::newRow("all parts") << qint64(3723004) << "01:02:03:004";
        QTest::newRow("a day and more") << qint64(90061001) << "25:01:01:001";
    }
    void durationIsHoursMinutesSecondsMilliseconds()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(TfSauvegarde::durationText(milliseconds), text);
    }
};
CADRELLE_TEST(TestSauvegardeWindow)

#include "tst_sauvegarde.moc"
