/*
 * Lays out the pallet account statement on portrait A4. It has a title band with the carrier and
 * the day, a column header band, a master band repeated for each record of the "pallets" source, a
 * summary band with the balance variables and a page-number footer. Header and cells are both
 * generated from kColumns, so each column's caption, field, position and width stay together. The
 * balance figures come from the "variables" source, whose fields TdmPrint declares.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

using namespace platform::report;

namespace printing {

namespace {

struct Column {
    const char *caption;
    const char *field;
    double left;
    double width;
};

// The lefts and widths tile 0 to 190 mm with no gaps: 0+18, 18+24, 42+60, 102+44, 146+22 and
// 168+22. Adding a column means shifting the others so the last one still ends at 190.
const Column kColumns[] = {
    {"N°", "S_ID", 0, 18},         {"Date", "S_DATE_ENLEVEMENT", 18, 24}, {"NOM", "L_NOM", 42, 60},
    {"Ville", "L_VILLE", 102, 44}, {"Chargée(s)", "C_EUROP_CHARG", 146, 22}, {"Rendue(s)", "C_EUROP_RENDU", 168, 22},
};

} // namespace

void LayoutEuropalettes(Report &report)
{
    report.title = QStringLiteral("Compte Europalettes");
    report.page = PageSetup::a4();

    Band &title = report.setBand(BandKind::ReportTitle, 26);
    AddText(title, {0, 0, 190, 10}, QStringLiteral("Compte Europalettes"), 16, true);
    AddText(title, {0, 11, 120, 6}, QStringLiteral("[carrier.NOM]"), 11, true);
    AddText(title, {0, 17, 120, 6}, QStringLiteral("Télécopie : [carrier.TELECOPIE]"), 10);
    AddText(title, {120, 11, 70, 6}, QStringLiteral("[variables.L_DATE_JOUR]"), 10).setAlignment(Qt::AlignRight);

    Band &heads = report.setBand(BandKind::ColumnHeader, 7);
    DataBand &rows = report.addMasterBand(QStringLiteral("pallets"), 6);
    for (const Column &column : kColumns) {
        // Only the two counts, Chargée(s) at 146 and Rendue(s) at 168, reach this threshold, so
        // only they are right-aligned in both header and cell.
        const bool number = column.left >= 146;
        TextObject &head = AddText(heads, {column.left, 0, column.width, 6}, QString::fromUtf8(column.caption), 9, true);
        head.frame.sides = BottomSide;
        // The cell sits 0.5 mm down and is 5 mm high inside the 6 mm row. With wrapping off,
        // shrinking the font keeps a long name on one line.
        FieldObject &value = rows.addField({column.left, 0.5, column.width, 5}, QStringLiteral("pallets"),
                                           QString::fromLatin1(column.field));
        value.setFont(QStringLiteral("DejaVu Sans"), 9);
        value.wordWrap = false;
        value.autoShrink = true;
        if (number) {
            head.setAlignment(Qt::AlignRight);
            value.setAlignment(Qt::AlignRight);
        }
    }

    Band &summary = report.setBand(BandKind::ReportSummary, 48);
    summary.addLine({0, 1}, {190, 1});
    AddText(summary, {0, 3, 190, 6}, QStringLiteral("Ancien Solde : [variables.P_HOLD_SOLD]"), 10);
    AddText(summary, {0, 9, 190, 6}, QStringLiteral("[variables.P_EUROP_CHARGEES] Europalette(s) chargée(s)"), 10);
    AddText(summary, {0, 15, 190, 6}, QStringLiteral("[variables.P_EUROP_RENDUES] Europalette(s) rendues(s) "), 10);
    AddText(summary, {0, 22, 190, 7}, QStringLiteral("Nouveau solde : [variables.P_NEW_SOLD]"), 11, true);
    AddText(summary, {0, 30, 190, 6},
            QStringLiteral("( Un nouveau solde negatif indique que c'est moi qui vous dois des europalettes )"), 9);
    AddText(summary, {0, 38, 190, 6}, QStringLiteral("[variables.L_EMETTEUR]"), 10);

    Band &footer = report.setBand(BandKind::PageFooter, 7);
    AddText(footer, {0, 1, 190, 5}, QStringLiteral("page [Page]/[TotalPages]"), 8).setAlignment(Qt::AlignRight);
}

} // namespace printing
