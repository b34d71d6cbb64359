/*
 * Runs the command-line tool's "invoice" command as a child process on a fresh copy of the
 * demonstration database, then checks its exit code, its tab-separated standard output, the rows
 * it leaves in FACTURES, FACTURE_DETAILS and LIVRAISONS0, and the text of the PDF it writes. Each
 * test builds its own TestDatabase, so no test sees another's invoices. runCli drops the test's
 * connection before starting the tool, and scalar drops it after each read, so the test holds no
 * attachment while the tool runs. The tests expect exit 0 when an invoice is made, 1 when nothing
 * is left to invoice or the database is missing, and 2 when the arguments are refused.
 */
#include "PdfTools.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// What one run of the tool gave back; exitCode keeps -1 when the process did not finish in time,
// so a timed-out run fails every exit-code check.
struct CliRun {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

// Starts the tool with args and waits up to 120 s; on timeout it returns the default CliRun
// untouched. Standard output is split on '\n' with empty parts skipped, so a trailing newline adds
// no empty last line and lines.size() counts only real rows.
CliRun runCli(TestDatabase &base, const QStringList &args)
{
    base.db().disconnect();
    QProcess p;
    p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli", args);
    CliRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitCode();
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Reads one value through the test's connection, then disconnects, so the next runCli starts with
// no attachment held by the test.
QVariant scalar(TestDatabase &base, const QString &sql)
{
    const QVariant value = base.scalar(sql);
    base.db().disconnect();
    return value;
}

// The dd/MM/yyyy form the tool takes for --du and --au, e.g. 2 March 2026 gives "02/03/2026"; the
// "bad date" refusal passes ISO form instead and expects exit 2.
QString day(const QDate &date)
{
    return date.toString("dd/MM/yyyy");
}

} // namespace

// cadrelle-cli invoice on the demonstration data: the invoice the window would make, in the database and in
// the PDF alike.
class TestInvoiceCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Invoices the demonstration client with the most delivered orders, then checks the invoice in
    // the database and the PDF, a second "--unbilled" run that finds nothing left, and a
    // "--listing" run.
    void invoicesAClientsDeliveredOrders()
    {
        TestDatabase base(TestDatabase::Demo);
        // the client with the most delivered orders, over their creation days
        const QString pick = "select first 1 P_ID_COURANT, P_ID, cast(min(S_DATE_CREATION) as date), "
                             "cast(max(S_DATE_CREATION) as date), count(*) from LIVRAISONS0 where S_SUIVI in "
                             "('Livrée', 'R_Livrée') and P_ID_COURANT is not null group by P_ID_COURANT, P_ID "
                             "order by 5 desc";
        // The pick is read in its own transaction, committed and disconnected before the tool is
        // started.
        fb::Transaction transaction(base.db());
        fb::Statement query(transaction, pick);
        query.execute();
        QVERIFY(query.fetch());
        const QString code = query.asString(0);
        const int client = query.asInteger(1);
        const QDate du = query.asDate(2);
        const QDate au = query.asDate(3);
        const int orders = query.asInteger(4);
        query.close();
        transaction.commit();
        base.db().disconnect();
        // At least two orders, so the invoice gathers several groups of lines rather than a single
        // order's.
        QVERIFY(orders >= 2);
        const int invoicesBefore = scalar(base, "select count(*) from FACTURES").toInt();

        QTemporaryDir dir;
        const QString pdf = dir.filePath("facture.pdf");
        // The period runs from the client's first to its last creation day, so every delivered
        // order counted by the pick falls inside it.
        const CliRun run = runCli(base, {"invoice", base.path(), "--site", "1", "--client", code, "--du", day(du),
                                         "--au", day(au), "--pdf", pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Exactly two lines: the heading, then one row for the new invoice.
        QCOMPARE(run.lines.size(), 2);
        QCOMPARE(run.lines.first(), "Facture\tPrix HT\tMAJC\tTVA\tTTC");
        const QStringList cells = run.lines.at(1).split('\t');
        QCOMPARE(cells.size(), 5);

        // The new invoice is taken as the highest ID; the count check on the next line makes sure
        // only one row was added.
        const int id = scalar(base, "select max(ID) from FACTURES").toInt();
        QCOMPARE(scalar(base, "select count(*) from FACTURES").toInt(), invoicesBefore + 1);
        // The number printed is the site's prefix "LYO" followed by the invoice ID, e.g. ID 57
        // gives "LYO57".
        QCOMPARE(cells.at(0), QString("LYO%1").arg(id));
        // Each amount is cast to numeric(18,2) so the database prints two decimals with a point,
        // the form of the tool's cells; F_PRIX_HT of 157.5 reads "157.50". The four are joined
        // with '|' to compare in one step.
        const QString row = QString("select cast(F_PRIX_HT as numeric(18,2)) || '|' || cast(F_PMAJC as numeric(18,2)) "
                                    "|| '|' || cast(F_PTVA as numeric(18,2)) || '|' || cast(F_PRIX_TTC as "
                                    "numeric(18,2)) from FACTURES where ID = %1")
                                .arg(id);
        // Cells 1 to 4 (HT, MAJC, TVA, TTC) joined the same way must equal the stored row.
        QCOMPARE(cells.mid(1).join('|'), scalar(base, row).toString());
        // the lines: four per order, their sum the total
        QCOMPARE(scalar(base, QString("select count(*) from FACTURE_DETAILS where ID_FACTURE = %1").arg(id)).toInt(),
                 orders * 4);
        // The lines' PRIX_TOTAL summed and cast the same way must equal the HT cell, so no line is
        // left out of the total.
        QCOMPARE(scalar(base, QString("select cast(sum(PRIX_TOTAL) as numeric(18,2)) from FACTURE_DETAILS where "
                                      "ID_FACTURE = %1")
                                  .arg(id))
                     .toString(),
                 cells.at(1));
        // every order of the period is marked with the invoice
        QCOMPARE(scalar(base, QString("select count(*) from LIVRAISONS0 where S_FACTURE_NUM = %1").arg(id)).toInt(),
                 orders);
        // No delivered order of the client created in the period may be left unmarked. The upper
        // bound is the day after au with a strict '<', so the whole of the last day counts; "is
        // distinct from" also catches orders whose mark is null.
        QCOMPARE(
            scalar(base,
                   QString("select count(*) from LIVRAISONS0 where P_ID = %1 and S_SUIVI in ('Livrée', 'R_Livrée') "
                           "and S_DATE_CREATION >= '%2' and S_DATE_CREATION < '%3' and S_FACTURE_NUM is "
                           "distinct from %4")
                       .arg(client)
                       .arg(du.toString(Qt::ISODate), au.addDays(1).toString(Qt::ISODate))
                       .arg(id))
                .toInt(),
            0);

        // the PDF shows the same number and totals
        const QString text = pdftools::text(pdf).simplified();
        // The PDF prints amounts with a decimal comma, so "157.50" from the output becomes
        // "157,50" before searching the text.
        auto french = [](QString amount) { return amount.replace('.', ','); };
        for (const QString &expected :
             {QString("Numéro : ") + cells.at(0), QString("Prix H.T. brut ") + french(cells.at(1)),
              QString("MAJC ") + french(cells.at(2)), QString("T.V.A ") + french(cells.at(3)),
              QString("Prix Total T.T.C. ") + french(cells.at(4))})
            QVERIFY2(text.contains(expected), qPrintable(expected + " absent de : " + text));

        // again, without the invoiced orders: nothing is left, nothing is made
        const QString second = dir.filePath("encore.pdf");
        // Same client and period with "--unbilled": every order now carries the first invoice's
        // mark, so nothing is left to take.
        const CliRun again = runCli(base, {"invoice", base.path(), "--site", "1", "--client", code, "--du", day(du),
                                           "--au", day(au), "--unbilled", "--pdf", second});
        // Nothing made: exit 1, the message on standard error, no output row, no new FACTURES row
        // and no PDF file.
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains("Aucune livraison à facturer."), qPrintable(again.err));
        QVERIFY(again.lines.isEmpty());
        QCOMPARE(scalar(base, "select count(*) from FACTURES").toInt(), invoicesBefore + 1);
        QVERIFY(!QFile::exists(second));

        // the listing: one line per transport picked up in the period, the invoiced ones too
        const QString listing = dir.filePath("listing.pdf");
        // The listing counts transports by pickup day (S_DATE_ENLEVEMENT), picked-up statuses
        // included, and takes orders already invoiced too, so it is made even though the first run
        // marked them.
        const CliRun jb = runCli(base, {"invoice", base.path(), "--site", "1", "--client", code, "--du", day(du),
                                        "--au", day(au), "--listing", "--pdf", listing});
        QVERIFY2(jb.exitCode == 0, qPrintable(jb.err));
        const int listed = scalar(base, "select max(ID) from FACTURES").toInt();
        // value(1) yields an empty string rather than failing when the output has fewer than two
        // lines, so the comparison reports the mismatch.
        QCOMPARE(jb.lines.value(1).section('\t', 0, 0), QString("LYO%1").arg(listed));
        QCOMPARE(
            scalar(base, QString("select count(*) from FACTURE_DETAILS where ID_FACTURE = %1").arg(listed)).toInt(),
            scalar(base, QString("select count(*) from LIVRAISONS0 where P_ID = %1 and S_SUIVI in ('Livrée', "
                                 "'R_Livrée', 'Ramassée', 'R_Ramassée') and S_DATE_ENLEVEMENT >= '%2' and "
                                 "S_DATE_ENLEVEMENT < '%3'")
                             .arg(client)
                             .arg(du.toString(Qt::ISODate), au.addDays(1).toString(Qt::ISODate)))
                .toInt());
        const QString listingText = pdftools::text(listing).simplified();
        QVERIFY(listingText.contains(QString("Listing %1").arg(listed)));
        QVERIFY(listingText.contains("Références à rapellées :"));
        // The listing's TTC is the fifth tab-separated field (index 4), compared with its point
        // turned into a comma.
        QVERIFY(listingText.contains(QString("Prix Total T.T.C. ") +
                                     jb.lines.value(1).section('\t', 4, 4).replace('.', ',')));
    }

    // A January 2001 period is expected to hold no orders for the first client found, so the tool
    // must refuse and leave neither an invoice nor a PDF.
    void withNoOrderNothingIsMade()
    {
        TestDatabase base(TestDatabase::Demo);
        const int invoices = scalar(base, "select count(*) from FACTURES").toInt();
        const QString code =
            scalar(base, "select first 1 ID_COURANT from ENTREPRISES_CATEGORIES where CATEGORIES = 'Clients'")
                .toString();
        QTemporaryDir dir;
        const CliRun run = runCli(base, {"invoice", base.path(), "--site", "1", "--client", code, "--du", "01/01/2001",
                                         "--au", "31/01/2001", "--pdf", dir.filePath("f.pdf")});
        QCOMPARE(run.exitCode, 1);
        // The refusal message must be the last line of standard error, or all of it, so any
        // earlier lines are tolerated.
        QVERIFY2(run.err.trimmed().endsWith("\nAucune livraison à facturer.") ||
                     run.err.trimmed() == "Aucune livraison à facturer.",
                 qPrintable(run.err));
        QCOMPARE(scalar(base, "select count(*) from FACTURES").toInt(), invoices);
        QVERIFY(!QFile::exists(dir.filePath("f.pdf")));
    }

    // Each row leaves out or spoils one argument: no --site, a client or site that does not exist,
    // an ISO date, and a period whose start follows its end.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no site") << QStringList{"--client", "Cli0000000001", "--du",  "01/01/2026",
                                                "--au",     "31/01/2026",    "--pdf", "f.pdf"};
        QTest::newRow("unknown client") << QStringList{"--site",     "1",    "--client",   "Cli9999999999", "--du",
                                                       "01/01/2026", "--au", "31/01/2026", "--pdf",         "f.pdf"};
        QTest::newRow("unknown site") << QStringList{"--site",     "999",  "--client",   "Cli0000000001", "--du",
                                                     "01/01/2026", "--au", "31/01/2026", "--pdf",         "f.pdf"};
        QTest::newRow("bad date") << QStringList{"--site",     "1",    "--client",   "Cli0000000001", "--du",
                                                 "2026-01-01", "--au", "31/01/2026", "--pdf",         "f.pdf"};
        QTest::newRow("period backwards") << QStringList{"--site",     "1",    "--client",   "Cli0000000001", "--du",
                                                         "31/01/2026", "--au", "01/01/2026", "--pdf",         "f.pdf"};
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        TestDatabase base(TestDatabase::Demo);
        const int invoices = scalar(base, "select count(*) from FACTURES").toInt();
        QTemporaryDir dir;
        // Every row holds exactly one "f.pdf", swapped here for a path in the temporary folder so
        // no run writes into the working directory.
        args.replace(args.indexOf("f.pdf"), dir.filePath("f.pdf"));
        const CliRun run = runCli(base, QStringList{"invoice", base.path()} + args);
        // Refused arguments give exit 2 and no FACTURES row is added.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(scalar(base, "select count(*) from FACTURES").toInt(), invoices);
    }

    // A PDF that cannot be written is refused before the invoice is made and its orders marked, so that a second
    // run still finds them.
    void aPdfFolderThatCannotBeWrittenMakesNothing()
    {
        TestDatabase base(TestDatabase::Demo);
        const int invoices = scalar(base, "select count(*) from FACTURES").toInt();
        const int marked = scalar(base, "select count(*) from LIVRAISONS0 where S_FACTURE_NUM is not null").toInt();
        QTemporaryDir dir;
        // The period runs from 2000 to today so the client's orders are found, while the PDF's
        // folder "absent" does not exist.
        const CliRun run =
            runCli(base, {"invoice", base.path(), "--site", "1", "--client", "Cli0000000001", "--du", "01/01/2000",
                          "--au", day(QDate::currentDate()), "--pdf", dir.filePath("absent/f.pdf")});
        // Exit 2 with the message about the folder, and the counts of invoices and marked orders
        // are unchanged, so the check comes before anything is written.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("n'existe pas ou n'est pas accessible en écriture"), qPrintable(run.err));
        QCOMPARE(scalar(base, "select count(*) from FACTURES").toInt(), invoices);
        QCOMPARE(scalar(base, "select count(*) from LIVRAISONS0 where S_FACTURE_NUM is not null").toInt(), marked);
    }

    // Uses no TestDatabase: the path names a file in an empty temporary folder.
    void aMissingDatabaseIsSaidInFrench()
    {
        QTemporaryDir dir;
        QProcess p;
        p.start(QString(CADRELLE_BINARY_DIR) + "/tools/cli/cadrelle-cli",
                {"invoice", dir.filePath("absente.brz"), "--site", "1", "--client", "Cli0000000001", "--du",
                 "01/01/2026", "--au", "31/01/2026", "--pdf", dir.filePath("f.pdf")});
        QVERIFY(p.waitForFinished(120000));
        // Exit 1 with "est introuvable", and neither the database file nor the PDF is created by
        // the attempt.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains("est introuvable"), "");
        QVERIFY(!QFile::exists(dir.filePath("absente.brz")));
        QVERIFY(!QFile::exists(dir.filePath("f.pdf")));
    }
};

CADRELLE_TEST(TestInvoiceCli)

#include "tst_invoice_cli.moc"
