/*
 * Tests that each cadrelle-cli command (pallets, stats, margin) prints the same figures as the
 * matching window computes on one fixture database. Each test seeds orders through
 * OperationsFixture, reads the window's labels or record set into tab-joined strings, then runs
 * the CLI as a separate process via runCli and compares its stdout line by line. The window is
 * scoped in a block and destroyed before runCli disconnects the database, so the CLI is the only
 * user of the file while it runs. Malformed arguments and an unknown carrier must exit with code 2
 * and a usage or error text on stderr.
 */
#include "OperationsFixture.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "operations/ui/TfCatransporteur0.h"
#include "operations/ui/TfStatsTransportMarge.h"
#include "operations/ui/TfTransEuropalettes.h"
#include "platform/recordset/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <tuple>

namespace
{

// Captured result of one CLI run; exitCode stays -1 when the process does not finish in time, so
// every exit-code check then fails.
struct CliRun {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

// Runs cadrelle-cli on the fixture's database, closed in this process for the while.
CliRun runCli(OperationsFixture &f, const QStringList &args)
{
    // The connection is dropped before launching so the child process can open the same database
    // file.
    f.base.db().disconnect();
    QProcess p;
    p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli", args);
    CliRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitCode();
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // Output ends with a newline, so split() yields a trailing empty element; dropping it makes
    // lines.size() equal the printed line count.
    if (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Same dd/MM/yyyy form the CLI accepts for --du and --au; the ISO form is refused in
// badArgumentsAreRefused.
QString day(const QDate &date)
{
    return date.toString("dd/MM/yyyy");
}

QString money(const platform::Field &field)
{
    // Two decimals with a dot separator, the form the stats command prints for its Devis and
    // Facture columns.
    return field.asCurrency().toString(2, '.');
}

} // namespace

// The three commands print what the windows show for the same data.
class TestCliOperations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void palletsAsTheAccountWindow()
    {
        OperationsFixture f;
        const QDate today = QDate::currentDate();
        // Order 1 falls before the period and sets the opening balance: 10 charged minus 4
        // returned gives 6.
        f.order(1, 10,
                {{"S_DATE_ENLEVEMENT", QDateTime(today.addMonths(-1), QTime(9, 0))},
                 {"C_EUROP_CHARG", 10},
                 {"C_EUROP_RENDU", 4}});
        f.order(2, 10,
                {{"S_DATE_ENLEVEMENT", QDateTime(today, QTime(8, 0))},
                 {"S_DATE_LIVRAISON", QDateTime(today.addDays(1), QTime(11, 0))},
                 {"C_EUROP_CHARG", 3},
                 {"L_NOM", "Vins Fabre"},
                 {"L_VILLE", "Mâcon"}});
        f.order(3, 10,
                {{"S_DATE_ENLEVEMENT", QDateTime(today, QTime(15, 0))},
                 {"C_EUROP_RENDU", 5},
                 {"C_NATURE", "Europalettes_"}});
        // With a period starting a week ago, orders 2 and 3 fall inside it: 3 charged, 5 returned,
        // so the new balance is 6 + 3 - 5 = 4.
        const QDate du = today.addDays(-7);
        QStringList window;
        {
            TfTransEuropalettes w(f.context);
            w.control<QDateEdit>("dtpDebut")->setDate(du);
            // First element is the summary row; each further element is a lot id from the window's
            // delivery list, in its order.
            window << w.control<QLabel>("lHoldSold")->text() + '\t' + w.control<QLabel>("lnbCharge")->text() + '\t' +
                          w.control<QLabel>("lnbRendu")->text() + '\t' + w.control<QLabel>("lNewSold")->text();
            for (w.cdsLivraisons->first(); !w.cdsLivraisons->eof(); w.cdsLivraisons->next())
                window << w.cdsLivraisons->field("S_ID").asString();
        }
        const CliRun run =
            runCli(f, {"pallets", f.base.path(), "--carrier", "Tra0000000010", "--du", day(du), "--au", day(today)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.value(0), QString("Ancien solde\tChargées\tRendues\tNouveau solde"));
        QCOMPARE(run.lines.value(1), window.first());
        QCOMPARE(run.lines.value(1), QString("6\t3\t5\t4"));
        QCOMPARE(run.lines.value(2), QString());
        QCOMPARE(run.lines.value(3), QString("Lot\tDate enlèvement\tDate livraison\tNom\tVille\tChargées\tRendues"));
        // Four leading lines (header, summary, blank line, column header), then one row per lot
        // the window lists.
        QCOMPARE(run.lines.size(), 4 + window.size() - 1);
        for (int i = 1; i < window.size(); ++i)
            QCOMPARE(run.lines.at(3 + i).section('\t', 0, 0), window.at(i));
        // Second lot row is order 2, with 0 returned because it sets no C_EUROP_RENDU.
        QCOMPARE(run.lines.at(5), QString("2\t%1\t%2\tVins Fabre\tMâcon\t3\t0").arg(day(today), day(today.addDays(1))));
    }

    void statsAsTheStatisticsWindow_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<bool>("all");
        QTest::newRow("devis") << "devis" << false;
        QTest::newRow("factures, all") << "factures" << true;
        QTest::newRow("poids") << "poids" << false;
    }
    void statsAsTheStatisticsWindow()
    {
        QFETCH(QString, by);
        QFETCH(bool, all);
        OperationsFixture f;
        // Orders are dated in April of last year, so a --year of last year covers all three.
        const int year = QDate::currentDate().year() - 1;
        int sId = 0;
        for (const auto &[carrier, quote, real, weight] :
             {std::tuple{10, 120.5, 100.25, 300}, std::tuple{11, 80.0, 130.0, 900}, std::tuple{10, 15.75, 0.0, 50}}) {
            ++sId;
            f.order(sId, carrier,
                    {{"S_DATE_CREATION", QDateTime(QDate(year, 4, 3 + sId), QTime(9, 0))},
                     {"C_PRIX_CONVENU", quote},
                     {"C_PRIX_FACTURE", real},
                     {"C_POIDS", weight},
                     {"C_NOMBRE_COLIS", sId}});
        }
        QStringList window;
        {
            TfCatransporteur0 w(f.context);
            w.show();
            // Toggled by click() rather than setChecked() so the box's handlers run as they would
            // for a user.
            if (w.control<QCheckBox>("cbTous")->isChecked() != all)
                w.control<QCheckBox>("cbTous")->click();
            w.findChild<QRadioButton *>(by == "devis"      ? "rbDevis"
                                        : by == "factures" ? "rbFactures"
                                                           : "rbPoids")
                ->click();
            // One row per carrier; each row is joined in the CLI's column order so whole lines can
            // be compared.
            platform::RecordSet &s = *w.cds1;
            for (s.first(); !s.eof(); s.next())
                window << QStringList{s.field("ID_COURANT").asString(), s.field("NOM").asString(),
                                      s.field("NBPALCOL").asString(),   s.field("NBLIV").asString(),
                                      s.field("POIDS").asString(),      money(s.field("CA_DEVIS")),
                                      money(s.field("CA_FACTURE"))}
                              .join('\t');
        }
        QStringList args{"stats", f.base.path(), "--year", QString::number(year), "--by", by};
        if (all)
            args << "--all";
        const CliRun run = runCli(f, args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.value(0), QString("Code\tTransporteur\tPal/Colis\tLivraisons\tPoids\tDevis\tFacture"));
        QCOMPARE(run.lines.mid(1), window);
        // Carriers 10 and 11 both have orders, so fewer than two rows would mean a carrier was
        // dropped.
        QVERIFY(window.size() >= 2);
        if (by == "devis")
            QCOMPARE(window.first(), QString("Tra0000000010\tAlpha Transports\t4\t2\t350\t136.25\t100.25"));
    }

    void marginAsTheMarginWindow_data()
    {
        QTest::addColumn<int>("cost");
        QTest::addColumn<QString>("expected");
        // 1200 billed and 1000 paid give a margin of 200, which is 20 % of the 1000 paid.
        QTest::newRow("20 %") << 1000 << "1200.00\t1000.00\t200.00\t20.00";
        // Invoiced costs 250 and -250 cancel to zero, so the window shows no percentage and the
        // CLI must leave the last column empty.
        QTest::newRow("no percentage") << 0 << "";
    }
    void marginAsTheMarginWindow()
    {
        QFETCH(int, cost);
        QFETCH(QString, expected);
        OperationsFixture f;
        const QDate today = QDate::currentDate();
        f.order(1, 10,
                {{"S_DATE_CREATION", QDateTime(today, QTime(9, 0))},
                 {"C_PORT_AVANCE", 1200},
                 {"C_PRIX_FACTURE", cost == 0 ? 250 : cost}});
        if (cost == 0)
            f.order(2, 11,
                    {{"S_DATE_CREATION", QDateTime(today, QTime(10, 0))},
                     {"C_PORT_AVANCE", 100},
                     {"C_PRIX_FACTURE", -250}});
        QString window;
        {
            TfStatsTransportMarge w(f.context);
            w.show();
            w.bCalculClick();
            window = QStringList{w.marge.totPA.toString(2, '.'), w.marge.totFact.toString(2, '.'),
                                 w.marge.marge().toString(2, '.'),
                                 w.control<QLabel>("lPourcentage")->text().isEmpty()
                                     ? QString()
                                     : w.marge.pourcentage()->toString(2, '.')}
                         .join('\t');
        }
        const CliRun run = runCli(f, {"margin", f.base.path(), "--du", day(today), "--au", day(today)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.value(0), QString("Coût facturé aux clients\tCoût réel payé\tMarge brute\t% Marge"));
        QCOMPARE(run.lines.value(1), window);
        if (!expected.isEmpty())
            QCOMPARE(window, expected);
        else
            QVERIFY(window.endsWith('\t')); // the percentage left empty
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("pallets without carrier")
            << QStringList{"pallets", "B", "--du", "01/01/2026", "--au", "02/01/2026"};
        QTest::newRow("pallets, bad date")
            << QStringList{"pallets", "B", "--carrier", "X", "--du", "2026-01-01", "--au", "02/01/2026"};
        QTest::newRow("stats without year") << QStringList{"stats", "B"};
        QTest::newRow("stats, month 13") << QStringList{"stats", "B", "--year", "2026", "--month", "13"};
        QTest::newRow("stats, unknown measure") << QStringList{"stats", "B", "--year", "2026", "--by", "ca"};
        QTest::newRow("margin without au") << QStringList{"margin", "B", "--du", "01/01/2026"};
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        OperationsFixture f;
        // Position 1 is the database path; replacing the placeholder "B" with the real path
        // ensures only the named fault causes the refusal.
        args[1] = f.base.path();
        const CliRun run = runCli(f, args);
        QCOMPARE(run.exitCode, 2);
        // The usage text names the command, so a refusal coming from the wrong command's parser
        // fails this check.
        QVERIFY(run.err.startsWith("utilisation : cadrelle-cli " + args.first()));
    }

    void anUnknownCarrierCodeIsRefused()
    {
        OperationsFixture f;
        // the client's code is no carrier's
        const CliRun run = runCli(
            f, {"pallets", f.base.path(), "--carrier", "Cli0000000005", "--du", "01/01/2026", "--au", "31/01/2026"});
        // Exit code 2 is the same one used for malformed arguments.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("transporteur inconnu"));
    }
};
// Registers the test class with the project's test runner.
CADRELLE_TEST(TestCliOperations)

#include "tst_cli_operations.moc"
