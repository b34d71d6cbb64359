/*
 * Prices a consignment by tariff model. Dispatch maps the model name, and for some models the
 * parcel count and weight, to one calculation. That calculation finds the band covering the
 * weight, pallet count or floor length, reads the band's price column from the grid row, and
 * writes prix and a detail fragment into the shared TCalculState. CalculCommun then starts from
 * that prix and detail and adds the carrier's surcharges. Band tables are function-local statics
 * built on first use, and each lookup is a linear scan in which the first covering band wins.
 * Regional and the ZEDUdoze model also apply weight breaks that can lower prix and raise Poids.
 */
#include "pricing/TarifModels.h"

#include "pricing/PriceMeasures.h"

#include <vector>

namespace pricing::tarifs {

namespace {

// How a band turns its column's value C into a base price.
enum class Form {
    Flat,           // C
    PerHundredTens, // C × h10
    PerHundred,     // C × h100
    PerKiloMinimum, // max(C × w, minimum column)
};

// A closed range of the band measure (kilograms or grams) and the column it reads.
struct Band {
    // Both ends belong to the band, so 1–9 followed by 10–19 leaves no gap between whole numbers.
    qint64 from;
    qint64 to;
    int column;
    Form form = Form::Flat;
    // Read only by PerKiloMinimum; every other form leaves it at -1.
    int minimumColumn = -1;
};

using Bands = std::vector<Band>;

// `count` consecutive bands of `step` after `start` (start + 1 … start + step, …), flat, from `firstColumn` on.
void addSteps(Bands &bands, qint64 start, qint64 step, int count, int firstColumn)
{
    // Band i covers start + step·i + 1 to start + step·(i + 1) and reads column firstColumn + i:
    // start 0, step 500, count 5 from PB gives 1–500 PB, 501–1000 PC, … 2001–2500 PF.
    for (int i = 0; i < count; ++i)
        bands.push_back({start + step * i + 1, start + step * (i + 1), firstColumn + i});
}

// Scans in table order and returns the first band holding the measure, or nullptr when none does
// (below the first start or past the last end); every caller turns nullptr into a false result.
const Band *findBand(const Bands &bands, qint64 measure)
{
    for (const Band &band : bands)
        if (band.from <= measure && measure <= band.to)
            return &band;
    return nullptr;
}

// Shorthand for the column index of a name such as "PAE" (30); any other name gives -1.
constexpr int col(const char *name) { return TarifColumn(name); }

// A weight-band grid: a parcel-service grid selects on whole kilograms and appends its details; an express grid
// selects on grams, starts its details with the department and writes its own label for a flat band.
struct WeightGrid {
    bool grams = false;
    QString label; // express grids only
    Bands bands;
};

// A whole count as a Currency, so that a Currency rate can be multiplied or divided by it.
Currency unitsOf(qint64 n) { return Currency::fromScaled(n, 0); }

// The base price and details fragment of a band, for the parcel-service and express grids.
bool priceWeightGrid(const WeightGrid &grid, const TarifRow &row, TCalculState &s)
{
    // An express grid puts the department into detail before the lookup, so it is there even when
    // no band is found and false is returned; a parcel grid leaves the caller's detail as it is.
    const WeightMeasures m = WeightMeasures::of(s.Poids);
    if (grid.grams)
        s.detail = row.L_DEPARTEMENT;
    const Band *band = findBand(grid.bands, grid.grams ? m.g : m.w);
    if (!band)
        return false;
    // An empty column reads as 0, so a covered band without a price still gives prix 0 and returns
    // true.
    const Currency c = row.col(band->column);
    switch (band->form) {
    case Form::Flat:
        s.prix = c;
        // A flat express band replaces the department written above with its label, while every
        // other form appends after what is already there.
        if (grid.grams)
            s.detail = grid.label + "tarif " + MontantTexte(c) + " ";
        else
            s.detail += "PP " + NombreTexte(s.Poids) + " kg " + "tarif " + MontantTexte(c) + " ";
        break;
    case Form::PerHundredTens:
        s.prix = c * m.h10();
        s.detail += "PP " + m.h10Text() + " " + "tarif " + MontantTexte(c) + " ";
        break;
    case Form::PerHundred:
        s.prix = c * unitsOf(m.h100);
        s.detail += "PP " + QString::number(m.h100 * 100) + " kg " + "tarif " + MontantTexte(c) + " ";
        break;
    // Priced on kilograms even in a gram grid: above 70 000 g with w = 80 and PAR = 1.20 the price
    // is 96.00, raised to the PAS column instead when that is larger, say 100.00.
    case Form::PerKiloMinimum: {
        const Currency byWeight = c * unitsOf(m.w);
        const Currency minimum = row.col(band->minimumColumn);
        s.prix = byWeight < minimum ? minimum : byWeight;
        s.detail += "PP " + QString::number(m.w) + " " + "tarif " + MontantTexte(c) + " ";
        break;
    }
    }
    return true;
}

// Flat bands of a parcel-service grid: {from, to, column} each.
Bands flatBands(std::initializer_list<Band> bands) { return Bands(bands); }

// Appends after the given bands and keeps their order, so findBand still tries the earlier bands
// first.
Bands withBands(Bands bands, std::initializer_list<Band> more)
{
    bands.insert(bands.end(), more);
    return bands;
}

// Kilograms 1 to 3000; 91–100 and 101–499 both read PH, the second per hundred tens, and a weight
// past 3000 has no band.
const WeightGrid &messagerie01()
{
    static const WeightGrid grid{false, {},
                                 flatBands({{1, 9, col("PA")},
                                            {10, 19, col("PB")},
                                            {20, 29, col("PC")},
                                            {30, 39, col("PD")},
                                            {40, 49, col("PE")},
                                            {50, 69, col("PF")},
                                            {70, 90, col("PG")},
                                            {91, 100, col("PH")},
                                            {101, 499, col("PH"), Form::PerHundredTens},
                                            {500, 1000, col("PI"), Form::PerHundredTens},
                                            {1001, 2000, col("PJ"), Form::PerHundred},
                                            {2001, 3000, col("PK"), Form::PerHundred}})};
    return grid;
}

// 1–9 PA, 10–19 PB, …, 80–89 PI, 90–100 PJ: the flat bands of "Messagerie 02" and "Messagerie 04".
Bands tenKiloFlatBands()
{
    Bands bands{{1, 9, col("PA")}};
    for (int i = 1; i <= 8; ++i)
        bands.push_back({10 * i, 10 * i + 9, col("PA") + i});
    bands.push_back({90, 100, col("PJ")});
    return bands;
}

// The ten-kilo flat bands, then PJ and PK per hundred tens up to 3000 kg; PJ serves both the
// 90–100 flat band and 101–500.
const WeightGrid &messagerie02()
{
    static const WeightGrid grid{false, {},
                                 withBands(tenKiloFlatBands(), {{101, 500, col("PJ"), Form::PerHundredTens},
                                                                {501, 3000, col("PK"), Form::PerHundredTens}})};
    return grid;
}

// Up to 10 000 kg: ten flat 10 kg steps, then bands priced per hundred tens up to 999 kg and per
// hundred from 1000 kg.
const WeightGrid &messagerie03()
{
    static const WeightGrid grid = [] {
        WeightGrid g;
        addSteps(g.bands, 0, 10, 10, col("PA")); // 1–10 PA … 91–100 PJ
        g.bands = withBands(std::move(g.bands), {{101, 499, col("PJ"), Form::PerHundredTens},
                                                 {500, 999, col("PK"), Form::PerHundredTens},
                                                 {1000, 1999, col("PL"), Form::PerHundred},
                                                 {2000, 2999, col("PM"), Form::PerHundred},
                                                 {3000, 4999, col("PN"), Form::PerHundred},
                                                 {5000, 6999, col("PO"), Form::PerHundred},
                                                 {7000, 10000, col("PP"), Form::PerHundred}});
        return g;
    }();
    return grid;
}

// The same flat bands as Messagerie 02, then five per-hundred-tens bands from PJ to PN up to 3000
// kg.
const WeightGrid &messagerie04()
{
    static const WeightGrid grid{false, {},
                                 withBands(tenKiloFlatBands(), {{101, 299, col("PJ"), Form::PerHundredTens},
                                                                {300, 499, col("PK"), Form::PerHundredTens},
                                                                {500, 699, col("PL"), Form::PerHundredTens},
                                                                {700, 999, col("PM"), Form::PerHundredTens},
                                                                {1000, 3000, col("PN"), Form::PerHundredTens}})};
    return grid;
}

// Grams 1 to 2500 in 500 g steps starting at PB, so PA is never read here and heavier documents
// have no band.
const WeightGrid &upsDocs()
{
    static const WeightGrid grid = [] {
        WeightGrid g{true, QStringLiteral("UPS Documents/ "), {}};
        addSteps(g.bands, 0, 500, 5, col("PB"));
        return g;
    }();
    return grid;
}

const WeightGrid &ups()
{
    static const WeightGrid grid = [] {
        WeightGrid g{true, QStringLiteral(" UPS/ "), {}};
        addSteps(g.bands, 0, 500, 20, col("PA"));      // to 10 kg: PA … PT
        addSteps(g.bands, 10000, 1000, 10, col("PU")); // to 20 kg: PU … PAD
        addSteps(g.bands, 20000, 2000, 5, col("PAE")); // to 30 kg: PAE … PAI
        addSteps(g.bands, 30000, 5000, 8, col("PAJ")); // to 70 kg: PAJ … PAQ
        // Above 70 000 g the price is per kilogram from PAR with PAS as the minimum, up to 3 000
        // 000 g.
        g.bands.push_back({70001, 3000000, col("PAR"), Form::PerKiloMinimum, col("PAS")});
        return g;
    }();
    return grid;
}

// Single-parcel grid: 1 kg steps to 10 kg, 2 kg steps to 30 kg, 10 kg steps to 70 kg; anything
// heavier has no band.
const WeightGrid &upsMonoColis()
{
    static const WeightGrid grid = [] {
        WeightGrid g{true, QStringLiteral("UPS Monocolis/ "), {}};
        addSteps(g.bands, 0, 1000, 10, col("PA"));      // to 10 kg: PA … PJ
        addSteps(g.bands, 10000, 2000, 10, col("PK"));  // to 30 kg: PK … PT
        addSteps(g.bands, 30000, 10000, 4, col("PU"));  // to 70 kg: PU … PX
        return g;
    }();
    return grid;
}

// Multi-parcel grid: flat steps up to 200 kg, then per kilogram from PR with PS as the minimum, up
// to 3 000 000 g.
const WeightGrid &upsMultiColis()
{
    static const WeightGrid grid = [] {
        WeightGrid g{true, QStringLiteral("UPS Multicolis/ "), {}};
        addSteps(g.bands, 0, 5000, 4, col("PA"));       // to 20 kg: PA … PD
        addSteps(g.bands, 20000, 10000, 8, col("PE"));  // to 100 kg: PE … PL
        addSteps(g.bands, 100000, 20000, 5, col("PM")); // to 200 kg: PM … PQ
        g.bands.push_back({200001, 3000000, col("PR"), Form::PerKiloMinimum, col("PS")});
        return g;
    }();
    return grid;
}

// Thirty flat 1 kg steps, PA to PAD; above 30 000 g there is no band.
const WeightGrid &petitsColis()
{
    static const WeightGrid grid = [] {
        WeightGrid g{true, QStringLiteral(" Express Plus/ "), {}};
        addSteps(g.bands, 0, 1000, 30, col("PA")); // to 30 kg: PA … PAD
        return g;
    }();
    return grid;
}

// The column for a number of pallets: 13 and 14 are swapped, 34 to 38 share PAH.
int palletColumn(int n)
{
    // 5 pallets read PE, 15 read PO and 33 read PAG; 0, a negative count or more than 38 give -1.
    if (n >= 1 && n <= 12)
        return col("PA") + n - 1;
    if (n == 13)
        return col("PN");
    if (n == 14)
        return col("PM");
    if (n >= 15 && n <= 33)
        return col("PO") + n - 15;
    if (n >= 34 && n <= 38)
        return col("PAH");
    return -1;
}

// The floor-length bands in decimetres, each ending at one of the minimum lengths, PA … PAC.
const Bands &floorBands()
{
    // Each band runs from one past the previous end to its own end: 1–12 PA, 13–16 PB, 21–25 PD, …
    // 121–134 PAC, so the 29 ends use 29 columns.
    static const Bands bands = [] {
        const int ends[] = {12, 16, 20, 25, 28, 30, 35, 40, 45, 48, 50, 55, 60, 65, 68,
                            70, 75, 80, 85, 88, 90, 95, 100, 105, 108, 110, 115, 120, 134};
        Bands b;
        qint64 from = 1;
        int column = col("PA");
        for (int end : ends) {
            b.push_back({from, end, column++});
            from = end + 1;
        }
        return b;
    }();
    return bands;
}

// A weight break: the cheaper price of a heavier threshold weight. A threshold from an empty column (zero or
// less) is no price at all and never replaces the band's price.
struct Break {
    // Worked out by the caller from the weight before any break changes Poids.
    bool applies;
    Currency threshold;
    double weight;
};

// Sets `prix` (and `Poids` when a break applies); true when one did.
bool applyBreaks(std::initializer_list<Break> breaks, const Currency &p, TCalculState &s)
{
    // Each applying break is compared with the band price p, not with the current prix, so when
    // several apply the last one in the list wins; Poids moves only together with prix.
    bool broken = false;
    s.prix = p;
    for (const Break &b : breaks) {
        if (b.applies && b.threshold > Currency() && b.threshold < p) {
            s.prix = b.threshold;
            s.Poids = b.weight;
            broken = true;
        }
    }
    return broken;
}

Currency times(const Currency &c, qint64 n) { return c * unitsOf(n); }

} // namespace

// Each grid is built on its first use and kept for every later call.
bool CalcMethodeMess01(const TarifRow &row, TCalculState &s) { return priceWeightGrid(messagerie01(), row, s); }
bool CalcMethodeMess02(const TarifRow &row, TCalculState &s) { return priceWeightGrid(messagerie02(), row, s); }
bool CalcMethodeMess03(const TarifRow &row, TCalculState &s) { return priceWeightGrid(messagerie03(), row, s); }
bool CalcMethodeMess04(const TarifRow &row, TCalculState &s) { return priceWeightGrid(messagerie04(), row, s); }
bool CalcMethodeUPSDocs(const TarifRow &row, TCalculState &s) { return priceWeightGrid(upsDocs(), row, s); }
bool CalcMethodeUPS(const TarifRow &row, TCalculState &s) { return priceWeightGrid(ups(), row, s); }
bool CalcMethodeUPSMonoColis(const TarifRow &row, TCalculState &s) { return priceWeightGrid(upsMonoColis(), row, s); }
bool CalcMethodeUPSMultiColis(const TarifRow &row, TCalculState &s)
{
    return priceWeightGrid(upsMultiColis(), row, s);
}
bool PetitsColis(const TarifRow &row, TCalculState &s) { return priceWeightGrid(petitsColis(), row, s); }

bool CalcMethodePalettes(const TarifRow &row, TCalculState &s)
{
    // Set before any check, so a rejected count still leaves the department in detail.
    s.detail = row.L_DEPARTEMENT;
    const int n = s.colis;
    // Pallet counts outside 1–38 have no column.
    const int column = palletColumn(n);
    if (column < 0)
        return false;
    const Currency c = row.col(column);
    // A zero or negative column means no price for this pallet count, so the count is rejected
    // rather than priced at 0.
    if (!(c > Currency()))
        return false;
    // Replaces detail entirely with the department, the pallet count and the rate.
    s.detail = "Dep " + row.L_DEPARTEMENT + "-" + QString::number(n) + " Pal " + "tarif " + MontantTexte(c) + " ";
    s.prix = c;
    return true;
}

bool CalcMethodePlancher(const TarifRow &row, TCalculState &s)
{
    // Overwrites the caller's PlancherMini; outside 1–25 000 kg it comes back empty and Plancher
    // stays as given.
    s.PlancherMini = PlancherMiniPour(s.Poids);
    if (!s.PlancherMini.isEmpty()) {
        const double mini = QString(s.PlancherMini).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (mini > s.Plancher)
            s.Plancher = mini;
    }
    // Decimetres, rounded up: the length carries one decimal, a longer one is charged for the next decimetre.
    const qint64 d = CeilDiv(std::llround(s.Plancher * 1e6), 100000);
    // 2.5 m gives 25 and band 21–25, PD; 2.51 m gives 26 and PE; past 13.4 m there is no band.
    const Band *band = findBand(floorBands(), d);
    if (!band)
        return false;
    const Currency c = row.col(band->column);
    s.detail += "Plancher:" + NombreTexte(s.Plancher) + " " + "Prix: " + MontantTexte(c) + " " + " ";
    s.prix = c;
    return true;
}

bool CalcRegional(const TarifRow &row, TCalculState &s)
{
    // Threshold prices for the next weight steps: pp1 is PC × 10 for 1000 kg, up to pp6 as PH × 60
    // for 6000 kg, and ppTop is the PI column as it stands for 12 000 kg.
    s.pp1 = times(row.col("PC"), 10);
    s.pp2 = times(row.col("PD"), 20);
    s.pp3 = times(row.col("PE"), 30);
    s.pp4 = times(row.col("PF"), 40);
    s.pp5 = times(row.col("PG"), 50);
    s.pp6 = times(row.col("PH"), 60);
    s.ppTop = row.col("PI");

    const WeightMeasures m = WeightMeasures::of(s.Poids);
    static const Bands heavy{{1000, 1999, col("PC")}, {2000, 2999, col("PD")}, {3000, 3999, col("PE")},
                             {4000, 4999, col("PF")}, {5000, 5999, col("PG")}, {6000, 12000, col("PH")}};
    // Light consignments take the PA column flat, with no break.
    if (m.w >= 1 && m.w <= 99) {
        const Currency c = row.col("PA");
        s.prix = c;
        s.detail += "PP " + NombreTexte(s.Poids) + " kg " + "tarif " + MontantTexte(c) + " ";
        return true;
    }
    // 100–999 kg prices PB by h10(), 1000–12 000 kg the band rate by h100; any other weight has no
    // price.
    const bool medium = m.w >= 100 && m.w <= 999;
    const Band *band = medium ? nullptr : findBand(heavy, m.w);
    if (!medium && !band)
        return false;
    const Currency rate = medium ? row.col("PB") : row.col(band->column);
    const Currency p = medium ? rate * m.h10() : times(rate, m.h100);

    const double x = s.Poids;
    // Breaks are chosen on the requested Poids, not on m.w: 1800 kg falls in 999 < x ≤ 1999, so
    // pp2, the 2000 kg price, replaces p when it is positive and lower, and Poids becomes 2000.
    const bool broken = applyBreaks({{x < 1000, s.pp1, 1000},
                 {999 < x && x <= 1999, s.pp2, 2000},
                 {1999 < x && x < 2999, s.pp3, 3000},
                 {2999 < x && x < 3999, s.pp4, 4000},
                 {3999 < x && x < 4999, s.pp5, 5000},
                 {4999 < x && x < 5999, s.pp6, 6000},
                 {5999 < x && x < 12000, s.ppTop, 12000}},
                                    p, s);
    if (medium) {
        // After a break the details show the new Poids rather than the measure.
        const QString quantity = broken ? NombreTexte(s.Poids) : m.h10Text();
        s.detail += "PP " + quantity + " " + "tarif " + MontantTexte(s.prix) + " ";
    } else {
        const QString quantity = broken ? NombreTexte(s.Poids) : QString::number(m.h100);
        // The heavy details show the larger of the band rate and the final price.
        const Currency shown = rate > s.prix ? rate : s.prix;
        s.detail += "PP " + quantity + " tarif " + MontantTexte(shown) + " ";
    }
    return true;
}

bool CalcMethodeCEE(const TarifRow &row, TCalculState &s)
{
    // Threshold prices: PB × 2 for 2000 kg, up to PG × 20 for 20 000 kg.
    s.pp2 = times(row.col("PB"), 2);
    s.pp3 = times(row.col("PC"), 3);
    s.pp5 = times(row.col("PD"), 5);
    s.pp10 = times(row.col("PE"), 10);
    s.pp15 = times(row.col("PF"), 15);
    s.pp20 = times(row.col("PG"), 20);

    // The first two bands both read PA; the 1–999 kg band is priced below as a flat 1000 kg.
    static const Bands bands{{1, 999, col("PA")},         {1000, 1999, col("PA")},   {2000, 2999, col("PB")},
                             {3000, 4999, col("PC")},     {5000, 9999, col("PD")},   {10000, 14999, col("PE")},
                             {15000, 19999, col("PF")},   {20000, 25000, col("PG")}};
    const WeightMeasures m = WeightMeasures::of(s.Poids);
    const Band *band = findBand(bands, m.w);
    if (!band)
        return false;
    const Currency rate = row.col(band->column);
    // Up to 999 kg the consignment is taken as 1000 kg and costs the PA column as it stands.
    const bool light = m.w <= 999;
    Currency p;
    if (light) {
        s.Poids = 1000;
        p = rate;
    } else {
        // Heavier weights are taken as h100 hundreds of kilograms with the rate read per 1000 kg:
        // h100 = 25 sets Poids to 2500 and p to rate × 2500 / 1000.
        s.Poids = static_cast<double>(m.h100 * 100);
        s.detail += "Arrondi :" + NombreTexte(s.Poids) + " Tarif: " + MontantTexte(rate) + " ";
        p = times(rate, m.h100 * 100) / unitsOf(1000);
    }

    // Breaks follow the new Poids: 2500 kg falls in 2000 < x ≤ 3000, so pp3 for 3000 kg replaces p
    // when positive and lower; a light consignment, now 1000 kg, can only take pp2.
    const double x = s.Poids;
    applyBreaks({{x <= 2000, s.pp2, 2000},
                 {2000 < x && x <= 3000, s.pp3, 3000},
                 {3000 < x && x <= 5000, s.pp5, 5000},
                 {5000 < x && x <= 10000, s.pp10, 10000},
                 {10000 < x && x <= 15000, s.pp15, 15000},
                 {15000 < x && x <= 20000, s.pp20, 20000}},
                p, s);
    // Light details show the PA rate, not the final price, and Poids may read 2000 after a break.
    if (light)
        s.detail += "PP :" + NombreTexte(s.Poids) + " " + "Tarif : " + MontantTexte(row.col("PA")) + " ";
    else
        s.detail += "PP :" + NombreTexte(s.Poids) + " prix: " + MontantTexte(s.prix) + " ";
    return true;
}

Calculation Dispatch(const QString &modele, const TCalculState &s)
{
    struct Entry {
        const char *name;
        bool (*guard)(const TCalculState &);
        Calculation calculation;
    };
    // Scanned in order; each name is listed once and must match exactly, so a failing guard yields
    // nullptr rather than another entry. "Methode Palettes" with 3 pallets accepts 2500 kg (3000 >
    // 2500) but not 3500 kg.
    static const Entry table[] = {
        {"Methode ZEDUdoze", nullptr, CalcMethodeCEE},
        {"Methode Plancher", nullptr, CalcMethodePlancher},
        {"Palettes", nullptr, CalcMethodePalettes},
        {"Methode Palettes", [](const TCalculState &r) { return r.colis * 1000.0 > r.Poids; }, CalcMethodePalettes},
        {"Messagerie 01", nullptr, CalcMethodeMess01},
        {"Messagerie 02", nullptr, CalcMethodeMess02},
        {"Messagerie 03", nullptr, CalcMethodeMess03},
        {"Messagerie 04", nullptr, CalcMethodeMess04},
        {"Regional", nullptr, CalcRegional},
        {"UPSDocs", nullptr, CalcMethodeUPSDocs},
        {"UPS", nullptr, CalcMethodeUPS},
        {"UPSMonoColis", [](const TCalculState &r) { return r.colis == 1; }, CalcMethodeUPSMonoColis},
        {"UPSMultiColis", [](const TCalculState &r) { return 1 < r.colis && r.colis < 21; }, CalcMethodeUPSMultiColis},
        {"petitsColis", nullptr, PetitsColis},
    };
    for (const Entry &e : table)
        if (modele == QLatin1String(e.name) && (!e.guard || e.guard(s)))
            return e.calculation;
    return nullptr;
}

QString PlancherMiniPour(double poids)
{
    struct Step {
        qint64 upTo;
        const char *length;
    };
    static const Step steps[] = {
        {2280, "1,2"},   {3040, "1,6"},   {3800, "2,0"},   {4560, "2,5"},   {5320, "2,8"},   {6080, "3,0"},
        {6840, "3,5"},   {7600, "4,0"},   {8360, "4,5"},   {9120, "4,8"},   {9880, "5,0"},   {10600, "5,5"},
        {11400, "6,0"},  {12200, "6,5"},  {12900, "6,8"},  {13700, "7,0"},  {14400, "7,5"},  {15200, "8,0"},
        {16000, "8,5"},  {16700, "8,8"},  {17500, "9,0"},  {18200, "9,5"},  {19000, "10,0"}, {19800, "10,5"},
        {20500, "10,8"}, {21800, "11,0"}, {22000, "11,5"}, {22800, "12,0"}, {25000, "13,4"}};
    const qint64 w = WeightMeasures::of(poids).w;
    if (w < 1)
        return {};
    // Steps ascend, so the first whose bound reaches w holds: 2280 kg gives "1,2", 2281 kg "1,6",
    // 4000 kg "2,5"; above 25 000 kg none does.
    for (const Step &step : steps)
        if (w <= step.upTo)
            return QString::fromLatin1(step.length);
    return {};
}

void CalculCommun(const CarrierCharges &charges, bool dansRegion, TCalculState &s)
{
    // Works on copies of prix and detail and writes both back only at the end; each step adds to
    // the total built so far.
    Currency p = s.prix;
    QString t = s.detail;
    const Currency zero;
    const Currency hundred = unitsOf(100);

    // With a null fraction, fraction and variable both fall back to 1 with no fixed part, so a
    // reimbursement above 1 adds its whole amount as the variable charge.
    const bool noFraction = !charges.T_C_REMBOURSEMENT_FRACTION.has_value();
    const Currency f = noFraction ? unitsOf(1) : *charges.T_C_REMBOURSEMENT_FRACTION;
    const Currency v = noFraction ? unitsOf(1) : charges.T_C_REMBOURSEMENT_VARIABLE;
    const Currency x = noFraction ? zero : charges.T_C_REMBOURSEMENT_FIXE;
    const Currency r = s.Remboursement;
    if (r > zero) {
        // A fraction of zero has no variable part: only the fixed charge applies.
        if (!f.isZero() && r > f) {
            // 1500 reimbursed with fraction 100 and variable 2 adds 1500 / 100 × 2 = 30.
            const Currency variable = r / f * v;
            p = p + variable;
            t += "TCRV : " + MontantTexte(variable) + " " + " ";
        }
        // The fixed charge applies to any positive reimbursement, even one at or below the
        // fraction.
        p = p + x;
        t += "TCR : " + MontantTexte(x) + " " + " ";
    }

    const Currency a = charges.T_AUGMENTATION;
    if (a > zero) {
        // A percentage of the running total: 5 on 200.00 gives 210.00 and shows 10.00.
        const Currency increased = p * (unitsOf(1) + a / hundred);
        t += " Augmentation : " + MontantTexte(increased - p) + " ";
        p = increased;
    }

    // Added whenever the department is in the region list, even when the charge is zero.
    if (dansRegion) {
        p = p + charges.T_REGION_PARISIENNE;
        t += " TRP : " + MontantTexte(charges.T_REGION_PARISIENNE) + " ";
    }

    const Currency stamp = charges.T_TIMBRE;
    if (stamp > zero) {
        p = p + stamp;
        t += " Timbre : " + MontantTexte(stamp) + " ";
    }

    // Fuel is a percentage of everything before it, surcharges included: 12 on 210.00 adds 25.20;
    // a zero or negative result is skipped.
    const Currency fuel = p * charges.T_MAJO_CARBURANT / hundred;
    if (fuel > zero) {
        p = p + fuel;
        t += "Majo conj : " + MontantTexte(fuel) + " " + " ";
    }

    s.prix = p;
    s.detail = t;
}

} // namespace pricing::tarifs
