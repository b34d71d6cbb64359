/*
 * Runs the built command-line tool as a child process to print one document of one order of the
 * demonstration database. Each test checks the exit code, standard output, the PDF text and the
 * order's status. DemoOrder takes the first ready order of site 1 and disconnects so the child can
 * open the embedded database; status() reads through the same connection and disconnects again.
 * Each test is skipped when the tool is not built.
 */
#include "PdfTools.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// cadrelle-cli print: one document of one order of the demonstration database, written to a PDF file.
namespace {

// exitCode stays -1 when the process does not finish, so any check for 0 fails.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

QString cliPath()
{
    // CADRELLE_BINARY_DIR is a compile-time definition naming the build folder.
    return QString(CADRELLE_BINARY_DIR) + QStringLiteral("/tools/cli/cadrelle-cli");
}

CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(cliPath(), args);
    CliRun run;
    // Waits up to 120000 ms, two minutes. On timeout or a failed start the run comes back with
    // exit code -1 and empty output.
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitCode();
    // Both streams are read as UTF-8, so accented messages compare intact.
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// A ready order of the first site, with the name of its consignee.
struct DemoOrder {
    TestDatabase base{TestDatabase::Demo};
    QTemporaryDir dir;
    qint64 sId = 0;
    QString consignee;

    DemoOrder()
    {
        // Shared tail, so both queries select the same row: the smallest S_ID among ready orders
        // of site 1.
        const QString where = QStringLiteral(" from LIVRAISONS0 where S_ID_SITE=1 and S_SUIVI='Prête' order by S_ID");
        // With no such order, the empty result turns into 0, which writesTheDocumentOfTheOrder
        // rejects through its sId > 0 check.
        sId = base.scalar(QStringLiteral("select first 1 S_ID") + where).toLongLong();
        consignee = base.scalar(QStringLiteral("select first 1 L_NOM") + where).toString();
        base.db().disconnect(); // an embedded database opens in one process at a time
    }
    QString status()
    {
        const QVariant value =
            base.scalar(QStringLiteral("select S_SUIVI from LIVRAISONS0 where S_ID=%1").arg(sId));
        // Reading the status opens the connection again, so it is closed once more before another
        // CLI run.
        base.db().disconnect();
        return value.toString();
    }
};

} // namespace

class TestPrintCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before each test function; QSKIP skips only that function.
    void init()
    {
        if (!QFileInfo::exists(cliPath()))
            QSKIP("cadrelle-cli is not built in this build folder");
    }

    // Each row names the document argument, a caption its PDF must contain, and whether the
    // consignee's name must appear. The bordereau and the europalette statement are not checked
    // for it.
    void writesTheDocumentOfTheOrder_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("namesTheConsignee");

        QTest::newRow("ordre-messagerie") << "ordre-messagerie" << "Ordre de transport" << true;
        QTest::newRow("bordereau-messagerie") << "bordereau-messagerie" << "Bordereau de transport" << false;
        QTest::newRow("ordre-affretement") << "ordre-affretement" << "Adresse de livraison :" << true;
        QTest::newRow("ordre-affretement-entete") << "ordre-affretement-entete" << "Donneur d'Ordre :" << true;
        QTest::newRow("etiquette-demi-a4") << "etiquette-demi-a4" << "Destinataire :" << true;
        QTest::newRow("etiquette-a4") << "etiquette-a4" << "Palettes/Colis" << true;
        QTest::newRow("cmr") << "cmr" << "LETTRE DE VOITURE" << true;
        QTest::newRow("cmr-client") << "cmr-client" << "CONSIGNMENT NOTE" << true;
        QTest::newRow("cmr-partenaire") << "cmr-partenaire" << "LIC N° " << true;
        QTest::newRow("europalettes") << "europalettes" << "Compte Europalettes" << false;
    }

    void writesTheDocumentOfTheOrder()
    {
        QFETCH(QString, document);
        QFETCH(QString, caption);
        QFETCH(bool, namesTheConsignee);
        DemoOrder order;
        QVERIFY(order.sId > 0);
        const QString pdf = order.dir.filePath(document + QStringLiteral(".pdf"));

        const CliRun run = runCli({QStringLiteral("print"), order.base.path(), document, QString::number(order.sId),
                                   QStringLiteral("--pdf"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // On success the tool writes the path of the PDF it produced on standard output.
        QCOMPARE(run.out.trimmed(), pdf);
        // the PDF draws "ff" and "fi" as ligatures: read them back as letters
        const QString text = pdftools::text(pdf).normalized(QString::NormalizationForm_KC).simplified();
        QVERIFY2(text.contains(caption), qPrintable(text.left(400)));
        if (namesTheConsignee)
            QVERIFY2(text.contains(order.consignee), qPrintable(order.consignee));
        QCOMPARE(order.status(), QStringLiteral("Prête")); // printing from the command line changes no status
    }

    void labelBarCodeCarriesTheOrderNumber()
    {
        DemoOrder order;
        const QString pdf = order.dir.filePath(QStringLiteral("etiquette.pdf"));
        const CliRun run = runCli({QStringLiteral("print"), order.base.path(), QStringLiteral("etiquette-a4"),
                                   QString::number(order.sId), QStringLiteral("--pdf"), pdf});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Only inclusion is checked here, so other barcodes on the label do not fail the test.
        QVERIFY(pdftools::barcodes(pdf).contains(QString::number(order.sId)));
    }

    void refusesBadRequestsWithoutWritingAFile_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("sId");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        // An empty sId means the real order number is used. Usage errors (unknown document,
        // non-numeric number) exit with 2; a missing order exits with 1.
        QTest::newRow("unknown document") << "facture" << "" << 2 << "documents : ordre-messagerie";
        QTest::newRow("order number not a number") << "cmr" << "douze" << 2 << "utilisation : cadrelle-cli print";
        QTest::newRow("no such order") << "cmr" << "424242" << 1 << "Livraison introuvable : 424242";
    }

    void refusesBadRequestsWithoutWritingAFile()
    {
        QFETCH(QString, document);
        QFETCH(QString, sId);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        DemoOrder order;
        const QString pdf = order.dir.filePath(QStringLiteral("refus.pdf"));
        const CliRun run = runCli({QStringLiteral("print"), order.base.path(), document,
                                   sId.isEmpty() ? QString::number(order.sId) : sId, QStringLiteral("--pdf"), pdf});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // None of the refused requests may leave an output file behind.
        QVERIFY(!QFileInfo::exists(pdf));
    }
};
CADRELLE_TEST(TestPrintCommand)

#include "tst_print_cli.moc"
