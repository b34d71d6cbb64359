/*
 * Maps each tariff model name to its ordered price columns in TRANSPORT_TARIFS and the caption the
 * tariff editor shows for each, plus the header columns in front of the prices and a fallback
 * single column. Captions are built by small helpers: weight band bounds become "de à a kg",
 * numeric series become weights with a decimal comma, and the pallet layout counts 1 to 33
 * pallets, then 38. Column names come from TarifColumnName by position in the caption list, except
 * for 13 and 14 pallets. A model name that matches none of the known ones yields an empty list.
 */
#include "pricing/ColonnesTarifs.h"

#include "pricing/TCalculState.h"

#include <QStringList>

namespace pricing
{

namespace
{

// Columns PA, PB, … in order, one per caption.
QList<ColonneTarif> enOrdre(const QStringList &titres)
{
    QList<ColonneTarif> colonnes;
    // The position of a caption decides the database column its prices go to, so inserting a
    // caption in a list moves every later price to another column.
    for (int i = 0; i < titres.size(); ++i)
        colonnes.append({TarifColumnName(i), titres.at(i)});
    return colonnes;
}

// "1 à 9 kg" … from the bounds of consecutive weight bands.
QStringList bandes(const QList<QPair<int, int>> &bornes)
{
    QStringList titres;
    // Each pair is inclusive bounds: {1, 9} gives "1 à 9 kg".
    for (const auto &[de, a] : bornes)
        titres << QStringLiteral("%1 à %2 kg").arg(de).arg(a);
    return titres;
}

// Weights written as the express grids show them: "0,5", "1", "1,5" …
QString poids(double kg)
{
    // Format 'g' with six significant digits drops trailing zeros, so 0.5 gives "0,5" and 10 gives
    // "10", not "10,0".
    return QString::number(kg, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Inclusive series from `de` to `a` by `pas`: suite(12, 30, 2) gives 12, 14 … 30, ten captions.
// The 1e-9 margin keeps the last value when repeated additions of `pas` land a hair above `a`.
QStringList suite(double de, double a, double pas)
{
    QStringList titres;
    for (double kg = de; kg <= a + 1e-9; kg += pas)
        titres << poids(kg);
    return titres;
}

QList<ColonneTarif> palettes()
{
    // the engine reads PN for 13 pallets and PM for 14
    QList<ColonneTarif> colonnes;
    for (int n = 1; n <= 33; ++n) {
        // Count n uses position n - 1, except 13 and 14, which take the positions of PN and PM.
        int index = n - 1;
        if (n == 13)
            index = TarifColumn("PN");
        else if (n == 14)
            index = TarifColumn("PM");
        colonnes.append({TarifColumnName(index), QStringLiteral("%1 pal").arg(n)});
    }
    // 38 pallets has no positional slot and is named directly, giving 34 columns in all.
    colonnes.append({QStringLiteral("PAH"), QStringLiteral("38 pal")});
    return colonnes;
}

} // namespace

QList<ColonneTarif> ColonnesPrix(const QString &modele)
{
    // Model names are compared exactly, case included; none matching falls through to the empty
    // list at the end.
    if (modele == QLatin1String("Messagerie 01"))
        return enOrdre(bandes({{1, 9},
                               {10, 19},
                               {20, 29},
                               {30, 39},
                               {40, 49},
                               {50, 69},
                               {70, 90},
                               {91, 499},
                               {500, 1000},
                               {1001, 2000},
                               {2001, 3000}}));
    if (modele == QLatin1String("Messagerie 02"))
        // PJ: a price up to 100 kg, then a rate per 100 kg up to 500; PK: the rate up to 3 000 kg
        return enOrdre(bandes({{1, 9},
                               {10, 19},
                               {20, 29},
                               {30, 39},
                               {40, 49},
                               {50, 59},
                               {60, 69},
                               {70, 79},
                               {80, 89},
                               {90, 500},
                               {501, 3000}}));
    // Sixteen bands, up to 10 000 kg, against eleven for Messagerie 01 and 02.
    if (modele == QLatin1String("Messagerie 03"))
        return enOrdre(bandes({{1, 10},
                               {11, 20},
                               {21, 30},
                               {31, 40},
                               {41, 50},
                               {51, 60},
                               {61, 70},
                               {71, 80},
                               {81, 90},
                               {91, 499},
                               {500, 999},
                               {1000, 1999},
                               {2000, 2999},
                               {3000, 4999},
                               {5000, 6999},
                               {7000, 10000}}));
    if (modele == QLatin1String("Messagerie 04"))
        // PJ: a price up to 100 kg, then a rate per 100 kg up to 299; PN is the last column the engine reads
        return enOrdre(bandes({{1, 9},
                               {10, 19},
                               {20, 29},
                               {30, 39},
                               {40, 49},
                               {50, 59},
                               {60, 69},
                               {70, 79},
                               {80, 89},
                               {90, 299},
                               {300, 499},
                               {500, 699},
                               {700, 999},
                               {1000, 3000}}));
    if (modele == QLatin1String("Regional"))
        return enOrdre({QStringLiteral("0 à 99 kg"), QStringLiteral("100 à 999 kg"), QStringLiteral("1000 kg"),
                        QStringLiteral("2000 kg"), QStringLiteral("3000 kg"), QStringLiteral("4000 kg"),
                        QStringLiteral("5000 kg"), QStringLiteral("6000 kg"), QStringLiteral("Plafond")});
    // Captions without a unit, taken from plain literals.
    if (modele == QLatin1String("Methode ZEDUdoze"))
        return enOrdre({"1000", "2000", "3000", "5000", "10000", "15000", "20000"});
    // Both names share one layout.
    if (modele == QLatin1String("Palettes") || modele == QLatin1String("Methode Palettes"))
        return palettes();
    if (modele == QLatin1String("Methode Plancher"))
        return enOrdre({"1,2m", "1,6m", "2,0m",  "2,5m",  "2,8m",  "3,0m",  "3,5m",  "4,0m",  "4,5m", "4,8m",
                        "5,0m", "5,5m", "6,0m",  "6,5m",  "6,8m",  "7,0m",  "7,5m",  "8,0m",  "8,5m", "8,8m",
                        "9,0m", "9,5m", "10,0m", "10,5m", "10,8m", "11,0m", "11,5m", "12,0m", "13,4m"});
    if (modele == QLatin1String("UPSDocs"))
        return enOrdre({QStringLiteral("Enveloppe"), "0,5", "1", "1,5", "2", "2,5"});
    if (modele == QLatin1String("UPS"))
        return enOrdre(suite(0.5, 10, 0.5) + suite(11, 20, 1) + suite(22, 30, 2) + suite(35, 70, 5) +
                       QStringList{QStringLiteral("+ 70 k"), QStringLiteral("prix mini")});
    if (modele == QLatin1String("UPSMonoColis"))
        return enOrdre(suite(1, 10, 1) + suite(12, 30, 2) + suite(40, 70, 10));
    if (modele == QLatin1String("UPSMultiColis"))
        // PR: the rate per kilogram above 200 kg, PS: the minimum price there
        return enOrdre(suite(5, 20, 5) + suite(30, 100, 10) + suite(120, 200, 20) +
                       QStringList{QStringLiteral("+200"), QStringLiteral("prix mini")});
    if (modele == QLatin1String("petitsColis"))
        return enOrdre(suite(1, 30, 1));
    return {};
}

QList<ColonneTarif> ColonnesEnTete(const QString &modele)
{
    // Every model gets Date and Département first and Pays last: three columns, four when Ville is
    // added.
    QList<ColonneTarif> colonnes{{QStringLiteral("E_DATE"), QStringLiteral("Date")},
                                 {QStringLiteral("L_DEPARTEMENT"), QStringLiteral("Département")}};
    if (modele == QLatin1String("Messagerie 04") || modele == QLatin1String("Regional"))
        colonnes.append({QStringLiteral("L_VILLE"), QStringLiteral("Ville")});
    colonnes.append({QStringLiteral("L_PAYS"), QStringLiteral("Pays")});
    return colonnes;
}

ColonneTarif ColonnePasDeTarif()
{
    // Reuses the first price column, PA, with a caption that says the carrier has no tariff.
    return {QStringLiteral("PA"), QStringLiteral("Pas de Tarif")};
}

} // namespace pricing
