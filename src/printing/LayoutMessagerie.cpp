/*
 * Lays out the courier order or waybill on portrait A4 as a repeated page header, one master band
 * per record of the "orders" source, and a footer with the footer text and sender variables. Each
 * order band has three columns. The left holds date, reference, parcels, weight, cash on delivery
 * and type; the middle holds address, declared value and notes; the right holds the agreed price,
 * shown only when showPrices is set. Field texts go through the local field helper, which reads
 * the display text of the current orders record.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

using namespace platform::report;

namespace printing {

namespace {

const QString kOrders = QStringLiteral("orders");

QString field(const ReportContext &c, const char *name)
{
    return c.display(kOrders, QString::fromLatin1(name));
}

// Unlike the label, this address is a single line separated by commas. A record with only a name,
// postal code and town gives "name, code town".
QString deliveryAddress(const ReportContext &c)
{
    return JoinFilled({field(c, "L_NOM"), field(c, "L_RUE_1"), field(c, "L_RUE_2"),
                       JoinFilled({field(c, "L_CODE_POSTAL"), field(c, "L_VILLE")}, QStringLiteral(" ")),
                       field(c, "L_PAYS")},
                      QStringLiteral(", "));
}

void addPageHeader(Report &report)
{
    // A page header band repeats on every page, so the title, date and carrier appear on every
    // sheet of a long list.
    Band &header = report.setBand(BandKind::PageHeader, 24);
    AddText(header, {0, 0, 130, 10}, QStringLiteral("[variables.TITRE]"), 16, true);
    AddText(header, {130, 0, 60, 5}, QStringLiteral("page [Page] sur [TotalPages]"), 8).setAlignment(Qt::AlignRight);
    AddText(header, {0, 10, 80, 6}, QStringLiteral("du [variables.L_DATE_JOUR]"), 10);
    AddText(header, {0, 16, 100, 6}, QStringLiteral("[carrier.NOM]"), 10, true);
    AddText(header, {100, 16, 90, 6}, QStringLiteral("Télécopie : [carrier.TELECOPIE]"), 10).setAlignment(Qt::AlignRight);
    header.addLine({0, 23}, {190, 23}).width = 0.4;
}

void addOrderBand(Report &report, bool showPrices)
{
    // The band is 34 mm high and stretches, and so do the address and notes objects. A long text
    // therefore grows the row instead of being cut off.
    DataBand &band = report.addMasterBand(kOrders, 34);
    band.stretch = true;
    band.addExpression({0, 1, 60, 5}, [](const ReportContext &c) {
            // The creation date, formatted dd/MM/yyyy, is followed by the reference number on one
            // bold line.
            return c.display(kOrders, QStringLiteral("S_DATE_CREATION"), QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral("  Ref : ") + field(c, "S_ID");
        })
        .setFont(QStringLiteral("DejaVu Sans"), 9, true);
    AddText(band, {0, 6, 60, 5}, QStringLiteral("nb colis : [orders.C_NOMBRE_COLIS]"), 8);
    AddText(band, {0, 11, 60, 5}, QStringLiteral("Poids : [orders.C_POIDS] Kg"), 8);
    band.addExpression({0, 16, 60, 9}, [](const ReportContext &c) {
            return QStringLiteral("Contre remboursement : ") + field(c, "C_REMBOURSEMENT") + QStringLiteral(" ") +
                   field(c, "C_MONNAIE_REMBOURSEMENT");
        })
        .setFont(QStringLiteral("DejaVu Sans"), 8);
    band.addExpression({0, 25, 60, 5}, [](const ReportContext &c) { return field(c, "T_TYPE"); })
        .setFont(QStringLiteral("DejaVu Sans"), 8, true);

    ExpressionObject &address = band.addExpression({62, 1, 84, 10}, deliveryAddress);
    address.setFont(QStringLiteral("DejaVu Sans"), 9, true);
    address.stretch = true;
    band.addExpression({62, 12, 84, 5}, [](const ReportContext &c) {
            return QStringLiteral("Valeur Déclarée : ") + field(c, "C_VALEUR") + QStringLiteral(" ") +
                   field(c, "C_MONNAIE_VALEUR");
        })
        .setFont(QStringLiteral("DejaVu Sans"), 8);
    // The notes join the hours, both information lines and the order comment, dropping any blank
    // one.
    ExpressionObject &notes = band.addExpression({62, 17, 84, 15}, [](const ReportContext &c) {
        return JoinFilled({field(c, "L_HORAIRES"), field(c, "L_INFOS_1"), field(c, "L_INFOS_2"),
                           field(c, "C_COMMENTAIRE")});
    });
    notes.setFont(QStringLiteral("DejaVu Sans"), 8);
    notes.stretch = true;

    ExpressionObject &memo = band.addExpression({148, 1, 42, 14}, [](const ReportContext &c) {
        // The price and currency are joined with a space before JoinFilled trims them. When both
        // are blank the part is a lone space, which trims to empty and is dropped.
        return JoinFilled({field(c, "C_PRIX_CONVENU") + QStringLiteral(" ") + field(c, "C_MONNAIE_CONVENU"),
                           field(c, "C_PRIX_CONVENU_DETAIL")});
    });
    memo.name = QStringLiteral("MemoPrix");
    memo.setFont(QStringLiteral("DejaVu Sans"), 8);
    memo.autoShrink = true;
    // Both price objects are built in either case and are only hidden for the waybill.
    memo.visible = showPrices;
    ExpressionObject &rich = band.addExpression({148, 16, 42, 14}, [](const ReportContext &c) {
        return field(c, "C_PORT_AVANCE_DETAIL");
    });
    rich.name = QStringLiteral("RichPrix");
    rich.setFont(QStringLiteral("DejaVu Sans"), 7, false, true);
    rich.autoShrink = true;
    rich.visible = showPrices;
    // A grey rule at the bottom of each band separates one order from the next.
    band.addLine({0, 33}, {190, 33}).colour = QColor(150, 150, 150);
}

} // namespace

void LayoutMessagerie(Report &report, bool showPrices)
{
    // showPrices chooses both the title and whether the price column is shown.
    report.title = showPrices ? QStringLiteral("Ordre de messagerie") : QStringLiteral("Bordereau de messagerie");
    report.page = PageSetup::a4();
    addPageHeader(report);
    addOrderBand(report, showPrices);
    Band &footer = report.setBand(BandKind::PageFooter, 14);
    footer.addLine({0, 1}, {190, 1});
    AddText(footer, {0, 2, 190, 6}, QStringLiteral("[variables.PIED_DE_PAGE]"), 9, true);
    AddText(footer, {0, 8, 190, 5}, QStringLiteral("[variables.L_EMETTEUR]"), 9);
}

} // namespace printing
