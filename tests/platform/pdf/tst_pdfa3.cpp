/*
 * Exports a one-page report to PDF, with and without a pdfA3 callback on the Report, and inspects
 * the result through the einvoice checks and pdf::EmbeddedFiles. The callback supplies the
 * attached files and the XMP extension schemas. When it throws a platform::Error, exportPdf and
 * the preview pass the message on and leave the target path as it was. A report without a callback
 * must come out with no attachment, no /AF names and no PDF/A part. EmbeddedFiles must refuse
 * bytes that are not a readable PDF.
 */
#include "EInvoiceChecks.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/pdf/PdfA3.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportPreview.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::report;
namespace pdf = platform::pdf;

namespace
{

// Namespace of the extension schema built in content(); the test finds it both as the schema's
// namespaceURI and as the namespace of ConformanceLevel.
const QString Fx = QStringLiteral("urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#");
// PDF/A identification namespace; a plain PDF must have no part value under it.
const QString PdfaId = QStringLiteral("http://www.aiim.org/pdfa/ns/id/");

// A one-page report with accented text.
void smallReport(Report &report)
{
    report.title = QStringLiteral("Facture Émile & Fils");
    // The title, with its accent and ampersand, must come back unchanged as the XMP dc:title.
    report.setBand(BandKind::ReportTitle, 20).addText({0, 0, 150, 10}, QStringLiteral("Facture n° 12 — Émile & Fils"));
}

pdf::PdfA3Content content(const QByteArray &data)
{
    pdf::PdfA3Content c;
    // One attached file with the relationship Data; the test reads its name, type, description,
    // relationship and content back from the written PDF.
    c.files << pdf::EmbeddedFile{QStringLiteral("données.xml"),
                                 QStringLiteral("text/xml"),
                                 QStringLiteral("les données"),
                                 QStringLiteral("Data"),
                                 {},
                                 data};
    // Two properties under the fx prefix; the DocumentFileName value matches the attached file's
    // name.
    c.extensions << pdf::XmpExtension{QStringLiteral("Test Schema"),
                                      Fx,
                                      QStringLiteral("fx"),
                                      {{QStringLiteral("DocumentFileName"), QStringLiteral("données.xml"), "nom"},
                                       {QStringLiteral("ConformanceLevel"), QStringLiteral("EN 16931"), "niveau"}}};
    return c;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // An unreadable file gives empty bytes, which the comparisons then reject.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A report whose PDF carries files: a PDF/A-3b file (fonts embedded, sRGB output intent) with the files attached and
// listed in the catalogue's /AF, its XMP metadata saying part 3 conformance B with the extension schemas; a report
// that refuses writes nothing; other reports stay plain PDFs.
class TestPdfA3 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aReportCarryingFilesIsAPdfA3WithThem()
    {
        Report report;
        smallReport(report);
        const QByteArray xml = "<?xml version=\"1.0\"?><a>&amp; é</a>";
        // The callback is run during the export; xml is captured by value.
        report.pdfA3 = [xml] { return content(xml); };
        QTemporaryDir dir;
        const QString path = dir.filePath("facture.pdf");
        exportPdf(report, path);

        const einvoice::PdfFacts facts = einvoice::inspectPdf(path);
        // pdfA3Faults returns the rules it finds broken, given the attachment's expected name and
        // bytes; an empty list means it found none.
        const QStringList faults = einvoice::pdfA3Faults(facts, "données.xml", xml);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
        QCOMPARE(facts.version, QString("1.7"));
        QCOMPARE(einvoice::xmpValue(facts.xmp, "http://purl.org/dc/elements/1.1/", "title"), report.title);
        QCOMPARE(einvoice::xmpValue(facts.xmp, Fx, "ConformanceLevel"), QString("EN 16931"));
        QCOMPARE(einvoice::xmpValue(facts.xmp, "http://www.aiim.org/pdfa/ns/schema#", "namespaceURI"), Fx);

        // and read back as any attachment
        const QList<pdf::EmbeddedFile> files = pdf::EmbeddedFiles(read(path));
        QCOMPARE(files.size(), 1);
        QCOMPARE(files[0].name, QString("données.xml"));
        QCOMPARE(files[0].mimeType, QString("text/xml"));
        QCOMPARE(files[0].relationship, QString("Data"));
        QCOMPARE(files[0].description, QString("les données"));
        QCOMPARE(files[0].content, xml);
    }

    void aRefusalWritesNothingAndKeepsTheOldFile()
    {
        Report report;
        smallReport(report);
        // The callback throws, so the export must give up with the callback's own message.
        report.pdfA3 = []() -> pdf::PdfA3Content { throw platform::Error(QStringLiteral("Le SIREN manque.")); };
        QTemporaryDir dir;
        const QString fresh = dir.filePath("neuf.pdf");
        const QString old = dir.filePath("ancien.pdf");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 ancien");
        }
        for (const QString &path : {fresh, old}) {
            try {
                exportPdf(report, path);
                QFAIL("the export should refuse");
            } catch (const platform::Error &e) {
                QCOMPARE(e.message(), QString("Le SIREN manque."));
            }
        }
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(read(old), QByteArray("%PDF-1.4 ancien"));
        // Only the old file remains, so the refused exports left no temporary or partial file
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"ancien.pdf"});
    }

    void thePreviewExportsThePdfA3AndSaysARefusal()
    {
        Report report;
        smallReport(report);
        bool refuse = false;
        // refuse is captured by reference, so setting it after the first export makes the same
        // preview refuse the next one; the callback is asked again at each export.
        report.pdfA3 = [&refuse] {
            if (refuse)
                throw platform::Error(QStringLiteral("Le SIREN manque."));
            return content("<a/>");
        };
        MessageRecorder messages;
        ReportPreview preview(report);
        QTemporaryDir dir;
        QVERIFY(preview.exportPdfTo(dir.filePath("a.pdf")));
        QCOMPARE(einvoice::inspectPdf(dir.filePath("a.pdf")).attachment, QByteArray("<a/>"));
        refuse = true;
        // On a refusal exportPdfTo returns false and reports the error's message, which the
        // recorder catches, instead of throwing.
        QVERIFY(!preview.exportPdfTo(dir.filePath("b.pdf")));
        QCOMPARE(messages.last(), QString("Le SIREN manque."));
        QVERIFY(!QFile::exists(dir.filePath("b.pdf")));
    }

    void otherReportsStayPlainPdfs()
    {
        Report report;
        smallReport(report);
        QTemporaryDir dir;
        exportPdf(report, dir.filePath("plain.pdf"));
        const einvoice::PdfFacts facts = einvoice::inspectPdf(dir.filePath("plain.pdf"));
        QVERIFY(facts.readable);
        QVERIFY(facts.afNames.isEmpty());
        QVERIFY(einvoice::xmpValue(facts.xmp, PdfaId, "part").isEmpty());
        QVERIFY(pdf::EmbeddedFiles(read(dir.filePath("plain.pdf"))).isEmpty());
    }

    void whatIsNoPdfIsSaidPlainly()
    {
        // One input lacks the PDF header, the other has the header and nothing after it that can
        // be read; both must give the same opening message.
        for (const QByteArray &data : {QByteArray("<facture/>"), QByteArray("%PDF-1.7\nrien de plus")}) {
            try {
                pdf::EmbeddedFiles(data);
                QFAIL("no PDF");
            } catch (const platform::Error &e) {
                QVERIFY2(e.message().startsWith("Le fichier n'est pas un PDF lisible"), qPrintable(e.message()));
            }
        }
    }
};

CADRELLE_TEST(TestPdfA3)
#include "tst_pdfa3.moc"
