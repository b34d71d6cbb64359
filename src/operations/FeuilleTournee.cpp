/*
 * Builds a driver's tour sheet report. FeuilleTournee copies the rows into a list data source
 * registered under "tournee", then LayoutFeuilleTournee places a framed title and a stretching
 * master band of three cells bound to that source's fields. Each text cell reads its field through
 * champ, which keeps leading spaces. The time cell formats vDatetime as hours and minutes. Before
 * each row prints, a hook lays out all three texts and gives every cell the height of the tallest.
 */
#include "operations/FeuilleTournee.h"

#include "platform/desktop/Desktop.h"
#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <algorithm>

using namespace platform::report;

namespace operations
{

namespace
{

// The name FeuilleTournee adopts the data source under and every field lookup of the layout reads
// from; both sides must use this one name.
const QString kSource = QStringLiteral("tournee");

// One column of a row: the object name, then its left offset and width in millimetres from the
// left margin.
struct Cellule {
    const char *nom;
    double gauche;
    double largeur;
};

// Pickups, time, deliveries: 77 + 36 + 77 mm, the whole width inside the 10 mm margins.
const Cellule kCellules[] = {{"mRamasses", 0, 77}, {"mHeure", 77, 36}, {"mLivraisons", 113, 77}};
// Minimum row height in millimetres; the beforePrint hook never makes a row lower than this.
constexpr double kHauteurMini = 12;

// The report trims every printed line; a zero-width mark before an indented line keeps its indentation.
QString garderRetraits(const QString &texte)
{
    // Each line is checked separately, so every indented line of a multi-line field keeps its
    // spaces: in "A\n  B" only the second line gets the zero-width mark, put in front of its two
    // spaces.
    QStringList lignes = texte.split(QLatin1Char('\n'));
    for (QString &ligne : lignes)
        if (ligne.startsWith(QLatin1Char(' ')))
            ligne.prepend(QChar(0x200B));
    return lignes.join(QLatin1Char('\n'));
}

// Reads field `nom` of the current "tournee" row as text, with its indentation kept.
Expression champ(const QString &nom)
{
    return [nom](const ReportContext &c) { return garderRetraits(c.value(kSource, nom).toString()); };
}

QFont police(double points, bool gras = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(gras);
    return font;
}

} // namespace

void LayoutFeuilleTournee(Report &report, const QString &titre)
{
    report.title = titre;
    report.page = PageSetup::a4();
    report.page.margins = QMarginsF(10, 10, 10, 10);

    Band &entete = report.setBand(BandKind::ReportTitle, 14);
    TextObject &texteTitre = entete.addText({0, 0, 190, 10}, titre);
    texteTitre.name = QStringLiteral("mTitre");
    texteTitre.font = police(14, true);
    texteTitre.frame.sides = BottomSide;
    texteTitre.frame.width = 0.4;

    DataBand &rangee = report.addMasterBand(kSource, kHauteurMini);
    rangee.stretch = true;
    std::vector<TextBox *> cellules;
    // Gives each cell a full frame, 1.5 mm padding and stretching, and records it for the height
    // hook below.
    auto cadre = [&](TextBox &cellule, const Cellule &c) -> TextBox & {
        cellule.name = QString::fromLatin1(c.nom);
        cellule.frame.sides = AllSides;
        cellule.padding = 1.5;
        cellule.stretch = true;
        cellules.push_back(&cellule);
        return cellule;
    };
    ExpressionObject &ramasses = rangee.addExpression({kCellules[0].gauche, 0, kCellules[0].largeur, kHauteurMini},
                                                      champ(QStringLiteral("Ramasses")));
    cadre(ramasses, kCellules[0]).font = police(8);
    ExpressionObject &heure =
        rangee.addExpression({kCellules[1].gauche, 0, kCellules[1].largeur, kHauteurMini}, [](const ReportContext &c) {
            // Only the time is shown, because the day is already in the title.
            return c.value(kSource, QStringLiteral("vDatetime")).toDateTime().toString(QStringLiteral("HH:mm"));
        });
    cadre(heure, kCellules[1]).font = police(14, true);
    heure.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ExpressionObject &livraisons = rangee.addExpression({kCellules[2].gauche, 0, kCellules[2].largeur, kHauteurMini},
                                                        champ(QStringLiteral("Livraisons")));
    cadre(livraisons, kCellules[2]).font = police(8);

    // The three cells of a row take the height of the tallest text, so that their frames line up.
    rangee.beforePrint = [cellules](Band &, const ReportContext &context) {
        // Text is laid out in the cell width minus the padding on both sides, clamped at zero, and
        // the padding is added back to the height. For example, a 77 mm cell lays out its text in
        // 74 mm, and 20 mm of text makes the row 23 mm.
        double hauteur = kHauteurMini;
        for (TextBox *cellule : cellules) {
            const double largeur = std::max(0.0, cellule->geometry.width() - 2 * cellule->padding);
            const LaidText texte = layOutText(cellule->content(context), cellule->font, largeur, cellule->wordWrap);
            hauteur = std::max(hauteur, texte.height() + 2 * cellule->padding);
        }
        for (TextBox *cellule : cellules)
            cellule->geometry.setHeight(hauteur);
    };
}

std::unique_ptr<Report> FeuilleTournee(const QList<LigneFeuilleTournee> &lignes, const QString &surnom,
                                       const QDate &jour)
{
    // The rows are copied into a source that this report adopts, so the report doesn't depend on
    // `lignes` after it returns.
    auto report = std::make_unique<Report>();
    auto rangees = std::make_unique<ListDataSource>(
        QStringList{QStringLiteral("Ramasses"), QStringLiteral("vDatetime"), QStringLiteral("Livraisons")});
    for (const LigneFeuilleTournee &ligne : lignes)
        rangees->append({ligne.Ramasses, ligne.vDatetime, ligne.Livraisons});
    report->adoptDataSource(kSource, std::move(rangees));
    // The title is the nickname, a space, then the day in the French short date format.
    LayoutFeuilleTournee(*report,
                         surnom + QLatin1Char(' ') + platform::frenchLocale().toString(jour, QLocale::ShortFormat));
    return report;
}

} // namespace operations
