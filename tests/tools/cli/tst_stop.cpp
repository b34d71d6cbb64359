/*
 * Runs cadrelle-cli send-order against local partner servers from the fixture, whose address the
 * test writes into the database's parameters, then checks the exit status, stderr and the delivery
 * row the command leaves. The signal test lets a scripted partner take the order and never answer,
 * signals the command while it waits, and expects status 128 plus the signal number, a note that
 * the partner may hold the order, and a refusal of a plain second send. The resend test sends once
 * to a partner whose reply yields status 3, then sends again with --resend to a second partner.
 * The last test checks that a delivered order is refused before anything reaches the partner.
 */
#include "PartnerFixture.h"
#include "CliFixture.h"
#include "TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace
{
// Starts `program` with SIGINT and SIGTERM at their default disposition (a shell may have ignored them for its
// background jobs).
void startWithDefaultSignals(QProcess &process, const QString &program, const QStringList &args)
{
    // The modifier runs in the child between fork and exec; ignored dispositions survive exec, so
    // without the reset the command might never see the test's signal and the two-second check
    // would fail.
    process.setChildProcessModifier([] {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
    });
    process.start(program, args);
}

// qWaitFor keeps processing events while it polls the condition, and returns false if timeout
// milliseconds pass first.
bool waitUntil(const std::function<bool()> &condition, int timeout)
{
    return QTest::qWaitFor(condition, timeout);
}
} // namespace

// Ctrl+C and SIGTERM end a running command within two seconds, with the database closed cleanly and the status
// saying which signal came.
class TestCliStop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
    }

    // Status is 128 plus the signal number: SIGINT is 2, giving 130, and SIGTERM is 15, giving
    // 143.
    void signalStopsASendOrderWaitingForThePartner_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }
    void signalStopsASendOrderWaitingForThePartner()
    {
        QFETCH(int, signal);
        QFETCH(int, status);
        ScriptedPartner partner(QByteArray(), ScriptedPartner::Then::Hold); // takes the order, never answers
        TestDatabase base;
        setParameter(base, "IDHost", "127.0.0.1");
        setParameter(base, "IDPort", QString::number(partner.port()));
        insertCarrier(base, 18, "Transports Martin Europe", "CDR-0221");
        insertRow(base, "LIVRAISONS0",
                  {{"S_ID", 1001}, {"S_ID_SITE", 1}, {"T_NOM", "Transports Martin Europe"}, {"S_SUIVI", "Prête"}});
        base.db().disconnect();

        QProcess cli;
        startWithDefaultSignals(cli, cliPath(), {"send-order", base.path(), "1001"});
        // Waits until the partner has received the order, so the signal lands while the command
        // waits for an answer that never comes.
        QVERIFY(waitUntil([&] { return partner.orders() == 1; }, 30000));
        // A 200 ms wait that ends without exit shows the command is still waiting, not finished on
        // its own.
        QVERIFY(!cli.waitForFinished(200)); // still at work
        QVERIFY(cli.state() == QProcess::Running);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(cli.processId()), signal);
        QVERIFY2(cli.waitForFinished(2000), "still running two seconds after the signal");
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        // NormalExit means the command caught the signal and exited with its own code; death by
        // the signal would be reported as a crash.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), status);
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        QVERIFY2(err.contains("L'ordre a peut-être été reçu par le partenaire : échange annulé"), qPrintable(err));
        QVERIFY2(err.contains("interrompu"), qPrintable(err));

        // the database is whole, and says the partner may hold the order
        const CliRun info = runCli({"info", base.path()});
        QVERIFY2(info.status == 0, qPrintable(info.err));
        // The interrupted exchange is recorded in the internal comment, and no partner number is
        // stored since none came back.
        QVERIFY(base.scalar("select S_COMMENTAIRE_INTERNE from LIVRAISONS0 where S_ID = 1001")
                    .toString()
                    .contains("peut-être été reçu"));
        QVERIFY(base.scalar("select S_ID_PARTENAIRE from LIVRAISONS0 where S_ID = 1001").isNull());

        // and the command line refuses to send it again without --resend
        base.db().disconnect();
        const CliRun again = runCli({"send-order", base.path(), "1001"}, 30000);
        // A plain second send is refused with 2, and the partner still counts a single order.
        QCOMPARE(again.status, 2);
        QVERIFY2(again.err.contains("L'ordre TCP a peut-être déjà été reçu. Renvoyer ?"), qPrintable(again.err));
        QCOMPARE(partner.orders(), 1);
    }

    void resendGoesWithResend()
    {
        // This partner numbers from 3000 and answers in the given format; the first send then ends
        // with status 3 and the may-have-been-received message.
        PartnerThread partner([](PartnerOrderServer &s) {
            s.setNextNumber(3000);
            s.setReplyFormat("ordre Recu ID;0");
        });
        TestDatabase base;
        setParameter(base, "IDHost", "127.0.0.1");
        setParameter(base, "IDPort", QString::number(partner.port()));
        insertCarrier(base, 18, "Transports Martin Europe", "CDR-0221");
        insertRow(base, "LIVRAISONS0",
                  {{"S_ID", 1001}, {"S_ID_SITE", 1}, {"T_NOM", "Transports Martin Europe"}, {"S_SUIVI", "Prête"}});
        base.db().disconnect();
        const CliRun first = runCli({"send-order", base.path(), "1001"}, 30000);
        QCOMPARE(first.status, 3);
        QVERIFY2(first.err.contains("L'ordre a peut-être été reçu par le partenaire : "), qPrintable(first.err));

        PartnerThread honest([](PartnerOrderServer &s) { s.setNextNumber(3001); });
        // Points IDPort at a second partner that numbers from 3001, so the output shows which one
        // took the resend.
        base.exec("update SOCIETE set DATA = '" + QString::number(honest.port()) + "' where NVARIABLE = 'IDPort'");
        base.db().disconnect();
        const CliRun resent = runCli({"send-order", base.path(), "1001", "--resend"}, 30000);
        QVERIFY2(resent.status == 0, qPrintable(resent.err));
        // Output is the order id, a tab, and the partner's number.
        QCOMPARE(resent.out, QString("1001\t3001\n"));
    }

    // Delivered orders are not sent: status 2, nothing reaches the partner.
    void deliveredOrderIsRefused()
    {
        PartnerThread partner;
        TestDatabase base;
        setParameter(base, "IDHost", "127.0.0.1");
        setParameter(base, "IDPort", QString::number(partner.port()));
        // No carrier is inserted: the row's status alone is enough for the refusal.
        insertRow(base, "LIVRAISONS0", {{"S_ID", 1001}, {"S_ID_SITE", 1}, {"S_SUIVI", "Livrée"}});
        base.db().disconnect();
        const CliRun run = runCli({"send-order", base.path(), "1001"}, 30000);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains("la livraison est livrée"), qPrintable(run.err));
        // The refused send leaves the delivery status untouched.
        QCOMPARE(base.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 1001").toString(), QString("Livrée"));
        QVERIFY(partner.orders().isEmpty());
    }
};
CADRELLE_TEST(TestCliStop)

#include "tst_stop.moc"
