/*
 * Lays out the charter order on portrait A4 as one tall report-title band built from top to bottom
 * with a running y offset, plus a footer. An optional letterhead with the site's details comes
 * first, followed by the title and ID line. Next come the framed blocks made by addBlock for the
 * carrier, pickup address, delivery address, packing details and agreed price, with two free text
 * lines between them. Pickup and delivery share placeOf, which reads the orders fields under the
 * "R_" or "L_" prefix. The data come from the "site", "orders", "carrier" and "variables" sources.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

using namespace platform::report;

namespace printing {

namespace {

QString phoneAndFax(const ReportContext &c, const QString &source, const QString &prefix, const QString &faxCaption)
{
    // The captions are always present, so the result is never blank and JoinFilled keeps this line
    // even when both numbers are empty.
    return QStringLiteral("Téléphone : ") + c.display(source, prefix + QStringLiteral("TELEPHONE")) + faxCaption +
           c.display(source, prefix + QStringLiteral("TELECOPIE"));
}

// "Donneur d'Ordre :" with the site's name, telephone, fax and address.
double addLetterhead(Band &band)
{
    AddText(band, {0, 0, 60, 6}, QStringLiteral("Donneur d'Ordre :"), 10, true);
    band.addExpression({0, 6, 120, 24}, [](const ReportContext &c) {
               const auto s = [&c](const char *field) { return c.display(QStringLiteral("site"), QString::fromLatin1(field)); };
               // The site's name comes first, then the phone line, and here postal code, town and
               // country share one line.
               return JoinFilled({s("NOM"), phoneAndFax(c, QStringLiteral("site"), QString(), QStringLiteral(" Télécopie : ")),
                                  s("RUE_1"), s("RUE_2"),
                                  JoinFilled({s("CODE_POSTAL"), s("VILLE"), s("PAYS")}, QStringLiteral(" "))});
           })
        .setFont(QStringLiteral("DejaVu Sans"), 10);
    band.addLine({0, 32}, {190, 32});
    // The rule is drawn at 32 mm. Returning 36 leaves 4 mm below it, and the caller starts the
    // title at this offset.
    return 36;
}

// Where the carrier goes: the name, the street lines, postal code, town and country, the telephone and fax, then
// the opening hours and the information lines when they are filled. `prefix` is "R_" (pickup) or "L_" (delivery).
QString placeOf(const ReportContext &c, const QString &prefix)
{
    const auto o = [&c, &prefix](const char *field) {
        return c.display(QStringLiteral("orders"), prefix + QString::fromLatin1(field));
    };
    // The hours are trimmed first so that blank hours add no "Horaires :" line.
    const QString hours = o("HORAIRES").trimmed();
    return JoinFilled({o("NOM"), o("RUE_1"), o("RUE_2"),
                       JoinFilled({o("CODE_POSTAL"), o("VILLE"), o("PAYS")}, QStringLiteral(" ")),
                       phoneAndFax(c, QStringLiteral("orders"), prefix, QStringLiteral(" télécopie : ")),
                       hours.isEmpty() ? QString() : QStringLiteral("Horaires : ") + hours, o("INFOS_1"),
                       o("INFOS_2")});
}

// A captioned block: bold caption on the left, framed content on the right.
void addBlock(Band &band, double top, double height, const QString &caption, Expression content)
{
    // The caption takes the left 55 mm and the body the remaining 135 mm, ending at 190.
    // autoShrink lets a long text fit the fixed frame height.
    AddText(band, {0, top, 55, 6}, caption, 10, true);
    ExpressionObject &body = band.addExpression({55, top, 135, height}, std::move(content));
    body.setFont(QStringLiteral("DejaVu Sans"), 10);
    body.frame.sides = AllSides;
    body.padding = 1.5;
    body.autoShrink = true;
}

} // namespace

void LayoutOrdreFret(Report &report, bool letterhead)
{
    report.title = letterhead ? QStringLiteral("Ordre d'affrètement avec en-tête") : QStringLiteral("Ordre d'affrètement");
    report.page = PageSetup::a4();
    Band &band = report.setBand(BandKind::ReportTitle, 250);
    // Trace without the letterhead: title at 0, carrier block 24–40, pickup 44–82, delivery
    // 86–124, packing 128–148, delivery date at 154, price 164–180 and ready date at 186. The
    // letterhead adds 36, so the last line sits at 222, inside the 250 mm band.
    double y = letterhead ? addLetterhead(band) : 0;

    AddText(band, {0, y, 190, 10}, QStringLiteral("[variables.TITRE]"), 18, true).setAlignment(Qt::AlignHCenter);
    band.addExpression({0, y + 11, 190, 7}, [](const ReportContext &c) {
            return QStringLiteral("ID :") + c.display(QStringLiteral("orders"), QStringLiteral("S_ID")) +
                   QStringLiteral(" - ") + c.display(QStringLiteral("orders"), QStringLiteral("S_DATE_CREATION"), QStringLiteral("dd/MM/yyyy"));
        })
        .setFont(QStringLiteral("DejaVu Sans"), 11, true)
        .setAlignment(Qt::AlignHCenter);
    // Each step adds the block height plus a gap: 24 after the title, 20 after the 16 mm carrier
    // block and 42 after each 38 mm address.
    y += 24;

    // The lambdas below capture this name by copy, so they do not refer to the local.
    const QString o = QStringLiteral("orders");
    addBlock(band, y, 16, QStringLiteral("Transporteur :"), [](const ReportContext &c) {
        return c.display(QStringLiteral("carrier"), QStringLiteral("NOM")) + QStringLiteral("\nTélécopie : ") +
               c.display(QStringLiteral("carrier"), QStringLiteral("TELECOPIE"));
    });
    y += 20;
    // up to eight lines each; longer texts shrink to fit the frame
    for (const auto &[caption, prefix] : {std::pair{"Adresse d'enlèvement :", "R_"}, {"Adresse de livraison :", "L_"}}) {
        // The prefix is converted once and captured by value, because the pair it comes from ends
        // with each loop iteration.
        addBlock(band, y, 38, QString::fromUtf8(caption), [prefix = QString::fromLatin1(prefix)](const ReportContext &c) {
            return placeOf(c, prefix);
        });
        y += 42;
    }
    // the handling comment ("Fragile, hayon obligatoire") goes to the carrier as it goes on the CMR
    addBlock(band, y, 20, QStringLiteral("Informations de colisage :"), [o](const ReportContext &c) {
        // The comment adds a "Consignes :" line only when it is not blank after trimming.
        const QString comment = c.display(o, QStringLiteral("C_COMMENTAIRE")).trimmed();
        return c.display(o, QStringLiteral("C_NOMBRE_COLIS")) + QStringLiteral(" palette(s)/colis ") +
               c.display(o, QStringLiteral("C_POIDS")) + QStringLiteral(" kg\nVolume : ") +
               c.display(o, QStringLiteral("C_DIMENSION")) +
               (comment.isEmpty() ? QString() : QStringLiteral("\nConsignes : ") + comment);
    });
    y += 26;
    AddText(band, {0, y, 190, 7}, QStringLiteral("Pour livraison le : [orders.C_DATE_LIVRAISON]"), 11, true);
    y += 10;
    addBlock(band, y, 16, QStringLiteral("Prix convenu :"), [o](const ReportContext &c) {
        // The agreed price is displayed with the "0.00" format, so an amount of 450 prints as
        // 450.00.
        return c.display(o, QStringLiteral("C_PRIX_CONVENU"), QStringLiteral("0.00")) + QStringLiteral(" ") +
               c.display(o, QStringLiteral("C_MONNAIE_CONVENU")) + QStringLiteral(" détails : ") +
               c.display(o, QStringLiteral("C_PRIX_CONVENU_DETAIL"));
    });
    y += 22;
    AddText(band, {0, y, 190, 7}, QStringLiteral("Cette commande sera prète à partir de : [orders.C_DATE_PRET]"), 11);

    Band &footer = report.setBand(BandKind::PageFooter, 12);
    footer.addLine({0, 1}, {190, 1});
    AddText(footer, {0, 3, 120, 6}, QStringLiteral("[variables.PIED_DE_PAGE]"), 9);
    AddText(footer, {120, 3, 70, 6}, QStringLiteral("page [Page] sur [TotalPages]"), 9).setAlignment(Qt::AlignRight);
}

} // namespace printing
