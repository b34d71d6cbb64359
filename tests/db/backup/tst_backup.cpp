#include "TableChecksums.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DatabaseBackup.h"
#include "platform/fb/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace
{

// First field left empty; user and password come from TestServerAccount.
const ServiceAccount Account{QString(), TestServerAccount.user, TestServerAccount.password};

// Only a TCP connect within one second; the server tests skip when it fails.
bool serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

// An unreadable or missing file gives an empty array, so it compares equal to an empty file.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The demonstration database backed up into `folder`/demo.fbk; its checksums.
QMap<QString, QString> demoBackup(TestDatabase &demo, const QString &folder)
{
    // Checksums are taken before the backup. qFatal aborts the whole run rather than failing one
    // test, since every later check would rest on this file.
    const auto sums = TableChecksums(demo.db());
    QString reason;
    if (!BackupDatabase(Account, demo.path(), folder + "/demo.fbk", {}, &reason))
        qFatal("backup of the demonstration database failed: %s", qPrintable(reason));
    return sums;
}

struct CliRun {
    // Stays -1 when the child did not finish within three minutes or crashed, so tests can tell
    // these apart from an exit with an error code.
    int exitCode = -1;
    QString out;
    QString err;
};

QString cliPath()
{
    return QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli";
}

CliRun runCli(const QStringList &args)
{
    // 180000 ms is three minutes; on timeout the empty run is returned.
    QProcess p;
    p.start(cliPath(), args);
    CliRun run;
    if (!p.waitForFinished(180000))
        return run;
    // A crash, such as a kill, yields -1 whatever exit code the process reports.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The files of a folder, hidden ones (what a killed or failed run leaves) included.
QStringList filesIn(const QString &folder)
{
    // Sorted by name, so before and after lists compare directly. Hidden is needed for the
    // dot-prefixed ".name.part-" files a restore works in.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The permission bits of a file, as chmod writes them.
int modeOf(const QString &path)
{
    struct stat info {};
    // The 07777 mask drops the file-type bits: a regular file at 0100600 gives 0600. A failed stat
    // gives -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The first half of `source`'s bytes, as a copy cut short leaves a backup.
void writeFirstHalf(const QString &source, const QString &target)
{
    // Integer halving rounds down: 3158017 bytes gives a 1579008-byte file. A short write aborts
    // the run.
    const QByteArray whole = contentOf(source);
    QFile half(target);
    if (!half.open(QIODevice::WriteOnly) || half.write(whole.left(whole.size() / 2)) != whole.size() / 2)
        qFatal("cannot write %s", qPrintable(target));
}

// The demonstration database copied to `path`, closed, readable by its owner only.
void copyDemoTo(const QString &path, int extraRows = 0)
{
    // Each call builds a fresh demonstration database, so the ballast never reaches other tests.
    TestDatabase demo(TestDatabase::Demo);
    if (extraRows > 0) {
        // ballast that makes the restore last a few seconds
        demo.exec("create table LEST (ID integer, T varchar(200))");
        // Loops extraRows times, each row holding a 180-character string: 150000 rows add about 27
        // MB of text.
        demo.exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                 "insert into LEST values (:i, lpad('', 180, 'x')); i = i + 1; end end")
                      .arg(extraRows));
    }
    // Closed before the copy, so the copy is taken while no connection from this process holds the
    // file.
    demo.db().disconnect();
    if (!QFile::copy(demo.path(), path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        qFatal("cannot copy the demonstration database to %s", qPrintable(path));
}

} // namespace

class TestBackupRestore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void embeddedRoundTripKeepsEveryRow()
    {
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        const auto sums = TableChecksums(demo.db());
        // The first ':' field of LIVRAISONS0's checksum must be positive, so the round trip is
        // checked against a table that has content.
        QVERIFY(sums.value("LIVRAISONS0").section(':', 0, 0).toInt() > 0);
        QStringList lines;
        QString reason;
        QVERIFY2(BackupDatabase(Account, demo.path(), dir.filePath("demo.fbk"),
                                [&](const QString &l) { lines << l; }, &reason),
                 qPrintable(reason));
        // The callback receives the engine's lines while the backup runs, and a real backup yields
        // more than five of them.
        QVERIFY(lines.size() > 5);
        // Exactly one file: no temporary file is left beside the backup.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.fbk"});

        // a path with no file: the restore creates it
        const QString copy = dir.filePath("copie/restauree.brz");
        QDir().mkpath(dir.filePath("copie"));
        // The target does not exist yet; the true passed as the last argument is the same flag
        // that, further on, lets a restore replace an existing database.
        RestoreDatabase(Account, dir.filePath("demo.fbk"), copy, true);
        QCOMPARE(TableChecksumsOf(copy), sums);

        // an existing database is replaced
        {
            // Scoped, so this connection is gone before the restore tries to replace the file.
            fb::Database changed;
            TestDatabase::configure(changed, copy);
            changed.executeImmediate("delete from SOCIETE");
            changed.executeImmediate("insert into SOCIETE (NVARIABLE, DATA) values ('AJOUT', 'x')");
            changed.disconnect();
        }
        // Shows the edit is visible, so the equality after the second restore proves a
        // replacement.
        QVERIFY(TableChecksumsOf(copy) != sums);
        RestoreDatabase(Account, dir.filePath("demo.fbk"), copy, true);
        QCOMPARE(TableChecksumsOf(copy), sums);
    }

    void serverRoundTripKeepsEveryRow()
    {
        if (!serverAnswers())
            QSKIP("No Firebird server on 127.0.0.1:3050: start it with scripts/start-firebird-server.sh");
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        // Qt's permission flags are hexadecimal: 0x7777 gives read, write and execute to owner,
        // user, group and others, so the server process can create its files in the folder; 0x6666
        // below gives read and write.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const auto sums = demoBackup(demo, dir.path());
        QFile::setPermissions(dir.filePath("demo.fbk"), QFileDevice::Permissions(0x6666));
        // the demonstration database on the server, backed up there and restored to a new path there
        const QString onServer = "localhost:" + dir.filePath("serveur.fdb");
        RestoreDatabase(Account, dir.filePath("demo.fbk"), onServer, true);
        QStringList lines;
        QString reason;
        QVERIFY2(BackupDatabase(Account, onServer, dir.filePath("serveur.fbk"), [&](const QString &l) { lines << l; },
                                &reason),
                 qPrintable(reason));
        QVERIFY(QFile::exists(dir.filePath("serveur.fbk"))); // on the server's disk, which is this one
        QVERIFY(!lines.isEmpty());
        const QString copy = "localhost:" + dir.filePath("copie.fdb");
        RestoreDatabase(Account, dir.filePath("serveur.fbk"), copy, true);
        QCOMPARE(TableChecksumsOf(copy), sums);
        // Both databases were made through the server, so they are dropped through it.
        fb::Database::dropDatabase(copy, Account.user, Account.password);
        fb::Database::dropDatabase(onServer, Account.user, Account.password);
    }

    // Through a server, which cannot rename: a half backup neither replaces a database there nor leaves a new one,
    // and a backup onto the database's own path is refused.
    void serverRefusesAHalfBackupAndItsOwnFile()
    {
        if (!serverAnswers())
            QSKIP("No Firebird server on 127.0.0.1:3050: start it with scripts/start-firebird-server.sh");
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const auto sums = demoBackup(demo, dir.path());
        writeFirstHalf(dir.filePath("demo.fbk"), dir.filePath("half.fbk"));
        for (const char *name : {"demo.fbk", "half.fbk"})
            QFile::setPermissions(dir.filePath(name), QFileDevice::Permissions(0x6666));
        const QString onServer = "localhost:" + dir.filePath("serveur.fdb");
        RestoreDatabase(Account, dir.filePath("demo.fbk"), onServer, false);

        // A readable demo.fbk first made onServer; the half backup, even with replace allowed,
        // must throw and leave it unchanged.
        QVERIFY_THROWS_EXCEPTION(platform::Error, RestoreDatabase(Account, dir.filePath("half.fbk"), onServer, true));
        QCOMPARE(TableChecksumsOf(onServer), sums);
        const QString fresh = "localhost:" + dir.filePath("nouvelle.fdb");
        // Without replace, onto a new path: nothing may be created there.
        QVERIFY_THROWS_EXCEPTION(platform::Error, RestoreDatabase(Account, dir.filePath("half.fbk"), fresh, false));
        QVERIFY(!QFileInfo::exists(dir.filePath("nouvelle.fdb")));
        // onServer exists and replace is false, so the request is refused before the engine runs.
        QVERIFY_THROWS_EXCEPTION(BackupRefused, RestoreDatabase(Account, dir.filePath("demo.fbk"), onServer, false));
        QString reason;
        // Backing up onto the database's own path fails with a reason, not an exception.
        QVERIFY(!BackupDatabase(Account, onServer, dir.filePath("serveur.fdb"), {}, &reason));
        QVERIFY2(reason.contains("sur la base elle-même"), qPrintable(reason));
        QCOMPARE(TableChecksumsOf(onServer), sums);
        const QStringList left = filesIn(dir.path());
        // Exactly these three files: no temporary file from the failed restores or the refused
        // backup is left.
        QVERIFY2(left == QStringList({"demo.fbk", "half.fbk", "serveur.fdb"}), qPrintable(left.join(", ")));
        fb::Database::dropDatabase(onServer, Account.user, Account.password);
    }

    void failedBackupLogsItsReasonAndKeepsThePreviousBackup()
    {
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Empty);
        QTemporaryDir dir;
        QString reason;
        // into a folder that does not exist
        const QString missing = dir.filePath("absent/copie.fbk");
        // The parent folder "absent" is never created, so the backup cannot be written.
        QVERIFY(!BackupDatabase(Account, demo.path(), missing, {}, &reason));
        QVERIFY(!reason.isEmpty());
        // the reason names the backup file the user asked for, not the file it is first written to
        QVERIFY2(reason.contains(missing) && !reason.contains(".part"), qPrintable(reason));
        QVERIFY(!QFile::exists(missing));
        const QString log = QString::fromUtf8(contentOf(home.dataFolder() + "brz.log"));
        QVERIFY2(log.contains("problème :" + reason), qPrintable(log)); // the log was created for it

        // a failing backup over a good one leaves the good one
        const QString good = dir.filePath("bonne.fbk");
        QVERIFY(BackupDatabase(Account, demo.path(), good));
        const QByteArray before = contentOf(good);
        // The source database does not exist, so this backup fails after a good backup was made at
        // the same path.
        QVERIFY(!BackupDatabase(Account, dir.filePath("pas-de-base.fdb"), good, {}, &reason));
        QCOMPARE(contentOf(good), before);
        // Only the good backup remains: the failed run left no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"bonne.fbk"});
    }

    void restoreOverADatabaseInUseLeavesIt()
    {
        TestDatabase demo(TestDatabase::Demo);
        QTemporaryDir dir;
        demoBackup(demo, dir.path());
        TestDatabase target(TestDatabase::Empty);
        target.exec("create table GARDE (V varchar(10))");
        target.exec("insert into GARDE values ('intacte')");
        const auto before = TableChecksums(target.db());
        // A second open connection keeps the database in use while the restore tries to replace
        // it.
        target.db().connect(); // another connection works on it
        QVERIFY(target.db().connected());
        try {
            RestoreDatabase(Account, dir.filePath("demo.fbk"), target.path(), true);
            QFAIL("a database in use was replaced");
        } catch (const fb::Error &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // Closed before the checksums, which read the database themselves.
        target.db().disconnect();
        QCOMPARE(TableChecksums(target.db()), before);
    }

    void restoreOfABrokenBackupLeavesTheDatabase()
    {
        TestDatabase target(TestDatabase::Empty);
        target.exec("create table GARDE (V varchar(10))");
        target.exec("insert into GARDE values ('intacte')");
        const auto before = TableChecksums(target.db());
        QTemporaryDir dir;
        QFile broken(dir.filePath("abimee.fbk"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' carry no backup header, so the engine rejects the file.
        broken.write(QByteArray(4096, 'x'));
        broken.close();
        QVERIFY_THROWS_EXCEPTION(fb::Error, RestoreDatabase(Account, broken.fileName(), target.path(), true));
        QCOMPARE(TableChecksums(target.db()), before);
    }
};
CADRELLE_TEST(TestBackupRestore)

// cadrelle-cli backup and restore, run as the real program.
class TestBackupCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void backupThenRestoreThroughTheCommandLine()
    {
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Demo);
        // Taking the checksums also closes the database, so the child process can open it.
        const auto sums = TableChecksums(demo.db()); // and closed: the tool opens it in its own process
        QTemporaryDir dir;
        const QString fbk = dir.filePath("demo.fbk");
        CliRun run = runCli({"backup", demo.path(), fbk, "--verbose"});
        // On failure the message shows the code, stderr and the last 300 characters of stdout.
        QVERIFY2(run.exitCode == 0, qPrintable(QString::number(run.exitCode) + run.err + run.out.right(300)));
        QVERIFY(run.out.count('\n') > 5); // the service's lines
        QVERIFY(QFile::exists(fbk));

        const QString copy = dir.filePath("copie.brz");
        run = runCli({"restore", fbk, copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Without --verbose a successful restore prints nothing on stdout.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(TableChecksumsOf(copy), sums);

        // an existing database is replaced only when asked
        run = runCli({"restore", fbk, copy});
        QCOMPARE(run.exitCode, 2); // refused, as an impossible request
        QVERIFY2(run.err.contains("existe déjà"), qPrintable(run.err));
        QCOMPARE(TableChecksumsOf(copy), sums);
        run = runCli({"restore", fbk, copy, "--replace"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(TableChecksumsOf(copy), sums);
    }

    void failuresExitNonZeroWithTheirText()
    {
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Empty);
        // Closed so that the tool, in its own process, can open it.
        demo.db().disconnect();
        QTemporaryDir dir;
        const QString missing = dir.filePath("absent/copie.fbk");
        CliRun run = runCli({"backup", demo.path(), missing});
        // Non-zero yet not -1: the tool ran to an exit and reported a failure, rather than
        // crashing or timing out.
        QVERIFY(run.exitCode != 0 && run.exitCode != -1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(!QFile::exists(missing));
        // Nothing is left in the folder, not even a hidden temporary file.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

        run = runCli({"restore", dir.filePath("absente.fbk"), dir.filePath("x.fdb"), "--replace"});
        QVERIFY(run.exitCode != 0 && run.exitCode != -1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("x.fdb")));

        run = runCli({"backup", demo.path()});
        // A backup without a target is a usage error: code 2 with the usage text.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("utilisation"));
    }

    // "backup db.fdb good.fbk, then half of good.fbk copied to half.fbk, then restore half.fbk db.fdb --replace":
    // the engine restores what it can read and says so only on the terminal; the restore fails and the target
    // stays as it was.
    void halfBackupFailsAndChangesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("replace");
        QTest::newRow("restore half.fbk db.fdb --replace") << "db.fdb" << true;
        QTest::newRow("restore half.fbk to a new name") << "nouvelle.fdb" << false;
        QTest::newRow("restore half.fbk to a new name --replace") << "nouvelle.fdb" << true;
    }
    void halfBackupFailsAndChangesNothing()
    {
        QFETCH(QString, target);
        QFETCH(bool, replace);
        TempUserFolder home;
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        copyDemoTo(db);
        const auto sums = TableChecksumsOf(db);
        CliRun run = runCli({"backup", db, dir.filePath("good.fbk")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        writeFirstHalf(dir.filePath("good.fbk"), dir.filePath("half.fbk"));
        // Snapshot taken after half.fbk exists, so any file the restore leaves shows as a
        // difference.
        const QStringList files = filesIn(dir.path());

        QStringList args{"restore", dir.filePath("half.fbk"), dir.filePath(target)};
        if (replace)
            args << "--replace";
        run = runCli(args);
        // 1 is a failed run, unlike 2, the code for a refused request.
        QVERIFY2(run.exitCode == 1, qPrintable(QString::number(run.exitCode) + run.out + run.err));
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(filesIn(dir.path()), files); // no new database, no temporary file
        QCOMPARE(TableChecksumsOf(db), sums);
    }

    // "backup db.fdb db.fdb" would put the backup in the database's place, "restore X.fbk X.fbk --replace" would
    // consume the backup; a restore onto an existing database needs --replace. Refused, nothing touched.
    void requestsOntoTheirOwnFileAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup db.fdb db.fdb") << QStringList{"backup", "db.fdb", "db.fdb"} << "sur la base elle-même";
        QTest::newRow("backup onto a link to the database")
            << QStringList{"backup", "db.fdb", "lien.fdb"} << "sur la base elle-même";
        QTest::newRow("restore X.fbk X.fbk --replace")
            << QStringList{"restore", "X.fbk", "X.fbk", "--replace"} << "sur sa propre sauvegarde";
        QTest::newRow("restore onto a link to the backup")
            << QStringList{"restore", "X.fbk", "lien.fbk", "--replace"} << "sur sa propre sauvegarde";
        QTest::newRow("restore onto an existing database without --replace")
            << QStringList{"restore", "X.fbk", "db.fdb"} << "existe déjà";
    }
    void requestsOntoTheirOwnFileAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TempUserFolder home;
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        copyDemoTo(db);
        QVERIFY(runCli({"backup", db, dir.filePath("X.fbk")}).exitCode == 0);
        // The links let the refusals be checked when the same file is reached under another name.
        QVERIFY(QFile::link(db, dir.filePath("lien.fdb")));
        QVERIFY(QFile::link(dir.filePath("X.fbk"), dir.filePath("lien.fbk")));
        const QByteArray database = contentOf(db);
        const QByteArray backup = contentOf(dir.filePath("X.fbk"));
        const QStringList files = filesIn(dir.path());

        // Turns each name into a path inside the folder; args[0], the command, and the options are
        // left as they are.
        for (int i = 1; i < args.size(); ++i)
            if (!args.at(i).startsWith("--"))
                args[i] = dir.filePath(args.at(i));
        const CliRun run = runCli(args);
        QVERIFY2(run.exitCode == 2, qPrintable(QString::number(run.exitCode) + run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(contentOf(db), database);
        QCOMPARE(contentOf(dir.filePath("X.fbk")), backup);
        QCOMPARE(filesIn(dir.path()), files);
        // The database still opens through the tool after the refusal.
        QCOMPARE(runCli({"info", db}).exitCode, 0);
    }

    // A restore killed half way (kill -9 after 0.3 s) leaves nothing under the final name; the next run removes
    // what it left and restores.
    void killedRestoreLeavesNothingUnderTheFinalName_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("replace");
        QTest::newRow("to a new name") << "nouvelle.fdb" << false;
        QTest::newRow("replacing a database") << "db.fdb" << true;
    }
    void killedRestoreLeavesNothingUnderTheFinalName()
    {
        QFETCH(QString, target);
        QFETCH(bool, replace);
        TempUserFolder home;
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        // 150000 rows of ballast make the restore last long enough to be killed while it writes.
        copyDemoTo(db, 150000);
        const QString fbk = dir.filePath("grosse.fbk");
        QVERIFY(runCli({"backup", db, fbk}).exitCode == 0);
        const auto sums = TableChecksumsOf(db);
        const QStringList files = filesIn(dir.path());
        QStringList args{"restore", fbk, dir.filePath(target)};
        if (replace)
            args << "--replace";
        // The killed run works in a hidden ".<target>.part-…" file beside the target, which this
        // lambda finds.
        const auto temporaryFile = [&] { return filesIn(dir.path()).filter("." + target + ".part-"); };

        QProcess killed;
        QElapsedTimer clock;
        killed.start(cliPath(), args);
        QVERIFY(killed.waitForStarted());
        clock.start();
        // Waits, for up to 60 s, until the temporary file exists and at least 300 ms have passed,
        // so the kill lands in the middle of the write.
        QTRY_VERIFY_WITH_TIMEOUT(!temporaryFile().isEmpty() && clock.elapsed() >= 300, 60000);
        if (killed.state() != QProcess::Running)
            QSKIP("the restore ended before it could be killed");
        killed.kill();
        QVERIFY(killed.waitForFinished());
        // kill() sends SIGKILL on Unix, which Qt reports as a crash exit.
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        // Exactly one temporary file is left, under its own name, never under the target's.
        QCOMPARE(temporaryFile().size(), 1); // what the killed run left, under its own name
        if (replace)
            QCOMPARE(TableChecksumsOf(db), sums);
        else
            QVERIFY2(!QFileInfo::exists(dir.filePath(target)), "a half-made database under the final name");

        const CliRun again = runCli(args);
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(TableChecksumsOf(dir.filePath(target)), sums);
        // Expected afterwards: the files as before plus the target when it is new, re-sorted to
        // match filesIn; the leftover temporary file must be gone.
        QStringList expected = files;
        if (!expected.contains(target)) {
            expected << target;
            expected.sort();
        }
        QCOMPARE(filesIn(dir.path()), expected);
    }

    // Backups hold the whole business: they, and the databases restored from them, are readable by their owner
    // only, whatever the previous backup's mode.
    void backupsAreReadableByTheirOwnerOnly_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::newRow("a new backup") << false;
        QTest::newRow("over a backup readable by all") << true;
    }
    void backupsAreReadableByTheirOwnerOnly()
    {
        QFETCH(bool, previous);
        TempUserFolder home;
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        copyDemoTo(db);
        const QString fbk = dir.filePath("db.fbk");
        if (previous) {
            QVERIFY(runCli({"backup", db, fbk}).exitCode == 0);
            // 0644 makes the previous backup readable by all; the new backup must not inherit that
            // mode.
            QVERIFY(::chmod(QFile::encodeName(fbk).constData(), 0644) == 0);
        }
        const CliRun run = runCli({"backup", db, fbk});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // 0600 whether the file was new or replaced one at 0644; the restored database below must
        // be 0600 too.
        QCOMPARE(modeOf(fbk), 0600);
        QVERIFY(runCli({"restore", fbk, dir.filePath("copie.fdb")}).exitCode == 0);
        QCOMPARE(modeOf(dir.filePath("copie.fdb")), 0600);
    }
};
CADRELLE_TEST(TestBackupCommands)

#include "tst_backup.moc"
