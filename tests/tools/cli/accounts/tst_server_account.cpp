#include "../CliFixture.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DatabaseBackup.h"
#include "db/PreferenceFile.h"
#include "platform/recordset/RecordSet.h"

#include <QDir>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Only checks that the port accepts a TCP connection within 1 s; no login is tried.
bool serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

const ServiceAccount ServerAccount{QString(), TestServerAccount.user, TestServerAccount.password};

// The environment of a user who gave no account: no ISC_USER, no ISC_PASSWORD, an empty data folder.
QProcessEnvironment withoutAccount(const QString &dataFolder)
{
    // Starts from the runner's environment and removes both Firebird account variables. It points
    // XDG_DATA_HOME at the given folder, where the preference file cases write their file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("ISC_USER");
    environment.remove("ISC_PASSWORD");
    environment.insert("XDG_DATA_HOME", dataFolder);
    return environment;
}

} // namespace

// No account is built into cadrelle-cli: a server database is opened with the account its user gives (options,
// Firebird's environment variables, the user's own preference file), and refused without one.
class TestCliServerAccount : public QObject
{
    Q_OBJECT

    QTemporaryDir files_;
    QString onServer_; // "127.0.0.1:<path>", a demonstration database in the server's data folder when there is one

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
        if (!serverAnswers())
            QSKIP("No Firebird server on 127.0.0.1:3050: start it with scripts/start-firebird-server.sh");
        // The user folder and the demo database only need to exist while the backup is taken; both
        // go when initTestCase returns.
        TempUserFolder home;
        TestDatabase demo(TestDatabase::Demo);
        // The folder and then the backup are opened to everyone, so a server under another account
        // can write the backup and read it back for the restore.
        QFile::setPermissions(files_.path(), QFileDevice::Permissions(0x7777));
        QString reason;
        QVERIFY2(BackupDatabase(ServerAccount, demo.path(), files_.filePath("demo.fbk"), {}, &reason),
                 qPrintable(reason));
        QFile::setPermissions(files_.filePath("demo.fbk"), QFileDevice::Permissions(0x6666));
        const QString dataFolder = "/var/lib/firebird/3.0/data";
        // As root, with the server's data folder present, the database goes there; otherwise into
        // the temporary folder. The process id in the name keeps concurrent runs apart.
        const QString folder = ::geteuid() == 0 && QFileInfo(dataFolder).isDir() ? dataFolder : files_.path();
        onServer_ = QStringLiteral("127.0.0.1:%1/cadrelle-compte-%2.fdb").arg(folder).arg(QCoreApplication::applicationPid());
        RestoreDatabase(ServerAccount, files_.filePath("demo.fbk"), onServer_, true);
    }

    void cleanupTestCase()
    {
        // Guarded so nothing is dropped when initTestCase stopped before naming the database.
        if (!onServer_.isEmpty())
            fb::Database::dropDatabase(onServer_, ServerAccount.user, ServerAccount.password);
    }

    void accountComesFromWhatTheUserGives_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<QString>("preferences");     // "" none, "own", "another user's"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text"); // in the output (status 0) or the error
        const QStringList account{"--user", "SYSDBA", "--password", "plumbrook"};
        // Status 2 with this message is the CLI's refusal when no password is found anywhere.
        QTest::newRow("no account anywhere") << QStringList() << QStringList() << "" << 2
                                             << "aucun mot de passe pour le serveur Firebird";
        QTest::newRow("--user and --password") << account << QStringList() << "" << 0 << "Tra0";
        // Tra0 appears in the demo database's carriers listing, so finding it shows the database
        // was opened.
        QTest::newRow("ISC_USER and ISC_PASSWORD")
            << QStringList() << QStringList{"ISC_USER=SYSDBA", "ISC_PASSWORD=plumbrook"} << "" << 0 << "Tra0";
        QTest::newRow("the user's own preference file") << QStringList() << QStringList() << "own" << 0
                                                        << "Tra0";
        // Only a run where --password wins over the wrong ISC_PASSWORD can succeed.
        QTest::newRow("the options before the environment")
            << account << QStringList{"ISC_USER=SYSDBA", "ISC_PASSWORD=mauvais"} << "" << 0 << "Tra0";
        QTest::newRow("a wrong password: the server refuses")
            << QStringList{"--password", "mauvais"} << QStringList() << "" << 1 << "";
        // Only root can give the preference file to nobody, so this row exists only then.
        if (::geteuid() == 0)
            QTest::newRow("a preference file that belongs to another user")
                << QStringList() << QStringList() << "another user's" << 2
                << "aucun mot de passe pour le serveur Firebird";
    }
    void accountComesFromWhatTheUserGives()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, environment);
        QFETCH(QString, preferences);
        QFETCH(int, status);
        QFETCH(QString, text);
        QTemporaryDir data;
        QProcessEnvironment env = withoutAccount(data.path());
        // Each NAME=value splits at the first '=', so a value may itself contain '='.
        for (const QString &variable : environment)
            env.insert(variable.section('=', 0, 0), variable.section('=', 1));
        if (!preferences.isEmpty()) {
            // The account is written where the CLI looks for the user's preference file under the
            // data folder.
            const QString file = data.filePath("Cadrelle_Datas/Cadrelle_Transport.xml");
            auto prefs = NewPreferenceSet();
            SetPreferenceValue(*prefs, "vFBUser", "SYSDBA");
            SetPreferenceValue(*prefs, "vFBPassword", "plumbrook");
            SavePreferences(*prefs, file);
            // The same file is then owned by nobody, and a refusal is expected although it holds
            // the right account.
            if (preferences != "own") {
                const passwd *nobody = ::getpwnam("nobody");
                QVERIFY(nobody && ::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
            }
        }
        // The options come after the database name.
        const CliRun run = runCli(QStringList{"carriers", onServer_} + options, 120000, env);
        QVERIFY2(run.status == status, qPrintable(QString::number(run.status) + " " + run.err));
        // A success must show the text on standard output. A refusal must show it in the error
        // output and print nothing on standard output.
        if (status == 0)
            QVERIFY2(run.out.contains(text), qPrintable(run.out));
        else
            QVERIFY2(run.err.contains(text) && run.out.isEmpty(), qPrintable(run.err));
    }

    // The embedded engine opens a plain path with the user's own rights and needs no account.
    void plainPathNeedsNoAccount()
    {
        // The test's own connection is closed before the CLI opens the same file.
        TestDatabase demo(TestDatabase::Demo);
        demo.db().disconnect();
        QTemporaryDir data;
        // Run with no account variables, so a success shows that no account was needed.
        const CliRun run = runCli({"carriers", demo.path()}, 120000, withoutAccount(data.path()));
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("Tra0"));
    }

    // "runuser -u nobody -- cadrelle-cli carriers 127.0.0.1:<a database in the server's data folder>": another
    // Unix user with no account is refused; the account, not the Unix user, opens the server's database.
    void anotherUnixUserWithoutAccountIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to run cadrelle-cli as nobody (runuser)");
        const QString runuser = QStandardPaths::findExecutable("runuser");
        if (runuser.isEmpty())
            QSKIP("runuser is not installed");
        QTemporaryDir nobodys;
        ::chmod(QFile::encodeName(nobodys.path()).constData(), 0777);
        QProcessEnvironment environment = withoutAccount(nobodys.path() + "/data");
        environment.insert("HOME", nobodys.path());
        environment.insert("XDG_CACHE_HOME", nobodys.path() + "/cache");
        // Removed so the run as nobody does not inherit the runner's Firebird lock and root
        // settings.
        environment.remove("FIREBIRD_LOCK");
        environment.remove("FIREBIRD");
        const auto asNobody = [&](const QStringList &args, const QProcessEnvironment &env) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(runuser, QStringList{"-u", "nobody", "--", cliPath()} + args);
            p.waitForFinished(120000);
            // A crash gives status -1 as in runCli, and the elapsed time is left at 0.
            return CliRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, 0,
                          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
        };
        // With no arguments the CLI is expected to exit with status 2. Any other result means
        // nobody cannot run this binary here, so the test skips rather than fails.
        if (asNobody({}, environment).status != 2)
            QSKIP("this machine does not let nobody run cadrelle-cli from the build folder");

        const CliRun refused = asNobody({"carriers", onServer_}, environment);
        QVERIFY2(refused.status == 2, qPrintable(QString::number(refused.status) + refused.out + refused.err));
        QCOMPARE(refused.out, QString());
        QVERIFY2(refused.err.contains("aucun mot de passe pour le serveur Firebird"), qPrintable(refused.err));
        // The refusal must also name both ways of giving an account: the --user option and
        // ISC_PASSWORD.
        QVERIFY2(refused.err.contains("--user") && refused.err.contains("ISC_PASSWORD"), qPrintable(refused.err));

        // Only the two ISC_ variables differ from the refused run, so they alone account for the
        // change to status 0.
        QProcessEnvironment given = environment;
        given.insert("ISC_USER", TestServerAccount.user);
        given.insert("ISC_PASSWORD", TestServerAccount.password);
        const CliRun opened = asNobody({"carriers", onServer_}, given);
        QVERIFY2(opened.status == 0, qPrintable(opened.err));
        QVERIFY(opened.out.contains("Tra0"));
    }
};
CADRELLE_TEST(TestCliServerAccount)

#include "tst_server_account.moc"
