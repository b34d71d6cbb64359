#include "TableChecksums.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DatabaseBackup.h"
#include "platform/fb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace
{

const ServiceAccount Account{QString(), "SYSDBA", "plumbrook"};

bool serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The demonstration database backed up into `folder`/demo.fbk; its checksums.
QMap<QString, QString> demoBackup(TestDatabase &demo, const QString &folder)
{
    const auto sums = TableChecksums(demo.db());
    QString reason;
    if (!BackupDatabase(Account, demo.path(), folder + "/demo.fbk", {}, &reason))
        qFatal("backup of the demonstration database failed: %s", qPrintable(reason));
    return sums;
}

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli", args);
    CliRun run;
    if (!p.waitForFinished(180000))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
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
        QVERIFY(sums.value("LIVRAISONS0").section(':', 0, 0).toInt() > 0);
        QStringList lines;
        QString reason;
        QVERIFY2(BackupDatabase(Account, demo.path(), dir.filePath("demo.fbk"),
                                [&](const QString &l) { lines << l; }, &reason),
                 qPrintable(reason));
        QVERIFY(lines.size() > 5);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.fbk"});

        // a path with no file: the restore creates it
        const QString copy = dir.filePath("copie/restauree.brz");
        QDir().mkpath(dir.filePath("copie"));
        RestoreDatabase(Account, dir.filePath("demo.fbk"), copy, true);
        QCOMPARE(TableChecksumsOf(copy), sums);

        // an existing database is replaced
        {
            fb::Database changed;
            TestDatabase::configure(changed, copy);
            changed.executeImmediate("delete from SOCIETE");
            changed.executeImmediate("insert into SOCIETE (NVARIABLE, DATA) values ('AJOUT', 'x')");
            changed.disconnect();
        }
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
        fb::Database::dropDatabase(copy, "SYSDBA", "plumbrook");
        fb::Database::dropDatabase(onServer, "SYSDBA", "plumbrook");
    }

    void failedBackupLogsItsReasonAndKeepsThePreviousBackup()
    {
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Empty);
        QTemporaryDir dir;
        QString reason;
        // into a folder that does not exist
        const QString missing = dir.filePath("absent/copie.fbk");
        QVERIFY(!BackupDatabase(Account, demo.path(), missing, {}, &reason));
        QVERIFY(!reason.isEmpty());
        // the reason names the backup file the user asked for, not the file it is first written to
        QVERIFY2(reason.contains(missing) && !reason.contains(".partiel"), qPrintable(reason));
        QVERIFY(!QFile::exists(missing));
        const QString log = QString::fromUtf8(contentOf(home.dataFolder() + "brz.log"));
        QVERIFY2(log.contains("problème :" + reason), qPrintable(log)); // the log was created for it

        // a failing backup over a good one leaves the good one
        const QString good = dir.filePath("bonne.fbk");
        QVERIFY(BackupDatabase(Account, demo.path(), good));
        const QByteArray before = contentOf(good);
        QVERIFY(!BackupDatabase(Account, dir.filePath("pas-de-base.fdb"), good, {}, &reason));
        QCOMPARE(contentOf(good), before);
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
        target.db().connect(); // another connection works on it
        QVERIFY(target.db().connected());
        try {
            RestoreDatabase(Account, dir.filePath("demo.fbk"), target.path(), true);
            QFAIL("a database in use was replaced");
        } catch (const fb::Error &e) {
            QVERIFY(!e.message().isEmpty());
        }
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
        const auto sums = TableChecksums(demo.db()); // and closed: the tool opens it in its own process
        QTemporaryDir dir;
        const QString fbk = dir.filePath("demo.fbk");
        CliRun run = runCli({"backup", demo.path(), fbk, "--verbose"});
        QVERIFY2(run.exitCode == 0, qPrintable(QString::number(run.exitCode) + run.err + run.out.right(300)));
        QVERIFY(run.out.count('\n') > 5); // the service's lines
        QVERIFY(QFile::exists(fbk));

        const QString copy = dir.filePath("copie.brz");
        run = runCli({"restore", fbk, copy});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(TableChecksumsOf(copy), sums);

        // an existing database is replaced only when asked
        run = runCli({"restore", fbk, copy});
        QVERIFY(run.exitCode != 0);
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
        demo.db().disconnect();
        QTemporaryDir dir;
        const QString missing = dir.filePath("absent/copie.fbk");
        CliRun run = runCli({"backup", demo.path(), missing});
        QVERIFY(run.exitCode != 0 && run.exitCode != -1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

        run = runCli({"restore", dir.filePath("absente.fbk"), dir.filePath("x.fdb"), "--replace"});
        QVERIFY(run.exitCode != 0 && run.exitCode != -1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("x.fdb")));

        run = runCli({"backup", demo.path()});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("utilisation"));
    }
};
CADRELLE_TEST(TestBackupCommands)

#include "tst_backup.moc"
