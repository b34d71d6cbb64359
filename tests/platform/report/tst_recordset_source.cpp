/*
 * Checks that a RecordSet wrapped in a RecordSetSource feeds report bands. Each posted record
 * prints one master band, and display formats apply whether set on the RecordSet field or on the
 * band field. The summary band, printed after the loop, still reads the record the source was left
 * on. A set with no records prints no master band, and a field reference in the summary then
 * prints as nothing. Output is read back either as PDF text through the pdftools helpers or as
 * rendered page texts.
 */
#include "PdfTools.h"
#include "TestRegistry.h"

#include "platform/recordset/RecordSet.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/RecordSetSource.h"
#include "platform/report/ReportRenderer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace platform::report;
using platform::FieldType;

class TestRecordSetSource : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bandsFollowTheRecordSetAndItsDisplayFormats()
    {
        platform::RecordSet set;
        set.addField(QStringLiteral("S_ID"), FieldType::Integer);
        set.addField(QStringLiteral("L_NOM"), FieldType::String, 30);
        // The "#.00" format lives on the RecordSet field itself, not on the band text, yet it
        // still turns "150,5" into 150,50 and "99" into 99,00 in the expected lines.
        set.addField(QStringLiteral("C_PRIX_CONVENU"), FieldType::Currency).setDisplayFormat(QStringLiteral("#.00"));
        set.addField(QStringLiteral("S_DATE_CREATION"), FieldType::Date);
        set.open();
        const QList<QVariantList> rows{{7, "Dupré", "150,5", QDate(2026, 12, 1)},
                                       {8, "Lefèvre", "99", QDate(2026, 12, 2)}};
        // Values are set by position, so each row's column order must match the addField order
        // above; each record is appended, filled, then posted.
        for (const QVariantList &row : rows) {
            set.append();
            for (int i = 0; i < row.size(); ++i)
                set.field(i).setValue(row.at(i));
            set.post();
        }
        RecordSetSource source(set);
        Report report;
        report.setDataSource(QStringLiteral("orders"), &source);
        DataBand &band = report.addMasterBand(QStringLiteral("orders"), 8);
        // Placeholders take the form [source.FIELD], and the source part must match the name given
        // to setDataSource.
        band.addText({0, 0, 150, 6}, QStringLiteral("[orders.S_ID] [orders.L_NOM] [orders.C_PRIX_CONVENU] €"));
        // This band-level format prints the date of 1 December 2026 as 01/12/26.
        band.addField({150, 0, 40, 6}, QStringLiteral("orders"), QStringLiteral("S_DATE_CREATION"),
                      QStringLiteral("dd/MM/yy"));
        // Printed after the master band loop, so [orders.L_NOM] resolves against the last record.
        report.setBand(BandKind::ReportSummary, 8).addText({0, 0, 150, 6}, QStringLiteral("Dernière : [orders.L_NOM]"));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("set.pdf"));
        exportPdf(report, pdf);
        QStringList lines;
        // Blank lines are dropped and runs of whitespace collapse, so comparisons ignore the PDF's
        // layout spacing.
        for (const QString &line : pdftools::text(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.trimmed().isEmpty())
                lines.append(line.simplified());
        QCOMPARE(lines, (QStringList{"7 Dupré 150,50 € 01/12/26", "8 Lefèvre 99,00 € 02/12/26", "Dernière : Lefèvre"}));
    }

    void emptySetPrintsNoBand()
    {
        platform::RecordSet set;
        set.addField(QStringLiteral("S_ID"), FieldType::Integer);
        set.open();
        RecordSetSource source(set);
        Report report;
        report.setDataSource(QStringLiteral("orders"), &source);
        report.addMasterBand(QStringLiteral("orders"), 8).addText({0, 0, 50, 6}, QStringLiteral("Ref [orders.S_ID]"));
        // With no record, [orders.S_ID] prints as an empty string, so the summary reads only
        // "fin".
        report.setBand(BandKind::ReportSummary, 8).addText({0, 0, 50, 6}, QStringLiteral("fin[orders.S_ID]"));
        // renderReport lays out pages in memory without writing a PDF; pageTexts(0) lists the
        // texts on the first page.
        const RenderedDocument document = renderReport(report);
        QCOMPARE(document.pageTexts(0), QStringList{QStringLiteral("fin")});
    }
};
CADRELLE_TEST(TestRecordSetSource)
#include "tst_recordset_source.moc"
