/*
 * Builds the layout of a printed client invoice or of a transport listing from the current invoice
 * record and its lines. invoiceValues turns the invoice's fields into printed text once, into a
 * shared hash. Every expression object keeps a pointer to that hash, so the bands print the values
 * read when the layout was prepared, not later states of the record. The lines are copied into a
 * list data source named "lignes", and the master band of either layout runs over it. For an
 * invoice, the Factur-X XML is also built up front and attached as the PDF/A-3 content. LogoDuSite
 * reads a site's logo in its own read-committed operation.
 */
#include "operations/ImpressionFacture.h"

#include "db/DbOperation.h"
#include "operations/Facturation.h"
#include "operations/LignesFacture.h"
#include "platform/Error.h"
#include "platform/fb/Statement.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/Report.h"

#include <algorithm>
#include <memory>

using namespace platform::report;
using platform::RecordSet;

namespace operations
{

namespace
{

using Values = std::shared_ptr<QHash<QString, QString>>;

// A null amount prints blank rather than as a zero; otherwise the currency's own formatting is
// used, with two decimals and the comma as separator.
QString amount(const platform::Field &field)
{
    return field.isNull() ? QString() : field.asCurrency().toString(2, QLatin1Char(','));
}

// A null date prints blank; any other date prints as day, month and four-digit year, whatever the
// field's time part.
QString date(const platform::Field &field)
{
    return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The invoice's values as printed: texts, dates by day, amounts with two decimals.
Values invoiceValues(const RecordSet &facture)
{
    // The hash is shared so that the same instance can be captured by every expression and still
    // receive the IBAN and BIC that are inserted later.
    auto values = std::make_shared<QHash<QString, QString>>();
    // An inactive record set, or an empty one that is not being edited, gives an empty hash, so
    // every printed value is blank. A record being inserted still prints the values typed so far.
    if (!facture.isActive() || (facture.isEmpty() && !facture.isEditing()))
        return values;
    for (const auto &field : facture.fields()) {
        QString text;
        switch (field->type()) {
        case platform::FieldType::Currency:
            text = amount(*field);
            break;
        case platform::FieldType::Date:
        case platform::FieldType::DateTime:
            text = date(*field);
            break;
        default:
            text = field->asString();
        }
        values->insert(field->name(), text);
    }
    // F_MAJC is stored again after the loop as the currency's plain string, replacing what the
    // switch stored. The totals print it inside the "Surcharge Gasoil" caption as a percentage,
    // not as an amount.
    values->insert(QStringLiteral("F_MAJC"), facture.field(QStringLiteral("F_MAJC")).asCurrency().toPlainString());
    // ID_Fact_Client is not a field: NumeroFactureClient derives it from F_ID and ID. It is the
    // number printed on the invoice, in the listing's references and in the report title.
    values->insert(QStringLiteral("ID_Fact_Client"),
                   NumeroFactureClient(facture.field(QStringLiteral("F_ID")).asString(),
                                       facture.field(QStringLiteral("ID")).asInt64()));
    return values;
}

// Each part is trimmed and blank parts are dropped, so a missing second street line leaves no
// empty line. A part that carries a caption, such as "Siret : " with an empty number, is never
// blank and still prints.
QString joinFilled(const QStringList &parts)
{
    QStringList filled;
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            filled << part.trimmed();
    return filled.join(QLatin1Char('\n'));
}

TextBox &styled(TextBox &box, double points, bool bold = false)
{
    box.setFont(QStringLiteral("DejaVu Sans"), points, bold);
    return box;
}

TextObject &text(Band &band, const QRectF &rect, const QString &value, double points = 9, bool bold = false)
{
    // Shared by the fixed texts of the headers and footers, so that every object of the report
    // gets the same font family.
    TextObject &t = band.addText(rect, value);
    styled(t, points, bold);
    return t;
}

// Computed text from the invoice's values.
ExpressionObject &expression(Band &band, const QRectF &rect, const Values &values,
                             std::function<QString(const QHash<QString, QString> &)> make, double points = 9,
                             bool bold = false)
{
    // The lambda holds its own copy of the shared pointer, so the values outlive this function for
    // as long as the report keeps the expression. The report context is ignored.
    ExpressionObject &e = band.addExpression(rect, [values, make](const ReportContext &) { return make(*values); });
    styled(e, points, bold);
    return e;
}

QString sellerBlock(const QHash<QString, QString> &v)
{
    // The phone line prints when either number is given; a missing number leaves its caption with
    // nothing after it.
    const QString phone = v.value("V_TELEPHONE").isEmpty() && v.value("V_TELECOPIE").isEmpty()
                              ? QString()
                              : QStringLiteral("Téléphone : ") + v.value("V_TELEPHONE") +
                                    QStringLiteral(", télécopie: ") + v.value("V_TELECOPIE");
    return joinFilled(
        {v.value("V_RUE_1"), v.value("V_RUE_2"), v.value("V_CODE_POSTAL") + QLatin1Char(' ') + v.value("V_VILLE"),
         v.value("V_PAYS"), v.value("V_RCS"),
         QStringLiteral("TVA Intracommunautaire :") + v.value("V_TVA_INTRACOMMUNAUTAIRE"), phone,
         QStringLiteral("Siret : ") + v.value("V_SIRET") + QStringLiteral("    APE : ") + v.value("V_APE")});
}

// The seller's bank account when the general parameters give one.
QString bankBlock(const QHash<QString, QString> &v)
{
    // Without an IBAN the whole bank block is left out, even when a BIC is set. A missing BIC
    // drops only its own line.
    if (v.value("IBAN").isEmpty())
        return {};
    return joinFilled({QStringLiteral("Règlement par virement"), QStringLiteral("IBAN : ") + v.value("IBAN"),
                       v.value("BIC").isEmpty() ? QString() : QStringLiteral("BIC : ") + v.value("BIC")});
}

QString clientBlock(const QHash<QString, QString> &v)
{
    return joinFilled({v.value("C_RUE_1"), v.value("C_RUE_2"),
                       v.value("C_CODE_POSTAL") + QLatin1Char(' ') + v.value("C_VILLE"), v.value("C_PAYS")});
}

// The lines in their printed order, as text.
std::unique_ptr<ListDataSource> lineSource(const RecordSet &lignes, bool listing)
{
    // Lines without a price or total print an empty cell instead of a zero.
    auto money = [](const std::optional<platform::Currency> &amount) {
        return amount ? amount->toString(2, QLatin1Char(',')) : QString();
    };
    auto source = std::make_unique<ListDataSource>();
    // The listing takes the lines in the OrdreLignes::Listing order and the invoice in the
    // OrdreLignes::Facture order. The keys below are the names that Column::field binds in
    // columns().
    for (const LigneFacture &l : LignesFacture(lignes, listing ? OrdreLignes::Listing : OrdreLignes::Facture)) {
        source->appendRecord(
            {{"QUANTITE", l.quantite ? QString::number(*l.quantite) : QString()},
             {"REFERENCE", l.reference},
             {"PRIX_UNITAIRE", money(l.prixUnitaire)},
             {"PRIX_TOTAL", money(l.prixTotal)},
             {"JB_DATE", l.jbDate.isValid() ? l.jbDate.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
             {"JB_CMR", l.jbCmr},
             {"JB_RAMASSE", l.jbRamasse},
             {"JB_LIVRAISON", l.jbLivraison}});
    }
    return source;
}

// One column of the lines table: its caption, its key in the "lignes" source, and its left edge
// and width in the report's units. The right flag aligns both the header and the values to the
// right.
struct Column {
    const char *caption;
    const char *field;
    double left;
    double width;
    bool right;
};

// Each column puts a grey header, framed top and bottom, in `heads` and a stretching field in
// `rows` at the same left edge and width, so headers and values stay aligned.
void columns(Band &heads, DataBand &rows, const QList<Column> &list)
{
    for (const Column &c : list) {
        TextObject &head = text(heads, {c.left, 0.5, c.width, 6}, QString::fromUtf8(c.caption), 9, true);
        head.frame.sides = BottomSide | TopSide;
        head.fill = QColor(235, 235, 235);
        FieldObject &value =
            rows.addField({c.left, 0.5, c.width, 5}, QStringLiteral("lignes"), QString::fromLatin1(c.field));
        styled(value, 8.5);
        value.stretch = true;
        if (c.right) {
            head.setAlignment(Qt::AlignRight | Qt::AlignTop);
            value.setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
}

// The totals of the invoice, from `top` in the band.
void totals(Band &band, const Values &values, double left, double top)
{
    // Each row is a caption box 55 wide next to a right-aligned value box 30 wide, 85 in all, the
    // length of the rule drawn above the total. Rows given "" as field show their value inside the
    // caption instead.
    auto row = [&](double y, std::function<QString(const QHash<QString, QString> &)> caption, const char *field,
                   bool bold = false) {
        expression(band, {left, top + y, 55, 5.5}, values, std::move(caption), 9, bold);
        const QString name = QString::fromLatin1(field);
        expression(
            band, {left + 55, top + y, 30, 5.5}, values, [name](const auto &v) { return v.value(name); }, 9, bold)
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    // Rows sit 6 apart, except the rule at 30.5 and the bold total at 31.5. The last row ends at
    // top + 43.5, so with top 4 it ends at 47.5. That fits both the listing's 50-high summary and
    // the invoice's 72-high one.
    row(
        0, [](const auto &) { return QStringLiteral("Prix H.T. brut"); }, "F_PRIX_HT");
    row(
        6, [](const auto &v) { return QStringLiteral("Surcharge Gasoil (MAJC ): ") + v.value("F_MAJC") + " %"; }, "");
    row(
        12, [](const auto &) { return QStringLiteral("MAJC"); }, "F_PMAJC");
    row(
        18, [](const auto &v) { return QStringLiteral("TVA : ") + v.value("F_TVA") + " %"; }, "");
    row(
        24, [](const auto &) { return QStringLiteral("T.V.A"); }, "F_PTVA");
    band.addLine({left, top + 30.5}, {left + 85, top + 30.5});
    row(
        31.5, [](const auto &) { return QStringLiteral("Prix Total T.T.C."); }, "F_PRIX_TTC", true);
    row(
        38, [](const auto &v) { return QStringLiteral("Monnaie :") + v.value("F_MONNAIE"); }, "");
}

void layoutInvoice(Report &report, const Values &values, const QImage &logo)
{
    report.page = PageSetup::a4();
    // With a logo, everything in the title band moves down by 24, so the logo (0 to 22) sits above
    // the seller's name. The band grows by the same amount: 112 instead of 88.
    const double top = logo.isNull() ? 0 : 24;
    Band &title = report.setBand(BandKind::ReportTitle, 88 + top);
    if (!logo.isNull())
        title.addPicture({0, 0, 60, 22}).setImage(logo);
    expression(
        title, {0, top, 95, 6}, values, [](const auto &v) { return v.value("V_NOM"); }, 12, true);
    expression(title, {0, top + 6.5, 95, 40}, values, sellerBlock, 8.5).stretch = true;

    // The client's address box runs from 105 to 190, the right edge of the 190-wide A4 content.
    RectObject &box = title.addRect({105, top + 8, 85, 34});
    box.frame.width = 0.3;
    expression(
        title, {108, top + 10, 80, 6}, values, [](const auto &v) { return v.value("C_NOM"); }, 11, true);
    expression(title, {108, top + 16.5, 80, 18}, values, clientBlock, 9.5);
    expression(
        title, {108, top + 35, 80, 5}, values,
        [](const auto &v) { return QStringLiteral("TVA Intracommunautaire :") + v.value("F_TVA_INTRACOMMUNAUTAIRE"); },
        8);

    expression(
        title, {0, top + 52, 120, 9}, values, [](const auto &v) { return v.value("F_TYPE"); }, 16, true);
    expression(
        title, {0, top + 63, 95, 6}, values,
        [](const auto &v) { return QStringLiteral("Numéro :   ") + v.value("ID_Fact_Client"); }, 10, true);
    expression(
        title, {0, top + 69, 95, 6}, values,
        [](const auto &v) { return QStringLiteral("Date : ") + v.value("F_DATECREATION"); }, 10);
    expression(
        title, {0, top + 75, 190, 6}, values,
        [](const auto &v) { return QStringLiteral("Echéance : ") + v.value("F_ECHEANCE"); }, 10);

    Band &heads = report.setBand(BandKind::ColumnHeader, 7.5);
    DataBand &rows = report.addMasterBand(QStringLiteral("lignes"), 6);
    rows.stretch = true;
    columns(heads, rows,
            {{"Quantité", "QUANTITE", 0, 18, true},
             {"Détails", "REFERENCE", 21, 107, false},
             {"Prix Unitaire", "PRIX_UNITAIRE", 130, 28, true},
             {"Prix", "PRIX_TOTAL", 160, 30, true}});

    // The summary puts the totals on the right (105 + 85 = 190) and the bank block on the left (0
    // to 98). The invoice footer text from the parameters goes under both, at 52, and stretches
    // when long.
    Band &summary = report.setBand(BandKind::ReportSummary, 72);
    summary.stretch = true;
    summary.addLine({0, 1}, {190, 1});
    totals(summary, values, 105, 4);
    expression(summary, {0, 4, 98, 16}, values, bankBlock, 8.5);
    expression(
        summary, {0, 52, 190, 16}, values, [](const auto &v) { return v.value("V_PIED_FACTURE"); }, 7.5)
        .stretch = true;

    Band &footer = report.setBand(BandKind::PageFooter, 7);
    text(footer, {0, 1, 190, 5}, QStringLiteral("page  [Page] / [TotalPages]"), 8).setAlignment(Qt::AlignRight);
}

void layoutListing(Report &report, const Values &values)
{
    // On landscape A4 the content is 277 wide. The client box starts at 277 − 95 = 182 and the
    // totals at 277 − 85 = 192, so both end on the right margin.
    report.page = PageSetup::a4(QPageLayout::Landscape);
    const double width = 277;
    Band &title = report.setBand(BandKind::ReportTitle, 64);
    expression(
        title, {0, 0, 130, 9}, values, [](const auto &v) { return QStringLiteral("Listing  ") + v.value("ID"); }, 16,
        true);
    expression(
        title, {0, 11, 120, 6}, values, [](const auto &v) { return v.value("V_NOM"); }, 10, true);
    expression(
        title, {0, 17, 120, 22}, values,
        [](const auto &v) {
            return joinFilled({v.value("V_RUE_1"), v.value("V_RUE_2"),
                               v.value("V_CODE_POSTAL") + QLatin1Char(' ') + v.value("V_VILLE"), v.value("V_PAYS"),
                               v.value("V_TELEPHONE").isEmpty()
                                   ? QString()
                                   : QStringLiteral("Téléphone : ") + v.value("V_TELEPHONE")});
        },
        8.5);

    RectObject &box = title.addRect({width - 95, 0, 95, 32});
    box.frame.width = 0.3;
    expression(
        title, {width - 92, 2, 90, 6}, values, [](const auto &v) { return v.value("C_NOM"); }, 11, true);
    expression(title, {width - 92, 8.5, 90, 22}, values, clientBlock, 9.5);

    text(title, {0, 42, 80, 5}, QStringLiteral("Références à rapellées :"), 9, true);
    // Five reference cells are laid side by side from x = 0. Each is 40 wide, except the VAT
    // number, which is 60, so they end at 220.
    const QList<std::pair<const char *, const char *>> references{{"N° Listing", "ID_Fact_Client"},
                                                                  {"N° Client", "C_ID_CLIENT"},
                                                                  {"Date", "F_DATECREATION"},
                                                                  {"Echéance", "F_TERME"},
                                                                  {"N° Tva", "F_TVA_INTRACOMMUNAUTAIRE"}};
    double x = 0;
    for (const auto &[caption, field] : references) {
        // The field is compared as bytes, which matches the one reference whose width differs.
        const double w = QByteArray(field) == "F_TVA_INTRACOMMUNAUTAIRE" ? 60 : 40;
        TextObject &head = text(title, {x, 48, w, 6}, QString::fromUtf8(caption), 8.5, true);
        head.frame.sides = AllSides;
        head.fill = QColor(235, 235, 235);
        const QString name = QString::fromLatin1(field);
        expression(
            title, {x, 54, w, 6}, values, [name](const auto &v) { return v.value(name); }, 8.5)
            .frame.sides = AllSides;
        x += w;
    }

    Band &heads = report.setBand(BandKind::ColumnHeader, 7.5);
    DataBand &rows = report.addMasterBand(QStringLiteral("lignes"), 6);
    rows.stretch = true;
    columns(heads, rows,
            {{"Date", "JB_DATE", 0, 22, false},
             {"CMR", "JB_CMR", 23, 28, false},
             {"Enlevé chez", "JB_RAMASSE", 52, 50, false},
             {"Description", "REFERENCE", 103, 88, false},
             {"Livré chez", "JB_LIVRAISON", 192, 55, false},
             {"Prix", "PRIX_TOTAL", 248, 29, true}});

    Band &summary = report.setBand(BandKind::ReportSummary, 50);
    summary.addLine({0, 1}, {width, 1});
    totals(summary, values, width - 85, 4);

    Band &footer = report.setBand(BandKind::PageFooter, 7);
    text(footer, {0, 1, width, 5}, QStringLiteral("page  [Page] / [TotalPages]"), 8).setAlignment(Qt::AlignRight);
}

// The Factur-X content of the invoice, made now from the stores as they are; an invoice that cannot make one
// refuses its PDF with the reason, while the preview still shows and prints it.
std::function<platform::pdf::PdfA3Content()> facturXContent(const RecordSet &facture, const RecordSet &lignes,
                                                            const CompteBancaire &compte)
{
    // FactureCii runs once, here, with the stores at their current rows, and its XML is captured
    // by value. A later export therefore does not depend on where the record sets have moved.
    try {
        const QByteArray xml = FactureCii(facture, lignes, compte);
        return [xml] { return ContenuFacturX(xml); };
    } catch (const platform::Error &e) {
        const QString reason = e.message();
        return [reason]() -> platform::pdf::PdfA3Content {
            throw platform::Error(QStringLiteral("La facture électronique ne peut pas être faite : ") + reason);
        };
    }
}

} // namespace

void PreparerImpressionFacture(Report &report, const RecordSet &facture, const RecordSet &lignes,
                               ImpressionFacture kind, const QImage &logo, const CompteBancaire &compte)
{
    // The bank values go into the same hash after the invoice fields and before any layout is
    // built. They replace fields of the same names.
    const Values values = invoiceValues(facture);
    if (!compte.isEmpty()) {
        values->insert(QStringLiteral("IBAN"), compte.ibanImprime());
        values->insert(QStringLiteral("BIC"), compte.bic);
    }
    const bool listing = kind == ImpressionFacture::Listing;
    // The line source is adopted under the same "lignes" name that addMasterBand and columns() use
    // in both layouts.
    report.adoptDataSource(QStringLiteral("lignes"), lineSource(lignes, listing));
    if (listing) {
        report.title = QStringLiteral("Listing ") + values->value("ID_Fact_Client");
        layoutListing(report, values);
    } else {
        report.title = QStringLiteral("Facture ") + values->value("ID_Fact_Client");
        // Only AvecLogo passes the logo. Standard gets a null image, so its title band starts at 0
        // even when a logo was given.
        layoutInvoice(report, values, kind == ImpressionFacture::AvecLogo ? logo : QImage());
        // The listing branch never sets pdfA3, so only invoices carry Factur-X content.
        report.pdfA3 = facturXContent(facture, lignes, compte);
    }
}

QImage LogoDuSite(fb::Database &db, int siteAdresse)
{
    // A read-only, read-committed operation, committed once the image is read.
    DbOperation op(db, false, fb::ReadCommittedRead);
    auto query = op.prepare(QStringLiteral("select E.LOGO from ENTREPRISES E join ENTREPRISES_ADRESSES A on "
                                           "A.ID_ENTREPRISES = E.ID where A.ID = :sID"));
    query->setInteger(QStringLiteral("sID"), siteAdresse);
    query->execute();
    QImage logo;
    // No matching address, a null LOGO column, or bytes QImage cannot decode all give a null
    // image.
    if (query->fetch() && !query->isNull(0))
        logo = QImage::fromData(query->asBytes(0));
    op.commit();
    return logo;
}

} // namespace operations
