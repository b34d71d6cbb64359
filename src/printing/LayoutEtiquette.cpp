/*
 * Builds the shipping label as one report-title band on either a half-A4 page or an A4 landscape
 * page. Three helpers each read one record: siteAddress takes the sender from the "site" source,
 * while deliveryAddress and accessNotes take the consignee from the "orders" source. All three
 * fold blank fields away through JoinFilled. The barcode is created with no text and named
 * "BarCode1", so TdmPrint::setBarcode can write the order number into it once the sources are
 * bound.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

using namespace platform::report;

namespace printing {

namespace {

QString siteAddress(const ReportContext &c)
{
    // Each line is the display text of one field of the site's current record. The postal code and
    // town share one line, so when both are blank that line disappears instead of leaving an empty
    // row.
    const auto s = [&c](const char *field) { return c.display(QStringLiteral("site"), QString::fromLatin1(field)); };
    return JoinFilled({s("NOM"), s("RUE_1"), s("RUE_2"), JoinFilled({s("CODE_POSTAL"), s("VILLE")}, QStringLiteral(" ")),
                       s("PAYS")});
}

QString deliveryAddress(const ReportContext &c)
{
    const auto o = [&c](const char *field) { return c.display(QStringLiteral("orders"), QString::fromLatin1(field)); };
    return JoinFilled({o("L_NOM"), o("L_RUE_1"), o("L_RUE_2"),
                       JoinFilled({o("L_CODE_POSTAL"), o("L_VILLE")}, QStringLiteral(" ")), o("L_PAYS")});
}

QString accessNotes(const ReportContext &c)
{
    const auto o = [&c](const char *field) { return c.display(QStringLiteral("orders"), QString::fromLatin1(field)); };
    // The hours and the two information lines are joined by newlines and any blank one is dropped,
    // so a record with only L_INFOS_2 filled gives a single line.
    return JoinFilled({o("L_HORAIRES"), o("L_INFOS_1"), o("L_INFOS_2")});
}

} // namespace

// Geometry scales with the paper: the half-A4 label is 194 x 132 mm inside its margins, the A4 one 281 x 194.
void LayoutEtiquette(Report &report, bool a4)
{
    report.title = a4 ? QStringLiteral("Etiquette A4") : QStringLiteral("Etiquette 1/2 A4");
    report.page = a4 ? PageSetup::a4(QPageLayout::Landscape) : PageSetup::custom({210, 148.5});
    report.page.margins = QMarginsF(8, 8, 8, 8);
    // Band sizes in mm are 194 x 130 for half-A4 and 281 x 192 for A4, and every position below is
    // a fraction of these two values.
    const double w = a4 ? 281 : 194;
    const double h = a4 ? 192 : 130;
    const double big = a4 ? 26 : 16;
    Band &band = report.setBand(BandKind::ReportTitle, h);

    PictureObject &logo = band.addPicture({0, 0, w * 0.28, h * 0.2});
    logo.setField(QStringLiteral("carrier"), QStringLiteral("LOGO"));
    logo.name = QStringLiteral("Logo");
    AddText(band, {w * 0.32, 0, w * 0.68, 6}, QStringLiteral("Expéditeur :"), a4 ? 12 : 10, true);
    band.addExpression({w * 0.32, 6, w * 0.68, h * 0.2 - 6}, siteAddress).setFont(QStringLiteral("DejaVu Sans"), a4 ? 11 : 9);

    // Half-A4 trace: top = 28.6 and boxHeight = 65, so the address is 42.25 high and the notes
    // start at 28.6 + 9 + 42.25 = 79.85 with 65 * 0.35 - 10 = 12.75 of height, all inside the
    // frame.
    const double top = h * 0.22;
    const double boxHeight = h * 0.5;
    RectObject &box = band.addRect({0, top, w, boxHeight});
    box.frame.width = 0.6;
    AddText(band, {2, top + 1, 60, 7}, QStringLiteral("Destinataire :"), a4 ? 13 : 11, true);
    ExpressionObject &address = band.addExpression({4, top + 9, w - 8, boxHeight * 0.65}, deliveryAddress);
    address.setFont(QStringLiteral("DejaVu Sans"), big, true);
    address.autoShrink = true;
    ExpressionObject &notes = band.addExpression({4, top + 9 + boxHeight * 0.65, w - 8, boxHeight * 0.35 - 10}, accessNotes);
    notes.setFont(QStringLiteral("DejaVu Sans"), a4 ? 11 : 9);
    notes.autoShrink = true;

    // The barcode runs from 3 mm below the frame down to the bottom of the band: 130 - 96.6 = 33.4
    // mm on half-A4 and 192 - 141.24 = 50.76 mm on A4.
    const double codeTop = top + boxHeight + 3;
    BarcodeObject &code = band.addBarcode({0, codeTop, w * 0.5, h - codeTop}, Symbology::Code93Extended, QString());
    code.name = QStringLiteral("BarCode1");
    // Only the A4 label shows the parcel count, in a framed block; the half-A4 label shows the
    // order number in its place.
    if (a4) {
        TextObject &parcels = AddText(band, {w * 0.55, codeTop, w * 0.45, h - codeTop},
                                      QStringLiteral("[orders.C_NOMBRE_COLIS]  Palettes/Colis"), 28, true);
        parcels.setAlignment(Qt::AlignCenter);
        parcels.frame.sides = AllSides;
    }
    else {
        AddText(band, {w * 0.55, codeTop, w * 0.45, 8}, QStringLiteral("N° [orders.S_ID]"), 14, true)
            .setAlignment(Qt::AlignRight);
    }
}

} // namespace printing
