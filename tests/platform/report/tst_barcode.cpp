/*
 * Renders reports that carry a single bar code and checks the result. Exported to PDF, the code
 * must decode to its text, with that text also printed beneath it. Text the symbology cannot carry
 * must raise platform::Error naming it, and an empty text must place nothing.
 */
#include "PdfTools.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportRenderer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace platform::report;

class TestBarcodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printedCodeDecodesToItsText_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded"); // zbar gives extended Code 39 as its pairs of plain characters
        const int code93 = static_cast<int>(Symbology::Code93Extended);
        const int code39 = static_cast<int>(Symbology::Code39Extended);
        QTest::newRow("Code 93, order number") << code93 << "123456"
                                               << "123456";
        QTest::newRow("Code 93 extended, lower case") << code93 << "Ref-12 ab"
                                                      << "Ref-12 ab";
        QTest::newRow("Code 39, order number") << code39 << "20261212"
                                               << "20261212";
        // The expected text shows the decoder's pairs: the slash comes back as '/O' and the
        // lower-case 'a' as '+A'.
        QTest::newRow("Code 39 extended, slash and lower case") << code39 << "CMR/7a"
                                                                << "CMR/O7+A";
    }

    void printedCodeDecodesToItsText()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QTemporaryDir dir;
        Report report;
        report.page = PageSetup::custom({130, 60}); // a label: quick to rasterise
        report.setVariable(QStringLiteral("CODE"), text);
        Band &band = report.setBand(BandKind::ReportTitle, 40);
        // The bar code text [CODE] is filled from the report variable CODE when the report is
        // rendered.
        band.addBarcode({10, 5, 90, 25}, static_cast<Symbology>(symbology), QStringLiteral("[CODE]")).name =
            QStringLiteral("BarCode1");
        const QString pdf = dir.filePath(QStringLiteral("code.pdf"));
        exportPdf(report, pdf);
        // Exactly one code must be found in the PDF, decoding to the expected text.
        QCOMPARE(pdftools::barcodes(pdf), QStringList{decoded});
        QVERIFY(pdftools::text(pdf).contains(text)); // the text under the bars
    }

    void textThatCannotBeEncodedIsReported()
    {
        Report report;
        report.setBand(BandKind::ReportTitle, 40)
            .addBarcode({0, 0, 80, 20}, Symbology::Code39Extended, QStringLiteral("Réf"));
        try {
            // Extended Code 39 covers only ASCII, so the 'é' makes rendering throw. The message
            // must start with the quoted text, and it is printed if the check fails.
            renderReport(report);
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Code barre impossible pour « Réf »")),
                     qPrintable(e.message()));
        }
    }

    void emptyTextPrintsNoCode()
    {
        Report report;
        report.setBand(BandKind::ReportTitle, 40).addBarcode({0, 0, 80, 20}, Symbology::Code93Extended, QString());
        // An empty text places no object at all on the first page, not even an empty code.
        QVERIFY(renderReport(report).pages.at(0).objects.empty());
    }
};
CADRELLE_TEST(TestBarcodes)
#include "tst_barcode.moc"
