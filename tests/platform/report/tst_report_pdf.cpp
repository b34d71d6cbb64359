/*
 * Runs the report engine end to end: reports built from bands, bracketed text placeholders and
 * field objects are either exported to PDF and read back through the pdftools helpers, or rendered
 * in memory with renderReport and inspected page by page. The anonymous namespace supplies a list
 * source of orders, a standard header, master band and footer layout, and a line normaliser that
 * most tests share. Cases cover page counting across breaks, variables, display formats, groups
 * and detail bands, stretching and shrinking text, page sizes and copies, errors for unknown
 * names, page band flags, painted objects and a failed PDF write. Qt calls init before each test
 * function, so each one writes into a new temporary directory.
 */
#include "PdfTools.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/money/Currency.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace platform::report;

namespace
{

// Orders with an identifier, a name and a weight: enough for bands, groups and formats.
std::unique_ptr<ListDataSource> orders(int count, const QString &carrier = QStringLiteral("Géodis"))
{
    // The column order here fixes the order of values in each append below: identifier, name,
    // weight, carrier.
    auto source = std::make_unique<ListDataSource>(QStringList{"S_ID", "L_NOM", "C_POIDS", "T_NOM"});
    for (int i = 1; i <= count; ++i)
        source->append({1000 + i, QStringLiteral("Client n°%1").arg(i), 10.5 * i, carrier});
    return source;
}

// A page header with the title variable and page counter, one band per order, a page footer.
void messagingLayout(Report &report, double bandHeight = 8)
{
    report.title = QStringLiteral("Ordre de transport");
    Band &header = report.setBand(BandKind::PageHeader, 20);
    // [Page] and [TotalPages] are not set through setVariable, so the engine supplies them; the
    // total must be known by the time the header prints.
    header.addText({0, 0, 60, 6}, QStringLiteral("page [Page] sur [TotalPages]"));
    header.addText({60, 0, 100, 8}, QStringLiteral("[TITRE]")).setFont(QStringLiteral("DejaVu Sans"), 14, true);
    header.addText({0, 10, 100, 6}, QStringLiteral("du [L_DATE_JOUR]"));
    DataBand &band = report.addMasterBand(QStringLiteral("orders"), bandHeight);
    band.addText({0, 0, 40, 6}, QStringLiteral("Ref : [orders.S_ID]"));
    band.addField({40, 0, 80, 6}, QStringLiteral("orders"), QStringLiteral("L_NOM"));
    // The "#.00" format plus the suffix turns 10.5 into "10,50 Kg".
    band.addField({120, 0, 40, 6}, QStringLiteral("orders"), QStringLiteral("C_POIDS"), QStringLiteral("#.00")).suffix =
        QStringLiteral(" Kg");
    Band &footer = report.setBand(BandKind::PageFooter, 10);
    footer.addText({0, 0, 180, 6}, QStringLiteral("[PIED_DE_PAGE]"));
    report.setVariable(QStringLiteral("TITRE"), QStringLiteral("Ordre de transport"));
    report.setVariable(QStringLiteral("L_DATE_JOUR"), QDate(2026, 12, 12));
    // The footer is a fixed variable, not computed from the records; tests reuse it as the
    // expected last line, and one test overrides it.
    report.setVariable(QStringLiteral("PIED_DE_PAGE"), QStringLiteral("3 livraison(s), 63 kg,"));
}

// Splits text into lines, drops blank ones and collapses whitespace inside each line, so expected
// strings use single spaces.
QStringList lines(const QString &text)
{
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            result.append(line.simplified());
    return result;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    // Exports into the per-test temporary directory; exportPdf throws platform::Error when it
    // cannot write, as unwritablePdfIsReported checks.
    QString write(Report &report, const QString &name = QStringLiteral("report.pdf"))
    {
        const QString path = dir->filePath(name);
        exportPdf(report, path);
        return path;
    }

private Q_SLOTS:
    // Runs before every test function and data row, so each starts with an empty directory; the
    // write-failure test relies on this when it lists the directory.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void headerAndOneBandPerRecord()
    {
        Report report;
        messagingLayout(report);
        // adoptDataSource takes the unique_ptr, so the report holds the source; setDataSource
        // takes a raw pointer, and the test keeps that source alive itself.
        report.adoptDataSource(QStringLiteral("orders"), orders(3));
        const QString pdf = write(report);
        QCOMPARE(pdftools::pageCount(pdf), 1);
        const QStringList text = lines(pdftools::text(pdf));
        // The page counter and the title sit at the same height, so the extracted text puts them
        // on one line.
        QCOMPARE(text.value(0), QStringLiteral("page 1 sur 1 Ordre de transport"));
        QCOMPARE(text.value(1), QStringLiteral("du 12/12/2026"));
        QCOMPARE(text.value(2), QStringLiteral("Ref : 1001 Client n°1 10,50 Kg"));
        QCOMPARE(text.value(3), QStringLiteral("Ref : 1002 Client n°2 21,00 Kg"));
        QCOMPARE(text.value(4), QStringLiteral("Ref : 1003 Client n°3 31,50 Kg"));
        QCOMPARE(text.value(5), QStringLiteral("3 livraison(s), 63 kg,"));
        // Six lines: two header lines, three bands and the footer.
        QCOMPARE(text.size(), 6);
    }

    void pageCounterAcrossPageBreak()
    {
        Report report;
        messagingLayout(report, 20);
        report.setBand(BandKind::ColumnHeader, 6).addText({0, 0, 60, 6}, QStringLiteral("Référence"));
        // 297 - 20 margins - 20 header - 6 column header - 10 footer = 241 mm: 12 bands of 20 mm per page.
        report.adoptDataSource(QStringLiteral("orders"), orders(13));
        const QString pdf = write(report);
        // With 13 orders, 12 fill page 1 and the 13th goes alone onto page 2.
        QCOMPARE(pdftools::pageCount(pdf), 2);
        const QStringList first = lines(pdftools::text(pdf, 1));
        const QStringList second = lines(pdftools::text(pdf, 2));
        QVERIFY(first.value(0).startsWith(QStringLiteral("page 1 sur 2")));
        QVERIFY(second.value(0).startsWith(QStringLiteral("page 2 sur 2")));
        QCOMPARE(first.filter(QStringLiteral("Ref : ")).size(), 12);
        QCOMPARE(second.filter(QStringLiteral("Ref : ")),
                 QStringList{QStringLiteral("Ref : 1013 Client n°13 136,50 Kg")});
        QVERIFY(second.contains(QStringLiteral("Référence"))); // the column header again on the new page
        // The page footer also prints on the last page, after the single band.
        QCOMPARE(second.last(), QStringLiteral("3 livraison(s), 63 kg,"));
    }

    void textVariables_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("printed");
        // [Date] reads report.date, which textVariables sets to 5 March 2026.
        QTest::newRow("date") << "Fait le [Date]"
                              << "Fait le 05/03/2026";
        QTest::newRow("named variable") << "Emetteur : [L_EMETTEUR]"
                                        << "Emetteur : Amélie";
        // A double variable prints with no format and a comma separator: 1234.5 becomes "1234,5".
        QTest::newRow("variable of a number") << "[ST_CA] €"
                                              << "1234,5 €";
        QTest::newRow("field") << "Ref : [orders.S_ID] - [orders.L_NOM]"
                               << "Ref : 1001 - Client n°1";
        // Names that are neither variables nor source.field references are printed literally,
        // brackets included.
        QTest::newRow("unknown name stays") << "[Inconnu] [1]"
                                            << "[Inconnu] [1]";
        QTest::newRow("accents") << "Déstination : Côte-d'Ivoire, reçu à l'entrepôt « Saint-Étienne »"
                                 << "Déstination : Côte-d'Ivoire, reçu à l'entrepôt « Saint-Étienne »";
    }

    void textVariables()
    {
        QFETCH(QString, caption);
        QFETCH(QString, printed);
        Report report;
        report.date = QDate(2026, 3, 5);
        report.setVariable(QStringLiteral("L_EMETTEUR"), QStringLiteral("Amélie"));
        report.setVariable(QStringLiteral("ST_CA"), 1234.5);
        auto source = orders(1);
        // No master band walks this source, so first() puts it on its only record before the title
        // band reads [orders.*].
        source->first();
        report.setDataSource(QStringLiteral("orders"), source.get());
        report.setBand(BandKind::ReportTitle, 10).addText({0, 0, 190, 8}, caption);
        // The caption is the report's only text, so the PDF must hold exactly one line.
        QCOMPARE(lines(pdftools::text(write(report))), QStringList{printed});
    }

    void hiddenObjectsLeaveNothing_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("order shows the price") << true;
        QTest::newRow("waybill hides the price") << false;
    }

    void hiddenObjectsLeaveNothing()
    {
        QFETCH(bool, visible);
        Report report;
        messagingLayout(report);
        // The name lets setObjectVisible find the object later; it sits at y 6 inside the 8 mm
        // band, under the Ref text.
        report.masterBands().front()->addText({0, 6, 60, 6}, QStringLiteral("Prix : 99,00")).name =
            QStringLiteral("MemoPrix");
        report.adoptDataSource(QStringLiteral("orders"), orders(2));
        // The call must succeed for the name set just above; with visible false, no band prints
        // the price, while both Ref texts remain.
        QVERIFY(report.setObjectVisible(QStringLiteral("MemoPrix"), visible));
        const QString text = pdftools::text(write(report));
        QCOMPARE(text.count(QStringLiteral("Prix : 99,00")), visible ? 2 : 0);
        QCOMPARE(text.count(QStringLiteral("Ref : ")), 2);
    }

    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printed");
        QTest::newRow("money #.00") << QVariant(12.5) << "#.00"
                                    << "12,50";
        // fromRaw(1234567) prints as 123,46 with "#.00", so the raw value carries four decimals
        // here: 123.4567 rounds to 123,46.
        QTest::newRow("currency #.00") << QVariant::fromValue(platform::Currency::fromRaw(1234567)) << "#.00"
                                       << "123,46";
        // "#" rounds to a whole number: 42.4 prints as 42.
        QTest::newRow("whole #") << QVariant(42.4) << "#"
                                 << "42";
        QTest::newRow("integer plain") << QVariant(1500) << ""
                                       << "1500";
        QTest::newRow("float plain") << QVariant(2.25) << ""
                                     << "2,25";
        QTest::newRow("short date") << QVariant(QDate(2026, 3, 5)) << "dd/MM/yyyy"
                                    << "05/03/2026";
        // The long format prints French day and month names.
        QTest::newRow("long date") << QVariant(QDate(2026, 3, 5)) << "dddd d MMMM yyyy"
                                   << "jeudi 5 mars 2026";
        QTest::newRow("date plain") << QVariant(QDate(2026, 12, 1)) << ""
                                    << "01/12/2026";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(14, 30))) << ""
                                   << "05/03/2026 14:30";
        // 30/12/1899 counts as the zero date and prints nothing, like a null value.
        QTest::newRow("zero date is no date") << QVariant(QDate(1899, 12, 30)) << "dd/MM/yyyy"
                                              << "";
        QTest::newRow("null") << QVariant() << "#.00"
                              << "";
        // A boolean with no format prints as "Oui".
        QTest::newRow("boolean") << QVariant(true) << ""
                                 << "Oui";
    }

    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, printed);
        Report report;
        auto source = std::make_unique<ListDataSource>(QStringList{"VALEUR"});
        source->append({value});
        source->first();
        report.setDataSource(QStringLiteral("data"), source.get());
        FieldObject &field = report.setBand(BandKind::ReportTitle, 10)
                                 .addField({0, 0, 100, 8}, QStringLiteral("data"), QStringLiteral("VALEUR"), format);
        field.prefix = QStringLiteral("<");
        field.suffix = QStringLiteral(">");
        // An empty value leaves no line at all, so the prefix and suffix are dropped as well; any
        // other value is wrapped as "<...>".
        const QString expected = printed.isEmpty() ? QString() : QStringLiteral("<%1>").arg(printed);
        // Joining with '|' makes an unexpected second line show up in the failure message.
        QCOMPARE(lines(pdftools::text(write(report))).join(QLatin1Char('|')), expected);
    }

    void groupsAndDetails()
    {
        Report report;
        auto source = std::make_unique<ListDataSource>(QStringList{"T_NOM", "S_ID"});
        // Records are already ordered by carrier; the group header repeats only when T_NOM
        // changes, so Alpha holds orders 1 and 2 and the second carrier holds order 3.
        source->append({"Alpha", 1}).append({"Alpha", 2}).append({"Béta", 3});
        auto stages = std::make_unique<ListDataSource>(QStringList{"S_ID", "ETAPE"});
        // The raw pointer is kept before the unique_ptr is moved into the report, so the prepare
        // hook can refill the stage list.
        ListDataSource *stageSource = stages.get();
        int currentOrder = 0;
        DataBand &band = report.addMasterBand(QStringLiteral("orders"), 6);
        band.addText({10, 0, 60, 6}, QStringLiteral("Livraison [orders.S_ID]"));
        band.setGroupHeader(QStringLiteral("T_NOM"), 6)
            .addText({0, 0, 60, 6}, QStringLiteral("Transporteur [orders.T_NOM]"));
        band.setGroupFooter(6).addText({0, 0, 60, 6}, QStringLiteral("Fin de groupe"));
        band.setFooter(6).addText({0, 0, 60, 6}, QStringLiteral("Fin de liste"));
        DataBand &detail = band.addDetail(QStringLiteral("stages"), 6);
        detail.addText({20, 0, 60, 6}, QStringLiteral("Etape [stages.ETAPE]"));
        // The detail source is filled for its master record.
        detail.prepare = [&, stageSource](DataSource &, const ReportContext &context) {
            // Runs once per master record, with the context on that record. The stage count is
            // S_ID modulo 3: order 1 gets one stage, order 2 two and order 3 none, which is why
            // "Livraison 3" has no Etape line.
            currentOrder = context.value(QStringLiteral("orders"), QStringLiteral("S_ID")).toInt();
            // Clearing first keeps the previous order's stages from carrying over.
            stageSource->clear();
            for (int i = 1; i <= currentOrder % 3; ++i)
                stageSource->append({currentOrder, QStringLiteral("%1.%2").arg(currentOrder).arg(i)});
        };
        report.adoptDataSource(QStringLiteral("orders"), std::move(source));
        report.adoptDataSource(QStringLiteral("stages"), std::move(stages));
        const RenderedDocument document = renderReport(report);
        // A group footer follows each group, and the band footer prints once after the last
        // record.
        QCOMPARE(document.pageTexts(0),
                 (QStringList{"Transporteur Alpha", "Livraison 1", "Etape 1.1", "Livraison 2", "Etape 2.1", "Etape 2.2",
                              "Fin de groupe", "Transporteur Béta", "Livraison 3", "Fin de groupe", "Fin de liste"}));
    }

    void emptySourcePrintsHeadersAndFooters()
    {
        Report report;
        messagingLayout(report);
        // Overrides the layout's footer text; lines() collapses the double space, giving "0
        // livraison(s), kg,".
        report.setVariable(QStringLiteral("PIED_DE_PAGE"), QStringLiteral("0 livraison(s),  kg,"));
        // With no order, the header and footer still print on one page.
        report.adoptDataSource(QStringLiteral("orders"), orders(0));
        const QString pdf = write(report);
        QCOMPARE(pdftools::pageCount(pdf), 1);
        const QStringList text = lines(pdftools::text(pdf));
        QCOMPARE(text.first(), QStringLiteral("page 1 sur 1 Ordre de transport"));
        QCOMPARE(text.last(), QStringLiteral("0 livraison(s), kg,"));
        QCOMPARE(text.filter(QStringLiteral("Ref :")).size(), 0);
    }

    void stretchingTextPushesTheNextBand()
    {
        Report report;
        auto source = std::make_unique<ListDataSource>(QStringList{"C_COMMENTAIRE"});
        // The first comment is far wider than 50 mm and must wrap onto many lines; the second fits
        // on one.
        source->append({QStringLiteral("mot ").repeated(60)}).append({QStringLiteral("court")});
        DataBand &band = report.addMasterBand(QStringLiteral("orders"), 6);
        // Both the band and its field are set to stretch, so the band grows to the wrapped height.
        band.stretch = true;
        band.addField({0, 0, 50, 6}, QStringLiteral("orders"), QStringLiteral("C_COMMENTAIRE")).stretch = true;
        report.adoptDataSource(QStringLiteral("orders"), std::move(source));
        const RenderedDocument document = renderReport(report);
        const auto &objects = document.pages.at(0).objects;
        // One object per record, two in all.
        QCOMPARE(objects.size(), std::size_t(2));
        QVERIFY(objects.at(0).lines.size() > 5);
        // Rejoining the wrapped lines with single spaces gives back the whole text, so wrapping
        // loses no word.
        QCOMPARE(objects.at(0).lines.join(QLatin1Char(' ')), QStringLiteral("mot ").repeated(60).trimmed());
        // The second record starts at or below the bottom of the grown first one.
        QVERIFY(objects.at(1).rect.top() >= objects.at(0).rect.bottom());
    }

    void fixedBoxCutsAndShrinkKeepsEverything()
    {
        Report report;
        Band &band = report.setBand(BandKind::ReportTitle, 20);
        const QString text = QStringLiteral("Lorem ipsum dolor sit amet ").repeated(8);
        // A plain 40 × 10 mm box cuts the long text to what fits.
        band.addText({0, 0, 40, 10}, text);
        // With autoShrink the whole text stays, drawn below 10 points and within 9 mm of height.
        band.addText({50, 0, 40, 10}, text).autoShrink = true;
        const RenderedDocument document = renderReport(report);
        const auto &objects = document.pages.at(0).objects;
        QVERIFY(objects.at(0).rect.height() <= 10);
        QVERIFY(objects.at(0).text().size() < text.trimmed().size());
        QCOMPARE(objects.at(1).text(), text.trimmed());
        QVERIFY(objects.at(1).rect.height() <= 9.0 + 1e-6);
        QVERIFY(objects.at(1).font.pointSizeF() < 10);
    }

    void pageSetupAndCopies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("A4 portrait") << 0 << 1 << QSizeF(595.28, 841.89);
        QTest::newRow("A5 landscape, two copies") << 1 << 2 << QSizeF(595.28, 419.53);
        QTest::newRow("letter") << 2 << 1 << QSizeF(612, 792);
        QTest::newRow("half A4 labels") << 3 << 3 << QSizeF(595.28, 420.94);
    }

    void pageSetupAndCopies()
    {
        QFETCH(int, kind);
        QFETCH(int, copies);
        QFETCH(QSizeF, points);
        Report report;
        // kind indexes this array: 0 A4, 1 landscape A5, 2 letter, 3 a custom 210 × 148.5 mm,
        // which is 595.28 × 420.94 points at 72 points per inch.
        const PageSetup setups[] = {PageSetup::a4(), PageSetup::a5(QPageLayout::Landscape), PageSetup::letter(),
                                    PageSetup::custom({210, 148.5})};
        report.page = setups[kind];
        // Each copy repeats the one-page report, so the page count equals copies and every copy
        // reads "page 1 sur 1".
        report.page.copies = copies;
        report.setBand(BandKind::PageFooter, 8).addText({0, 0, 80, 6}, QStringLiteral("page [Page] sur [TotalPages]"));
        const QString pdf = write(report);
        QCOMPARE(pdftools::pageCount(pdf), copies);
        const QSizeF size = pdftools::pageSizePoints(pdf);
        // Sizes are compared to within 1 point to absorb rounding.
        QVERIFY2(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QCOMPARE(pdftools::text(pdf).count(QStringLiteral("page 1 sur 1")), copies);
    }

    void unknownNamesAreReported_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("source") << "clients"
                                << "S_ID"
                                << "Source de données inconnue : clients";
        QTest::newRow("field") << "orders"
                               << "S_IDX"
                               << "Champ inconnu : orders.S_IDX";
    }

    void unknownNamesAreReported()
    {
        QFETCH(QString, source);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Report report;
        report.adoptDataSource(QStringLiteral("orders"), orders(1));
        // The field names either an unknown source or an unknown field; rendering must throw
        // platform::Error with a message that names it.
        report.addMasterBand(QStringLiteral("orders"), 6).addField({0, 0, 40, 6}, source, field);
        try {
            renderReport(report);
            // Reached only when rendering throws nothing.
            QFAIL("no error");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void pageBandsFlags_data()
    {
        QTest::addColumn<bool>("headerOnFirst");
        QTest::addColumn<bool>("footerOnLast");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QStringList>("lastPage");
        QTest::newRow("everywhere") << true << true << QStringList{"En-tête 1", "Commande 1", "Pied 1"}
                                    << QStringList{"En-tête 2", "Commande 2", "Pied 2"};
        QTest::newRow("no header on the first page, no footer on the last")
            << false << false << QStringList{"Commande 1", "Pied 1"} << QStringList{"En-tête 2", "Commande 2"};
    }

    void pageBandsFlags()
    {
        QFETCH(bool, headerOnFirst);
        QFETCH(bool, footerOnLast);
        QFETCH(QStringList, firstPage);
        QFETCH(QStringList, lastPage);
        Report report;
        Band &header = report.setBand(BandKind::PageHeader, 10);
        header.addText({0, 0, 50, 6}, QStringLiteral("En-tête [Page]"));
        // false skips the header on page 1 only, and printOnLastPage false skips the footer on the
        // last page only, as the second data row shows.
        header.printOnFirstPage = headerOnFirst;
        Band &footer = report.setBand(BandKind::PageFooter, 10);
        footer.addText({0, 0, 50, 6}, QStringLiteral("Pied [Page]"));
        footer.printOnLastPage = footerOnLast;
        DataBand &band = report.addMasterBand(QStringLiteral("orders"), 10);
        band.startNewPage = true; // one order a page
        // [Page] inside the band shows which page each record lands on.
        band.addText({0, 0, 50, 6}, QStringLiteral("Commande [Page]"));
        report.adoptDataSource(QStringLiteral("orders"), orders(2));
        const RenderedDocument document = renderReport(report);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.pageTexts(0), firstPage);
        QCOMPARE(document.pageTexts(1), lastPage);
    }

    void paintedObjectsDrawInMillimetres()
    {
        Report report;
        // With 10 mm margins, the object at (20, 10) in the title band lands at (30, 20) on the
        // page and covers 30..70 × 20..40 mm.
        report.page.margins = QMarginsF(10, 10, 10, 10);
        report.setBand(BandKind::ReportTitle, 50).addPaint({20, 10, 40, 20}, [](QPainter &painter, const QSizeF &size) {
            // The painter works in millimetres from the object's top-left corner, and size is the
            // object's size in millimetres.
            painter.fillRect(QRectF(QPointF(0, 0), size), Qt::red);
            painter.fillRect(QRectF(QPointF(0, 0), size * 2), Qt::red); // clipped to the object
        });
        const QImage page = renderReport(report).pageImage(0, 25.4); // one pixel a millimetre
        QCOMPARE(page.pixelColor(45, 35), QColor(Qt::red));   // inside 30..70 × 20..40
        QCOMPARE(page.pixelColor(75, 35), QColor(Qt::white)); // right of it
        QCOMPARE(page.pixelColor(45, 45), QColor(Qt::white)); // below it
    }

    void unwritablePdfIsReported()
    {
        Report report;
        report.setBand(BandKind::ReportTitle, 10).addText({0, 0, 40, 6}, QStringLiteral("x"));
        // The "absent" directory does not exist, so the file cannot be created.
        QVERIFY_THROWS_EXCEPTION(platform::Error, exportPdf(report, dir->filePath(QStringLiteral("absent/r.pdf"))));
    }

    // A disk that fills while the PDF is written (here a file-size limit of 4 KiB): the failure is reported, the PDF
    // that was there stays as it was, and no partial file is left.
    void pdfThatCannotBeWrittenWholeLeavesTheOldOne()
    {
        Report report;
        messagingLayout(report);
        report.adoptDataSource(QStringLiteral("orders"), orders(40));
        const QString path = dir->filePath(QStringLiteral("ordre.pdf"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Writes a small existing file whose bytes must survive the failed export.
            old.write("%PDF-1.4 ancien");
        }
        // Saves the current limits so they can be restored once the export is done.
        struct rlimit saved {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it
        // turns the oversized write into a write error.
        const auto previous = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit drops, to 4096 bytes, which 40 orders' worth of PDF must exceed for
        // the test to hold.
        small.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        QString message;
        try {
            exportPdf(report, path);
        } catch (const platform::Error &e) {
            message = e.message();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
        // The limits were restored before any check, so a failing check returning early cannot
        // leave the 4 KiB limit in place.
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")), qPrintable(message));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("%PDF-1.4 ancien"));
        // Hidden files are listed too, so a leftover temporary file from the write would show up;
        // only the original name may remain.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("ordre.pdf")));
    }
};
CADRELLE_TEST(TestReportPdf)
#include "tst_report_pdf.moc"
