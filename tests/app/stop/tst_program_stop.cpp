/*
 * Starts the built program as a child process in an empty temporary home on the offscreen
 * platform, waits until its working database exists, then sends a signal and checks it exits
 * normally within two seconds with the expected code. It then runs the command-line tool's "info"
 * on that database to check it was left usable. The test is skipped when either binary is missing.
 */
#include "TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The program ends within two seconds of SIGTERM (a session's logout) or SIGINT, as "Quitter" ends it.
class TestProgramStop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endsOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        // The expected exit codes are 128 plus the signal's number: 15 for SIGTERM gives 143, 2
        // for SIGINT gives 130.
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
    }
    void endsOnSignal()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        const QString program = QString(CADRELLE_BINARY_DIR) + "/src/cadrelle-transport";
        const QString cli = QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli";
        if (!QFileInfo::exists(program) || !QFileInfo::exists(cli))
            QSKIP("the program is not built in this build folder");
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess process;
        process.setProcessEnvironment(environment);
        // Runs in the child before exec and sets both signals back to their default action, since
        // an ignored disposition in this process would otherwise carry over into the program.
        process.setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
        });
        process.start(program);
        QVERIFY(process.waitForStarted());

        // up once its working database is in place and its window has had time to show
        const QString database = home.filePath(".local/share/Cadrelle_Datas/BRISANE_DEMO.BRZ");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(database), 60000);
        QElapsedTimer clock;
        QTest::qWait(1500);
        QCOMPARE(process.state(), QProcess::Running);

        // Started just before the signal, so the elapsed time covers only the shutdown.
        clock.restart();
        ::kill(pid_t(process.processId()), signal);
        QVERIFY2(process.waitForFinished(2000), "still running two seconds after the signal");
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);

        QProcess info;
        info.setProcessEnvironment(environment);
        // An exit code of 0 is taken as the database still opening after the stop.
        info.start(cli, {"info", database});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY2(info.exitCode() == 0, info.readAllStandardError().constData());
    }
};
CADRELLE_TEST(TestProgramStop)

#include "tst_program_stop.moc"
