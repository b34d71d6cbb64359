/*
 * Lays out the CMR international consignment note as a single report-title band, 190 by 277 page
 * units, on A4. It draws sixteen numbered boxes with addBox, each with a French caption over its
 * italic English translation. Most boxes are filled by addContent with an expression that reads
 * the "orders" or "carrier" source when the report is printed. The sender chooses which order
 * address fills box 1, partnerFormat adds the partner number and drops the carrier fax, and the
 * options supply the background picture and the truck and trailer line.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

using namespace platform::report;

namespace printing {

namespace {

const QString kOrders = QStringLiteral("orders");
const QString kCarrier = QStringLiteral("carrier");

// A numbered box: its frame, the number and the French caption with its English translation in italics.
void addBox(Band &band, const QRectF &rect, int number, const QString &french, const QString &english)
{
    // The frame is 0.3 wide and the number sits in the top-left 6 units. Both captions start 6 in
    // and stop 0.5 short of the right edge, and wordWrap off keeps each caption on one line.
    RectObject &frame = band.addRect(rect);
    frame.frame.width = 0.3;
    AddText(band, {rect.left() + 0.5, rect.top() + 0.5, 6, 4}, QString::number(number), 8, true);
    TextObject &caption =
        AddText(band, {rect.left() + 6, rect.top() + 0.3, rect.width() - 6.5, 3.2}, french, 6);
    caption.wordWrap = false;
    TextObject &translation = band.addText({rect.left() + 6, rect.top() + 3, rect.width() - 6.5, 3.4}, english);
    translation.setFont(QStringLiteral("DejaVu Sans"), 5.5, false, true);
    translation.colour = QColor(70, 70, 70);
    translation.wordWrap = false;
}

// The content of a box, under its caption.
ExpressionObject &addContent(Band &band, const QRectF &box, Expression content, double points = 8.5)
{
    // Content starts 7 below the box top, under the two caption lines (the English one ends at
    // 6.4), and is inset 2 on each side. For example, box 1 at (0, 28, 95, 30) gives (2, 35, 91,
    // 22.5). autoShrink lets long text fit that height.
    ExpressionObject &text =
        band.addExpression({box.left() + 2, box.top() + 7, box.width() - 4, box.height() - 7.5}, std::move(content));
    text.setFont(QStringLiteral("DejaVu Sans"), points);
    text.autoShrink = true;
    return text;
}

QString party(const ReportContext &c, const QString &prefix)
{
    // The prefix picks which address of the order is read: "L_" gives L_NOM, L_RUE_1 and so on.
    // The postcode and the town share one line, joined by a space.
    const auto f = [&](const char *name) { return c.display(kOrders, prefix + QString::fromLatin1(name)); };
    return JoinFilled({f("NOM"), f("RUE_1"), f("RUE_2"), JoinFilled({f("CODE_POSTAL"), f("VILLE")}, QStringLiteral(" ")),
                       f("PAYS")});
}

QString carrierText(const ReportContext &c, bool withFax)
{
    const auto f = [&](const char *name) { return c.display(kCarrier, QString::fromLatin1(name)); };
    QStringList lines{f("NOM"), f("RUE_1"), f("RUE_2"), JoinFilled({f("CODE_POSTAL"), f("VILLE")}, QStringLiteral(" ")),
                      f("PAYS"), QStringLiteral("Téléphone : ") + f("TELEPHONE")};
    // The fax line is added only on request, and it comes before the e-mail line.
    if (withFax)
        lines << QStringLiteral("Télécopie : ") + f("TELECOPIE");
    lines << QStringLiteral("Courriel : ") + f("E_MAIL");
    return JoinFilled(lines);
}

QString countryMark(const ReportContext &c)
{
    // Gives the first letter of the carrier's country, trimmed and upper-cased; for example "
    // france" gives "F". An empty country gives an empty mark.
    return c.display(kCarrier, QStringLiteral("PAYS")).trimmed().left(1).toUpper();
}

QString goodsLine(const ReportContext &c, const char *field)
{
    return c.display(kOrders, QString::fromLatin1(field));
}

void addHeader(Band &band, bool partnerFormat, const CmrOptions &options)
{
    PictureObject &background = band.addPicture({0, 0, 190, 277});
    background.name = QStringLiteral("pCMR");
    background.mode = PictureObject::Stretch;
    background.image = options.fond;
    // The background covers the whole band and is visible only when options.fond holds an image
    // and sansFond is off.
    background.visible = !options.fond.isNull() && !options.sansFond;

    AddText(band, {0, 0, 118, 6}, QStringLiteral("LETTRE DE VOITURE  INTERNATIONAL CONSIGNMENT NOTE"), 9.5, true);
    AddText(band, {0, 6.5, 118, 4}, QStringLiteral("Ce transport est soumis,nonobstant toute clause contraire, à la "
                                                   "convention CMR."),
            6.5);
    band.addText({0, 10.5, 118, 8},
                 QStringLiteral("This carriage is subject, notwithstanding any clause to the contrary, to the "
                                "Convention on the Contract for the International Carriage of goods by road (CMR)."))
        .setFont(QStringLiteral("DejaVu Sans"), 5.5, false, true);
    AddText(band, {0, 19, 20, 7}, QStringLiteral("CMR"), 16, true);
    // With partnerFormat, the number line also carries the partner number from the "partner"
    // source.
    AddText(band, {21, 19, 97, 7},
            partnerFormat ? QStringLiteral("N° [orders.S_ID]   Partenaire N° [partner.S_IDPartenaire]")
                          : QStringLiteral("N° [orders.S_ID]"),
            10, true);

    PictureObject &logo = band.addPicture({120, 0, 28, 13});
    logo.setField(QStringLiteral("societe"), QStringLiteral("LOGO"));
    AddText(band, {120, 14, 28, 10}, QStringLiteral("LIC N° [societe.LicTransport]"), 6.5);
    // The barcode is created with no data and spans the top-right corner, from x 150 to the band's
    // right edge at 190.
    BarcodeObject &code = band.addBarcode({150, 0, 40, 24}, Symbology::Code39Extended, QString());
    code.name = QStringLiteral("BarCode1");
}

} // namespace

void LayoutCMR(Report &report, CmrSender sender, bool partnerFormat, const CmrOptions &options)
{
    report.title = QStringLiteral("Lettre de voiture CMR");
    report.page = PageSetup::a4();
    Band &band = report.setBand(BandKind::ReportTitle, 277);
    addHeader(band, partnerFormat, options);

    const double L = 95; // the column split
    // CmrSender::Client fills box 1 from the order's P_ fields. Any other sender uses the R_
    // fields, which box 4 also reads for the pick-up place.
    const QString senderPrefix = sender == CmrSender::Client ? QStringLiteral("P_") : QStringLiteral("R_");
    // Left boxes end at L = 95 and right boxes start there. Both columns run from 28 to 130 (boxes
    // 1–4 on the left, 9–12 on the right), so both meet the full-width box 5 at 130.
    const QRectF b1(0, 28, L, 30), b2(0, 58, L, 30), b3(0, 88, L, 22), b4(0, 110, L, 20);
    const QRectF b5(0, 130, 190, 12), b6(0, 142, 190, 42), b7(0, 184, L, 24), b8(L, 184, 190 - L, 24);
    const QRectF b9(L, 28, 190 - L, 38), b10(L, 66, 190 - L, 14), b11(L, 80, 190 - L, 14), b12(L, 94, 190 - L, 36);
    const QRectF b13(0, 208, 190, 12);
    const QRectF b14(0, 220, 63, 40), b15(63, 220, 64, 40), b16(127, 220, 63, 40);

    addBox(band, b1, 1, QStringLiteral("Expéditeur (nom, adresse, pays)"), QStringLiteral("Sender (name, address, country)"));
    addContent(band, b1, [senderPrefix](const ReportContext &c) { return party(c, senderPrefix); });
    addBox(band, b2, 2, QStringLiteral("Destinataire (nom, adresse, pays)"),
           QStringLiteral("Consignee (name, address, country)"));
    addContent(band, b2, [](const ReportContext &c) { return party(c, QStringLiteral("L_")); });
    addBox(band, b3, 3, QStringLiteral("Lieu prévu pour la livraison de la marchandise"),
           QStringLiteral("Place of delivery of the goods"));
    addContent(band, b3, [](const ReportContext &c) {
        // Each line carries its own label, and the delivery date is written as dd/MM/yyyy.
        return JoinFilled({c.display(kOrders, QStringLiteral("L_VILLE")),
                           QStringLiteral("Déstination : ") + c.display(kOrders, QStringLiteral("L_PAYS")),
                           QStringLiteral("Livraison le : ") + c.display(kOrders, QStringLiteral("S_DATE_LIVRAISON"), QStringLiteral("dd/MM/yyyy"))});
    });
    addBox(band, b4, 4, QStringLiteral("Lieu et date de la prise en charge de la marchandise"),
           QStringLiteral("Place and date of taking over the goods"));
    addContent(band, b4, [](const ReportContext &c) {
        return JoinFilled({JoinFilled({c.display(kOrders, QStringLiteral("R_VILLE")),
                                       c.display(kOrders, QStringLiteral("R_PAYS"))},
                                      QStringLiteral(", ")),
                           QStringLiteral("Ramasse le : ") + c.display(kOrders, QStringLiteral("S_DATE_ENLEVEMENT"), QStringLiteral("dd/MM/yyyy"))});
    });
    addBox(band, b5, 5, QStringLiteral("Documents annexés"), QStringLiteral("Documents attached"));
    // Box 5 is only 12 high, so its content is moved 50 right and 6 up to sit beside the caption.
    // addContent then places it at (52, 131), 136 wide and 10.5 high.
    addContent(band, b5.adjusted(50, -6, 0, 0), [](const ReportContext &c) {
        return JoinFilled({QStringLiteral("références : ") + c.display(kOrders, QStringLiteral("S_REF_CLIENT")),
                           c.display(kOrders, QStringLiteral("C_COMMENTAIRE"))},
                          QStringLiteral("  "));
    });

    addBox(band, b6, 6, QStringLiteral("Marchandises : nombre de colis, emballage, nature, poids brut"),
           QStringLiteral("Goods: number of packages, method of packing, nature of the goods, gross weight"));
    // The goods table starts 8 below the top of box 6 (gy = 150) with gh = 33. The widths 40 + 60
    // + 55 + 35 fill the full 190, and a separator is drawn at each column start after the first,
    // at x 40, 100 and 155.
    const double gy = b6.top() + 8;
    const double gh = b6.height() - 9;
    const QStringList heads{QStringLiteral("Nombre de colis / Number of packages"),
                            QStringLiteral("Emballage / Method of packing"),
                            QStringLiteral("Nature de la marchandise / Nature of the goods"),
                            QStringLiteral("Poids brut / Gross weight")};
    const double widths[] = {40, 60, 55, 35};
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            band.addLine({x, gy}, {x, b6.bottom()}).width = 0.2;
        band.addText({x + 1, gy, widths[i] - 2, 4}, heads[i]).setFont(QStringLiteral("DejaVu Sans"), 5.5, false, true);
        x += widths[i];
    }
    // The rule under the headings is at 154.5, and ty = 156 is where the goods text starts.
    band.addLine({0, gy + 4.5}, {190, gy + 4.5}).width = 0.2;
    const double ty = gy + 6;
    // Each goods rectangle starts 7 above ty because addContent adds 7 back, so the text starts at
    // 156 and is gh - 5 - 7.5 = 20.5 high. The package count and the weight are printed at 10
    // points.
    addContent(band, {0, ty - 7, 40, gh - 5}, [](const ReportContext &c) {
        return goodsLine(c, "C_NOMBRE_COLIS") + QStringLiteral(" ") + goodsLine(c, "C_COLIS_PAL");
    }, 10);
    addContent(band, {40, ty - 7, 60, gh - 5},
               [](const ReportContext &c) { return QStringLiteral("détails :") + goodsLine(c, "C_DIMENSION"); });
    addContent(band, {100, ty - 7, 55, gh - 5},
               [](const ReportContext &c) { return QStringLiteral("nature: ") + goodsLine(c, "C_NATURE"); });
    addContent(band, {155, ty - 7, 35, gh - 5},
               [](const ReportContext &c) { return goodsLine(c, "C_POIDS") + QStringLiteral("  Kgs"); }, 10);

    addBox(band, b7, 7, QStringLiteral("Instructions de l'expéditeur"), QStringLiteral("Sender's instructions"));
    // The customs box sits in the right part of box 7, 30 in from its right edge.
    RectObject &customs = band.addRect({b7.right() - 30, b7.top() + 8, 28, b7.height() - 10});
    customs.frame.width = 0.2;
    AddText(band, {b7.right() - 29.5, b7.top() + 8.5, 27, 4}, QStringLiteral("Douane"), 7, true);
    addBox(band, b8, 8, QStringLiteral("Prix de transport / Prescriptions d'affranchissement"),
           QStringLiteral("Transport costs / Instructions as to payment for carriage"));
    addContent(band, b8, [](const ReportContext &c) { return c.display(kOrders, QStringLiteral("T_TYPE")); });

    addBox(band, b9, 9, QStringLiteral("Transporteur principal (nom, adresse, pays)"),
           QStringLiteral("Main carrier (name, address, country)"));
    // Box 9's content is narrowed by 12 to leave room for the 9-wide country mark at its right.
    // The fax line appears only for a Pickup sender outside partner format.
    addContent(band, b9.adjusted(0, 0, -12, 0),
               [partnerFormat, sender](const ReportContext &c) {
                   return carrierText(c, !partnerFormat && sender == CmrSender::Pickup);
               });
    ExpressionObject &mark = band.addExpression({b9.right() - 11, b9.top() + 8, 9, 9}, countryMark);
    mark.setFont(QStringLiteral("DejaVu Sans"), 16, true).setAlignment(Qt::AlignCenter);
    // The country mark is framed on all sides and centred.
    mark.frame.sides = AllSides;
    addBox(band, b10, 10, QStringLiteral("Sous-traitant (nom, adresse, pays)"),
           QStringLiteral("Subcontractor (name, address, country)"));
    addBox(band, b11, 11, QStringLiteral("Transporteurs successifs (nom, adresse, pays)"),
           QStringLiteral("Successive carriers (name, address, country)"));
    addBox(band, b12, 12, QStringLiteral("Réserves et observations du transporteur"),
           QStringLiteral("Carrier's reservations and observations"));
    // Labels for arrival, departure and waiting times sit 19, 13 and 7 above the bottom of box 12,
    // at y 111, 117 and 123.
    const QStringList hours{QStringLiteral("H.Arrivée :"), QStringLiteral("H.Départ :"), QStringLiteral("H.Attente :")};
    for (int i = 0; i < hours.size(); ++i)
        AddText(band, {b12.left() + 3, b12.bottom() - 19 + i * 6, 60, 5}, hours[i], 8);

    addBox(band, b13, 13, QStringLiteral("Établie à / le"), QStringLiteral("Established in / on"));
    // As in box 5, the text sits beside the caption. The date is c.date(), written out in the
    // report's locale as day name, day, month name and year.
    addContent(band, b13.adjusted(50, -6, 0, 0), [](const ReportContext &c) {
        return QStringLiteral("Fait à ") + c.display(kCarrier, QStringLiteral("VILLE")) + QStringLiteral(",  le ") +
               c.report().locale.toString(c.date(), QStringLiteral("dddd d MMMM yyyy"));
    }, 9);
    addBox(band, b14, 14, QStringLiteral("Signature et timbre de l'expéditeur"),
           QStringLiteral("Signature and stamp of the sender"));
    addBox(band, b15, 15, QStringLiteral("Signature et timbre du transporteur"),
           QStringLiteral("Signature and stamp of the carrier"));
    addBox(band, b16, 16, QStringLiteral("Marchandises reçues, signature du destinataire"),
           QStringLiteral("Goods received, signature of consignee"));

    // The truck and trailer line prints only when either value is given. It sits at 262, just
    // under the signature boxes that end at 260, and an empty value still shows its label.
    if (!options.camion.isEmpty() || !options.remorque.isEmpty())
        AddText(band, {0, 262, 190, 5},
                QStringLiteral("Camion : ") + options.camion + QStringLiteral(" - Remorque : ") + options.remorque, 9);
    // Page numbers go at the bottom right, with [Page] and [TotalPages] left in the text as
    // placeholders.
    AddText(band, {0, 270, 190, 5}, QStringLiteral("page [Page] sur [TotalPages]"), 7).setAlignment(Qt::AlignRight);
}

} // namespace printing
