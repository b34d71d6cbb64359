#include "CliFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/PreferenceFile.h"
#include "platform/Error.h"
#include "platform/fb/Database.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
} // namespace

// Database files and preference files: shared between processes, made whole or not at all, never a pipe, never
// opened through the local server on a user's behalf.
class TestDatabaseFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
    }

    // Eight `price` at once on one embedded file: every one prices.
    void eightProcessesShareOneDatabase()
    {
        TestDatabase base(TestDatabase::Demo);
        base.db().disconnect();
        const CliRun alone = runCli(demoPrice(base.path()));
        QVERIFY2(alone.status == 0, qPrintable(alone.err));

        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < 8; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(cliPath(), demoPrice(base.path()));
        }
        // the test process holds the file too meanwhile
        QVERIFY(base.scalar("select count(*) from LIVRAISONS0").toInt() > 0);
        for (auto &p : processes) {
            QVERIFY(p->waitForFinished(120000));
            const QString err = QString::fromUtf8(p->readAllStandardError());
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, qPrintable(err));
            QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()), alone.out);
        }
    }

    // A process whose engine does not share the file holds it (here isql-fb with the engine's own settings, which
    // open files exclusively): connecting waits, then says so in French; once it is gone, connecting works.
    void engineThatDoesNotShareIsWaitedFor()
    {
        const QString isql = QStandardPaths::findExecutable("isql-fb");
        if (isql.isEmpty())
            QSKIP("isql-fb is not installed");
        TestDatabase base;
        base.db().disconnect();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("FIREBIRD");
        QProcess holder;
        holder.setProcessEnvironment(environment);
        holder.start(isql, {"-q", "-user", "SYSDBA", "-password", "plumbrook", base.path()});
        QVERIFY(holder.waitForStarted());
        holder.write("select count(*) from rdb$relations;\n");
        QVERIFY(holder.waitForReadyRead(20000)); // it has the file

        fb::Database db;
        TestDatabase::configure(db, base.path());
        db.setBusyWait(1500);
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            db.connect();
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith("Un autre programme utilise la base de données"), qPrintable(message));
        QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        db.connect();
        QVERIFY(db.connected());
    }

    // A create-db killed half way leaves no file under the target's name; the next one makes the database.
    void createDbKilledHalfWayThenRunAgain()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("nouvelle.fdb");
        QProcess first;
        first.start(cliPath(), {"create-db", target, "--demo"});
        QVERIFY(first.waitForStarted());
        // killed once it has begun to write
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(), 60000);
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY2(!QFileInfo::exists(target), "a half-made database under the target's name");

        const CliRun again = runCli({"create-db", target, "--demo"});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        const CliRun info = runCli({"info", target});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        // the killed run's temporary file is gone too
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("nouvelle.fdb"));

        const CliRun overwrite = runCli({"create-db", target});
        QCOMPARE(overwrite.status, 1);
        QVERIFY2(overwrite.err.contains("existe déjà"), qPrintable(overwrite.err));
        QCOMPARE(runCli({"info", target}).status, 0);
    }

    // A named pipe as database is refused at once: opening it would wait for a writer.
    void namedPipeAsDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("server");
        QTest::newRow("info") << "info" << "";
        QTest::newRow("price") << "price" << "";
        QTest::newRow("send-order") << "send-order" << "";
        QTest::newRow("info through the local server") << "info" << "localhost:";
    }
    void namedPipeAsDatabaseIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, server);
        QTemporaryDir dir;
        QVERIFY(makeFifo(dir.filePath("base.fdb")));
        const QString pipe = server + dir.filePath("base.fdb");
        QStringList args = command == "price"        ? demoPrice(pipe)
                           : command == "send-order" ? QStringList{command, pipe, "1"}
                                                     : QStringList{command, pipe};
        if (!server.isEmpty()) // the server's account, which the tool never supplies itself
            args << "--user" << TestServerAccount.user << "--password" << TestServerAccount.password;
        const CliRun run = runCli(args, 10000);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.elapsed < 5000, qPrintable(QString::number(run.elapsed)));
        QVERIFY2(run.err.contains("n'est pas un fichier de base de données"), qPrintable(run.err));
    }

    // A named pipe, a device or a huge file as preference file is refused at once, before it is read.
    void preferenceFileThatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("2 MiB file") << "huge";
    }
    void preferenceFileThatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Cadrelle_Transport.xml");
        if (kind == "pipe") {
            QVERIFY(makeFifo(path));
        } else if (kind == "zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2 * 1024 * 1024, ' '));
        }
        QElapsedTimer clock;
        clock.start();
        QString message;
        try {
            LoadPreferences(path);
        } catch (const platform::Error &e) {
            message = e.message();
        }
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(message.contains(kind == "huge" ? "dépasse 1 Mio" : "n'est pas un fichier de préférences"),
                 qPrintable(message));
    }

    void preferenceFileStillReads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cadrelle_Transport.xml");
        auto prefs = NewPreferenceSet();
        SetPreferenceValue(*prefs, "adBDD", "/data/base.fdb");
        SavePreferences(*prefs, path);
        QCOMPARE(PreferenceValue(*LoadPreferences(path), "adBDD"), QString("/data/base.fdb"));
        QCOMPARE(LoadPreferences(dir.filePath("absent.xml"))->recordCount(), 0);
    }

    // Another local user cannot read, nor create, a database through the local server: a plain path opens with
    // the embedded engine only, with the user's own rights.
    void anotherUserCannotGoThroughTheLocalServer()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run cadrelle-cli as nobody (runuser)");
        const QString runuser = QStandardPaths::findExecutable("runuser");
        if (runuser.isEmpty())
            QSKIP("runuser is not installed");
        QProcess probe;
        probe.start(runuser, {"-u", "nobody", "--", cliPath()});
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 2)
            QSKIP("this machine does not let nobody run cadrelle-cli from the build folder");
        const passwd *firebird = ::getpwnam("firebird");

        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ExeOther));
        // a database the server could open (owned by the server's user where there is one), not readable by others
        TestDatabase base(TestDatabase::Demo);
        base.db().disconnect();
        const QString victim = dir.filePath("victim.fdb");
        QVERIFY(QFile::copy(base.path(), victim));
        QVERIFY(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTemporaryDir nobodys;
        ::chmod(QFile::encodeName(nobodys.path()).constData(), 0777);
        if (firebird) {
            QVERIFY(::chown(QFile::encodeName(victim).constData(), firebird->pw_uid, firebird->pw_gid) == 0);
            QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), firebird->pw_uid, firebird->pw_gid) == 0);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", nobodys.path());
        environment.insert("XDG_CACHE_HOME", nobodys.path() + "/cache");
        environment.remove("FIREBIRD_LOCK");
        environment.remove("FIREBIRD");
        const auto asNobody = [&](const QStringList &args) {
            QProcess p;
            p.setProcessEnvironment(environment);
            p.start(runuser, QStringList{"-u", "nobody", "--", cliPath()} + args);
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };

        const auto [infoStatus, infoText] = asNobody({"info", victim});
        QVERIFY2(infoStatus == 1, qPrintable(infoText));
        QVERIFY2(!infoText.contains("Version de la base de données"), qPrintable(infoText));
        const auto [priceStatus, priceText] = asNobody(demoPrice(victim));
        QVERIFY2(priceStatus == 1, qPrintable(priceText));
        const QString made = dir.filePath("made-by-nobody.fdb");
        const auto [createStatus, createText] = asNobody({"create-db", made});
        QVERIFY2(createStatus == 1, qPrintable(createText));
        QVERIFY(!QFileInfo::exists(made));

        // nobody's own database opens
        const QString own = nobodys.filePath("own.fdb");
        QVERIFY(QFile::copy(base.path(), own));
        const passwd *nobody = ::getpwnam("nobody");
        QVERIFY(::chown(QFile::encodeName(own).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        const auto [ownStatus, ownText] = asNobody({"info", own});
        QVERIFY2(ownStatus == 0, qPrintable(ownText));
    }
};
CADRELLE_TEST(TestDatabaseFiles)

#include "tst_database_files.moc"
