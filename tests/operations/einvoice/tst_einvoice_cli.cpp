/*
 * Runs the command-line tool against fresh copies of the demonstration database and checks its
 * exit status, its text output and the files it writes. Each test builds a TestDatabase and
 * disconnects it before running the tool through runCli. Afterwards it reads stored values through
 * stored or scalar to build the expected output. The tool prints tab-separated lines whose first
 * field names their kind (Facture, Vendeur, Acheteur, Ligne, Totaux), and linesOf and startingWith
 * pick them apart. Refusals are checked by status (2 for export-invoice and invoice, 1 for
 * read-invoice), by a fragment of the error text, and by nothing written.
 */
#include "../../tools/cli/CliFixture.h"
#include "EInvoiceChecks.h"
#include "EInvoiceFixture.h"
#include "TestRegistry.h"

#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace einvoicefixture;

namespace
{

// Day, month, then four-digit year, the form the tool prints and the form invoice's --due is given
// in. For example, 31 January 2026 gives "31/01/2026".
QString day(const QDate &date)
{
    return date.toString("dd/MM/yyyy");
}

QStringList linesOf(const QString &out)
{
    // Empty pieces are dropped, so a trailing newline adds no line and value(0) is the first
    // printed line.
    return out.split('\n', Qt::SkipEmptyParts);
}

QStringList startingWith(const QStringList &lines, const QString &kind)
{
    QStringList found;
    // The tab appended to kind makes the first field match kind exactly, so a kind that is only
    // the start of a longer first field does not match.
    for (const QString &line : lines)
        if (line.startsWith(kind + '\t'))
            found << line;
    return found;
}

QString stored(TestDatabase &base, const QString &sql)
{
    const QString value = base.scalar(sql).toString();
    // Disconnecting after each read leaves no connection open while the next runCli uses the same
    // database.
    base.db().disconnect();
    return value;
}

} // namespace

// export-invoice writes an existing invoice again as Factur-X (and its bare XML), read-invoice reads electronic
// invoices back, invoice takes the payment terms and the due date.
class TestEInvoiceCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Exports LYO1 with both outputs. The first output line is the header and the second holds the
    // invoice's four amounts. The PDF must carry exactly one associated file, factur-x.xml, byte
    // for byte equal to the separate XML file.
    void exportInvoiceWritesTheFacturXAndItsXml()
    {
        TestDatabase base(TestDatabase::Demo);
        base.db().disconnect();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("LYO1.pdf");
        const QString xml = dir.filePath("LYO1.xml");
        const CliRun run = runCli({"export-invoice", base.path(), "LYO1", "--pdf", pdf, "--xml", xml});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(linesOf(run.out).value(0), QString("Facture\tPrix HT\tMAJC\tTVA\tTTC"));
        // The database builds the expected row itself: each amount is cast to numeric(18,2) and
        // joined with tabs, so a stored 157.5 becomes "157.50", the two-decimal form the tool
        // prints.
        QCOMPARE(linesOf(run.out).value(1),
                 "LYO1\t" + stored(base, "select cast(F_PRIX_HT as numeric(18,2)) || '\t' || cast(F_PMAJC as "
                                         "numeric(18,2)) || '\t' || cast(F_PTVA as numeric(18,2)) || '\t' || "
                                         "cast(F_PRIX_TTC as numeric(18,2)) from FACTURES where F_ID = 'LYO1'"));
        const einvoice::PdfFacts facts = einvoice::inspectPdf(pdf);
        QCOMPARE(facts.afNames, QStringList{"factur-x.xml"});
        QCOMPARE(facts.attachment, contentOf(xml));
        // the demonstration's bank account is the payment means
        QVERIFY(contentOf(xml).contains("<ram:IBANID>FR7630006000011234567890189</ram:IBANID>"));
        QVERIFY(contentOf(xml).contains("<ram:TypeCode>58</ram:TypeCode>"));
    }

    // Each row gives an SQL change applied to the demo first (empty for none), the invoice number
    // to export, the name of a file created beforehand as the --xml target (empty for none), and a
    // fragment the error text must contain.
    void exportInvoiceRefusesWithoutWriting_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("message");
        QTest::newRow("sans SIREN du vendeur") << "update FACTURES set V_SIREN = null where F_ID = 'LYO1'"
                                               << "LYO1"
                                               << ""
                                               << "SIREN du vendeur";
        QTest::newRow("sans échéance ni conditions")
            << "update FACTURES set F_ECHEANCE = '', F_TERME = null where F_ID = 'LYO1'"
            << "LYO1"
            << ""
            << "ni conditions de paiement";
        QTest::newRow("numéro inconnu") << ""
                                        << "LYO99"
                                        << ""
                                        << "Aucune facture ne porte le numéro « LYO99 »";
        // Renaming LYO2 to LYO1 leaves two invoices with the same number, so the lookup by number
        // finds two.
        QTest::newRow("numéro en double") << "update FACTURES set F_ID = 'LYO1' where F_ID = 'LYO2'"
                                          << "LYO1"
                                          << ""
                                          << "Plusieurs factures portent le numéro « LYO1 »";
        // notes.txt already exists and holds plain text, so the tool must refuse to use it as the
        // --xml target.
        QTest::newRow("--xml sur un autre fichier") << ""
                                                    << "LYO1"
                                                    << "notes.txt"
                                                    << "--xml désigne un fichier existant qui n'est pas un fichier XML";
    }
    void exportInvoiceRefusesWithoutWriting()
    {
        QFETCH(QString, change);
        QFETCH(QString, number);
        QFETCH(QString, existing);
        QFETCH(QString, message);
        TestDatabase base(TestDatabase::Demo);
        if (!change.isEmpty())
            base.exec(change);
        base.db().disconnect();
        QTemporaryDir dir;
        // Without a pre-existing file the target is f.xml, which must not exist after the refusal.
        const QString xml = dir.filePath(existing.isEmpty() ? "f.xml" : existing);
        if (!existing.isEmpty()) {
            QFile f(xml);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mes notes");
        }
        const CliRun run =
            runCli({"export-invoice", base.path(), number, "--pdf", dir.filePath("f.pdf"), "--xml", xml});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // After a refusal the folder holds nothing but the pre-existing notes file, if there is
        // one; hidden files are listed too, so no PDF or XML of any kind may be left.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 existing.isEmpty() ? QStringList() : QStringList{existing});
    }

    // Exports LYO2 without --xml, then reads the PDF back with read-invoice. The seller line, the
    // buyer line, the header fields, the count of Ligne lines and the totals are compared with the
    // stored invoice.
    void readInvoiceReadsWhatTheProgramWrites()
    {
        TestDatabase base(TestDatabase::Demo);
        base.db().disconnect();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("LYO2.pdf");
        QCOMPARE(runCli({"export-invoice", base.path(), "LYO2", "--pdf", pdf}).status, 0);
        const CliRun run = runCli({"read-invoice", pdf});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = linesOf(run.out);
        QCOMPARE(startingWith(lines, "Vendeur"),
                 QStringList{"Vendeur\tCadrelle Transport SAS\t812345678\t81234567800011\tFR45812345678\tFR"});
        QCOMPARE(
            startingWith(lines, "Acheteur"),
            QStringList{"Acheteur\tBrauerei Hoffmann\t\t\t" +
                        stored(base, "select F_TVA_INTRACOMMUNAUTAIRE from FACTURES where F_ID = 'LYO2'").remove(' ') +
                        "\tDE"});
        const QString header = startingWith(lines, "Facture").value(0);
        // Header fields 1 and 2 are the number and the type code, field 3 the issue date in day()
        // form, and field 5 the currency. Field 4 (due date) and field 6 (terms) are checked in
        // invoiceTakesTermsAndDueDate.
        QCOMPARE(header.section('\t', 1, 2), QString("LYO2\t380"));
        QCOMPARE(header.section('\t', 3, 3),
                 day(base.scalar("select F_DATECREATION from FACTURES where F_ID = 'LYO2'").toDate()));
        QCOMPARE(header.section('\t', 5, 5), QString("EUR"));
        // Only detail rows whose PRIX_TOTAL is not null are expected as Ligne lines.
        QCOMPARE(startingWith(lines, "Ligne").size(),
                 stored(base, "select count(*) from FACTURE_DETAILS D join FACTURES F on F.ID = D.ID_FACTURE where "
                              "F.F_ID = 'LYO2' and D.PRIX_TOTAL is not null")
                     .toInt());
        // Totaux fields 4 to 6 are F_PRIX_HT plus F_PMAJC, then F_PTVA, then F_PRIX_TTC, each
        // rounded to two decimals by the database.
        QCOMPARE(startingWith(lines, "Totaux").value(0).section('\t', 4, 6),
                 stored(base, "select cast(F_PRIX_HT + F_PMAJC as numeric(18,2)) || '\t' || cast(F_PTVA as "
                              "numeric(18,2)) || '\t' || cast(F_PRIX_TTC as numeric(18,2)) from FACTURES where "
                              "F_ID = 'LYO2'"));
    }

    // Both refusals exit with status 1 and print nothing on standard output. When the EN 16931
    // artefacts folder is found, a published CII example must then read with at least one Ligne
    // line. Otherwise the test is skipped after the refusals were checked.
    void readInvoiceReadsAnExampleAndRefusesWhatIsNoInvoice()
    {
        QTemporaryDir dir;
        // a PDF without invoice, and an XML that is not a CII invoice
        platform::report::Report report;
        report.setBand(platform::report::BandKind::ReportTitle, 20).addText({0, 0, 100, 10}, "Bon de livraison");
        const QString plain = dir.filePath("bon.pdf");
        platform::report::exportPdf(report, plain);
        const QString other = dir.filePath("commande.xml");
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<?xml version=\"1.0\"?><Commande xmlns=\"urn:exemple:commande-client\"/>");
        }
        for (const auto &[file, message] : {std::pair{plain, QString("ne contient pas de facture électronique")},
                                            std::pair{other, QString("n'est ni un PDF ni une facture XML CII")}}) {
            const CliRun run = runCli({"read-invoice", file});
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
            QVERIFY(run.out.isEmpty());
        }
        const QString examples = einvoice::artefactsFolder();
        if (examples.isEmpty())
            QSKIP("les artefacts EN 16931 manquent (../shared/en16931 ou $CADRELLE_EN16931)");
        const CliRun run = runCli({"read-invoice", examples + "/examples/CII_example1.xml"});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(!startingWith(linesOf(run.out), "Ligne").isEmpty());
    }

    // Columns are the extra options, the expected status, the expected terms (empty means the
    // client's own), the expected due date (invalid means none) and whether the client keeps its
    // terms. Dates are taken relative to today, so the ten-day date is always in the future and
    // yesterday is always past.
    void invoiceTakesTermsAndDueDate_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("clientHasTerms");
        const QDate inTen = QDate::currentDate().addDays(10);
        QTest::newRow("les conditions du client") << QStringList{} << 0 << "" << QDate() << true;
        QTest::newRow("--terms et --due") << QStringList{"--terms", "Virement à 10 jours", "--due", day(inTen)} << 0
                                          << "Virement à 10 jours" << inTen << true;
        QTest::newRow("--due seule, client sans conditions")
            << QStringList{"--due", day(inTen)} << 0 << "" << inTen << false;
        QTest::newRow("ni conditions ni échéance") << QStringList{} << 2 << "" << QDate() << false;
        // An ISO-style date is refused because --due is only accepted in the dd/MM/yyyy form.
        QTest::newRow("--due mal écrite") << QStringList{"--due", "2026-01-31"} << 2 << "" << QDate() << true;
        QTest::newRow("--due passée") << QStringList{"--due", day(QDate::currentDate().addDays(-1))} << 2 << ""
                                      << QDate() << true;
        // Terms of 51 characters are refused.
        QTest::newRow("--terms trop longues") << QStringList{"--terms", QString(51, 'x')} << 2 << "" << QDate() << true;
    }
    void invoiceTakesTermsAndDueDate()
    {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, terms);
        QFETCH(QDate, due);
        QFETCH(bool, clientHasTerms);
        TestDatabase base(TestDatabase::Demo);
        if (!clientHasTerms)
            base.exec("update ENTREPRISES_FACTURATION set F_ECHEANCE = null");
        // Picks the client reference with the most delivered orders on site 1, ties broken by the
        // reference, so that invoicing from 01/01/2000 to today finds orders.
        const QString client = stored(base, "select first 1 P_ID_COURANT from LIVRAISONS0 where S_SUIVI = 'Livrée' "
                                            "and S_ID_SITE = 1 and P_ID_COURANT is not null group by 1 order by "
                                            "count(*) desc, 1");
        const QString clientTerms =
            stored(base, "select F.F_ECHEANCE from ENTREPRISES_FACTURATION F join ENTREPRISES_CATEGORIES C on "
                         "C.ID_ENTREPRISES = F.ID_ENTREPRISE where C.ID_COURANT = '" +
                             client + "'");
        // A refusal must leave this count unchanged.
        const int before = stored(base, "select count(*) from FACTURES").toInt();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("facture.pdf");
        const CliRun run = runCli(QStringList{"invoice", base.path(), "--site", "1", "--client", client, "--du",
                                              "01/01/2000", "--au", day(QDate::currentDate()), "--pdf", pdf} +
                                  options);
        QVERIFY2(run.status == status, qPrintable(run.err));
        if (status != 0) {
            if (!clientHasTerms)
                QVERIFY2(run.err.contains("ni conditions de paiement"), qPrintable(run.err));
            QCOMPARE(stored(base, "select count(*) from FACTURES").toInt(), before);
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        // The invoice just created is taken to be the one with the largest ID.
        const QString id = stored(base, "select max(ID) from FACTURES");
        const QString expected = terms.isEmpty() ? clientTerms : terms;
        // Each passing row must have terms or a due date, the same condition the tool needs to
        // invoice at all.
        QVERIFY(!expected.isEmpty() || due.isValid());
        QCOMPARE(stored(base, "select F_ECHEANCE from FACTURES where ID = " + id), expected);
        QCOMPARE(base.scalar("select F_TERME from FACTURES where ID = " + id).toDate(), due);
        base.db().disconnect();
        // the PDF is the electronic invoice with those terms
        const QString header = startingWith(linesOf(runCli({"read-invoice", pdf}).out), "Facture").value(0);
        QCOMPARE(header.section('\t', 6, 6), expected);
        // An invalid due date must appear as an empty field.
        QCOMPARE(header.section('\t', 4, 4), due.isValid() ? day(due) : QString());
    }
};

CADRELLE_TEST(TestEInvoiceCli)
#include "tst_einvoice_cli.moc"
