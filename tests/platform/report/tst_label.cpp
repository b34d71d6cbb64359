/*
 * Lays out a parcel label on half-A4 paper and renders it. The label has a logo from a picture
 * field, addresses, framed boxes, a formatted price, a bar code and a shrinking note, filled from
 * two in-memory data sources. The test checks that the label makes one page, that every object
 * lies within the printable area and that the logo keeps its ratio. It also checks that the
 * written PDF holds the expected texts and a bar code that decodes to the order number.
 */
#include "PdfTools.h"
#include "TestRegistry.h"

#include "platform/report/PdfOutput.h"
#include "platform/report/ReportRenderer.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::report;

namespace
{

// Builds PNG bytes of a solid image of the given size, used as the carrier's LOGO field value.
QByteArray pngLogo(const QSize &size)
{
    QImage logo(size, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

// A half-A4 parcel label: carrier logo from a field, addresses, framed boxes, a bar code, a shrinking text.
void labelLayout(Report &report)
{
    // Half-A4 paper with 8 mm margins leaves 194 mm across, which is the width the rectangle, the
    // bottom line and the right-hand boxes reach.
    report.page = PageSetup::custom({210, 148.5});
    report.page.margins = QMarginsF(8, 8, 8, 8);
    Band &band = report.setBand(BandKind::ReportTitle, 130);
    // The picture takes its image from the LOGO field of the carrier data source.
    band.addPicture({0, 0, 50, 25}).setField(QStringLiteral("carrier"), QStringLiteral("LOGO")).name =
        QStringLiteral("Logo");
    band.addText({55, 0, 139, 10}, QStringLiteral("Expéditeur :")).setFont(QStringLiteral("DejaVu Sans"), 12, true);
    band.addText({55, 10, 139, 15}, QStringLiteral("Cadrelle Transport\nZone d'activité des Écluses, 38000 Grenoble"));
    RectObject &box = band.addRect({0, 30, 194, 50});
    box.frame.width = 0.5;
    box.fill = QColor(245, 245, 245);
    band.addText({2, 32, 60, 8}, QStringLiteral("Destinataire :"))
        .setFont(QStringLiteral("DejaVu Sans"), 12, true, false, true);
    band.addText({2, 42, 190, 36},
                 QStringLiteral("[orders.L_NOM]\n[orders.L_RUE_1]\n[orders.L_CODE_POSTAL] [orders.L_VILLE]"))
        .setFont(QStringLiteral("DejaVu Sans"), 16, true);
    // The price is formatted with #,##0.00 and followed by ' €', so the test expects 1348.75 to
    // print as '1 348,75 €'.
    FieldObject &price = band.addField({120, 40, 72, 8}, QStringLiteral("orders"), QStringLiteral("C_PRIX_CONVENU"),
                                       QStringLiteral("#,##0.00"));
    price.alignment = Qt::AlignRight;
    price.suffix = QStringLiteral(" €");
    price.frame.sides = AllSides;
    // The bar code starts without text; the test fills it by its name before rendering.
    band.addBarcode({0, 85, 100, 30}, Symbology::Code93Extended, QString()).name = QStringLiteral("BarCode1");
    TextObject &parcels = band.addText({110, 85, 84, 30}, QStringLiteral("[orders.C_NOMBRE_COLIS]  Palettes/Colis"));
    parcels.setFont(QStringLiteral("DejaVu Sans"), 22, true).setAlignment(Qt::AlignCenter);
    parcels.frame.sides = AllSides;
    TextObject &note =
        band.addText({110, 117, 84, 8}, QStringLiteral("Texte très long qui doit rétrécir pour tenir dans sa boîte"));
    // Shrinking without wrapping keeps the long note on one line inside its 84 × 8 box.
    note.autoShrink = true;
    note.wordWrap = false;
    band.addLine({0, 127}, {194, 127});
}

} // namespace

class TestLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelPrintsWholeOnItsPaper()
    {
        Report report;
        labelLayout(report);
        // A single order row with accented text and a decimal price; first() makes it the current
        // row so that its fields resolve.
        ListDataSource orders(
            {"S_ID", "L_NOM", "L_RUE_1", "L_CODE_POSTAL", "L_VILLE", "C_NOMBRE_COLIS", "C_PRIX_CONVENU"});
        orders.append(
            {48213, "Société Générale d'Électricité", "12, rue de l'Hôtel-de-Ville", "69002", "Lyon", 3, 1348.75});
        orders.first();
        ListDataSource carrier({"NOM", "LOGO"});
        carrier.append({"Géodis", pngLogo({200, 100})});
        carrier.first();
        report.setDataSource(QStringLiteral("orders"), &orders);
        report.setDataSource(QStringLiteral("carrier"), &carrier);
        // The caller gives the bar code its text before printing.
        report.find<BarcodeObject>(QStringLiteral("BarCode1"))->text = orders.value(QStringLiteral("S_ID")).toString();

        const RenderedDocument document = renderReport(report);
        QCOMPARE(document.pageCount(), 1);
        // Every placed object must lie inside the printable area, widened by half a millimetre on
        // each side to absorb rounding.
        const QRectF printable = report.page.printableRect().adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const PlacedObject &object : document.pages.front().objects)
            QVERIFY2(printable.contains(object.rect.topLeft()) && printable.contains(object.rect.bottomRight()),
                     qPrintable(object.text()));
        // The logo keeps its proportions (2:1) inside its 50 × 25 box.
        const auto logo = std::find_if(document.pages.front().objects.begin(), document.pages.front().objects.end(),
                                       [](const PlacedObject &o) { return o.kind == PlacedObject::Image; });
        QVERIFY(logo != document.pages.front().objects.end());
        // The 200 × 100 image fills the 2:1 box exactly, placed at the 8 mm margins.
        QCOMPARE(logo->rect, QRectF(8, 8, 50, 25));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
        writePdf(document, pdf);
        const QString text = pdftools::text(pdf);
        // The text is simplified before searching, so the two spaces before 'Palettes/Colis' match
        // one and line breaks between address parts make no difference.
        for (const char *expected : {"Société Générale d'Électricité", "12, rue de l'Hôtel-de-Ville", "69002 Lyon",
                                     "3 Palettes/Colis", "Texte très long qui doit rétrécir pour tenir dans sa boîte"})
            QVERIFY2(text.simplified().contains(QString::fromUtf8(expected)), expected);
        QVERIFY(text.contains(QStringLiteral("1 348,75 €")) || text.contains(QStringLiteral("1 348,75 €")));
        // The printed code must decode to the order's S_ID, 48213.
        QCOMPARE(pdftools::barcodes(pdf), QStringList{QStringLiteral("48213")});
    }
};
CADRELLE_TEST(TestLabel)
#include "tst_label.moc"
