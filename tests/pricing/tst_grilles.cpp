/*
 * Table-driven tests of the engine's grid models: pallet counts, floor metres, Regional and
 * ZEDUdoze. Each class builds one PricingFixture in initTestCase with carrier 10, code
 * Tra0000000001, on the given model, adds grid rows, keeps the fixture for every data row and
 * resets it in cleanupTestCase. A full row holds standard() prices, 10 × (index + 1) + 0,25, so
 * naming a column is enough to name its price, while sparse rows set only the columns under test.
 * checkBreak and checkBand read the current data row and price one request.
 */
#include "BandCheck.h"
#include "TestRegistry.h"

#include <memory>

// Pallet counts: 1 to 38 pallets, 13 and 14 swapped, 34 to 38 sharing PAH.
class TestPalettes : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // Department 75 gets a full grid of standard prices, and department 13 gets only PB at 80.
        f->addCarrier(10, "Tra0000000001", "Palettes");
        f->addTarif("Tra0000000001", "75");
        f->addSparseTarif("Tra0000000001", "13", {{"PB", "80"}}); // PA empty: no price for one pallet
    }
    void cleanupTestCase() { f.reset(); }

    void palettes_data()
    {
        addBandColumns();
        bandRow(500, "", "1", {}, 0);
        bandRow(500, "PA", "1", "Dep 75-1 Pal tarif 10,25 ", 1);
        bandRow(500, "PL", "1", {}, 12);
        // PN is the fourteenth column, index 13, so it costs 10 × 14 + 0,25 = 140,25 for 13
        // pallets; PM, index 12, gives 130,25 for 14 pallets.
        bandRow(500, "PN", "1", "Dep 75-13 Pal tarif 140,25 ", 13);
        bandRow(500, "PM", "1", "Dep 75-14 Pal tarif 130,25 ", 14);
        bandRow(500, "PO", "1", {}, 15);
        bandRow(500, "PX", "1", {}, 24);
        bandRow(500, "PY", "1", {}, 25);
        bandRow(500, "PZ", "1", {}, 26);
        bandRow(500, "PAA", "1", {}, 27);
        bandRow(500, "PAG", "1", {}, 33);
        bandRow(500, "PAH", "1", {}, 34);
        // PAH is index 33, so 38 pallets cost 10 × 34 + 0,25 = 340,25, the same column as 34
        // pallets.
        bandRow(500, "PAH", "1", "Dep 75-38 Pal tarif 340,25 ", 38);
        bandRow(500, "", "1", {}, 39);
        bandRow(40000, "PA", "1", {}, 1); // the weight plays no part
    }
    void palettes() { checkBand(*f, "Tra0000000001"); }

    // Postal code 13001 reaches the department 13 row, where one pallet reads the empty PA and
    // gets no price while two pallets read PB at 80.
    void columnNotAboveZeroHasNoPrice()
    {
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.lCodePostal = "13001";
        r.colis = 1;
        QVERIFY(!f->price(r).priced);
        r.colis = 2;
        QCOMPARE(f->price(r).prix, money("80"));
    }
};
CADRELLE_TEST(TestPalettes)

// Floor metres: the length bands, and the minimum length the weight needs.
class TestPlancher : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // A full grid of standard prices to department 75, so each floor band can be recognised by
        // its price.
        f->addCarrier(10, "Tra0000000001", "Methode Plancher");
        f->addTarif("Tra0000000001", "75");
    }
    void cleanupTestCase() { f.reset(); }

    // An empty column means no price; details are compared only when the row gives them.
    void plancher_data()
    {
        QTest::addColumn<double>("poids");
        QTest::addColumn<double>("plancher");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("details");
        QTest::newRow("no weight, no length") << 0.0 << 0.0 << "" << "";
        // With no floor typed, 1 kg is charged the 1,2 m minimum in PA, 10,25.
        QTest::newRow("1 kg needs 1,2 m") << 1.0 << 0.0 << "PA" << "Plancher:1,2 Prix: 10,25  ";
        QTest::newRow("1,2 m") << 1.0 << 1.2 << "PA" << "";
        // Bands as the rows show them: up to 1,2 m PA, up to 1,6 m PB, up to 2,0 m PC, up to 2,5 m
        // PD, up to 2,8 m PE, up to 3,0 m PF, then PG from 3,1 m, which costs 10 × 7 + 0,25 =
        // 70,25.
        QTest::newRow("1,3 m") << 1.0 << 1.3 << "PB" << "Plancher:1,3 Prix: 20,25  ";
        QTest::newRow("1,6 m") << 1.0 << 1.6 << "PB" << "";
        QTest::newRow("1,7 m") << 1.0 << 1.7 << "PC" << "";
        QTest::newRow("2,0 m") << 1.0 << 2.0 << "PC" << "";
        QTest::newRow("2,1 m") << 1.0 << 2.1 << "PD" << "";
        QTest::newRow("2,5 m") << 1.0 << 2.5 << "PD" << "";
        QTest::newRow("2,6 m") << 1.0 << 2.6 << "PE" << "";
        QTest::newRow("2,8 m") << 1.0 << 2.8 << "PE" << "";
        QTest::newRow("2,9 m") << 1.0 << 2.9 << "PF" << "";
        QTest::newRow("3,0 m") << 1.0 << 3.0 << "PF" << "";
        QTest::newRow("3,1 m") << 1.0 << 3.1 << "PG" << "Plancher:3,1 Prix: 70,25  ";
        QTest::newRow("8,8 m") << 1.0 << 8.8 << "PT" << "";
        QTest::newRow("8,9 m") << 1.0 << 8.9 << "PU" << "";
        QTest::newRow("10,8 m") << 1.0 << 10.8 << "PY" << "";
        QTest::newRow("11,0 m") << 1.0 << 11.0 << "PZ" << "";
        QTest::newRow("12,0 m") << 1.0 << 12.0 << "PAB" << "";
        QTest::newRow("12,1 m") << 1.0 << 12.1 << "PAC" << "";
        // PAC is index 28, so 13,4 m costs 10 × 29 + 0,25 = 290,25; above 13,4 m no column
        // applies.
        QTest::newRow("13,4 m") << 1.0 << 13.4 << "PAC" << "Plancher:13,4 Prix: 290,25  ";
        QTest::newRow("13,5 m") << 1.0 << 13.5 << "" << "";
        // 5000 kg falls in the 4561 to 5320 kg band, whose minimum is 2,8 m, so the 1,5 m typed is
        // charged in PE at 10 × 5 + 0,25 = 50,25.
        QTest::newRow("5000 kg on 1,5 m is charged as 2,8 m") << 5000.0 << 1.5 << "PE" << "Plancher:2,8 Prix: 50,25  ";
        QTest::newRow("4000 kg on 1,0 m is charged as 2,5 m") << 4000.0 << 1.0 << "PD" << "";
        QTest::newRow("4000 kg on 3,1 m keeps 3,1 m") << 4000.0 << 3.1 << "PG" << "";
        // Above 25 000 kg no minimum applies, so the typed 1 m stays and is charged in PA.
        QTest::newRow("25001 kg has no minimum") << 25001.0 << 1.0 << "PA" << "Plancher:1 Prix: 10,25  ";
    }
    void plancher()
    {
        QFETCH(double, poids);
        QFETCH(double, plancher);
        QFETCH(QString, column);
        QFETCH(QString, details);
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.poids = poids;
        r.plancher = plancher;
        const PricingFixture::Outcome o = f->price(r);
        QCOMPARE(o.priced, !column.isEmpty());
        if (column.isEmpty())
            return;
        // The expected price is the standard value of the expected column.
        QCOMPARE(o.prix, PricingFixture::standard(column));
        if (!details.isEmpty())
            QCOMPARE(o.details, details);
    }

    // The minimum floor length of every weight band, on both sides of each limit.
    void equiPlancher_data()
    {
        QTest::addColumn<double>("poids");
        QTest::addColumn<QString>("mini");
        // upTo is the heaviest weight of a band and length its minimum floor; each band adds a row
        // at its limit and one at limit + 1 that expects the next band's length, or none after 25
        // 000 kg.
        const struct {
            int upTo;
            const char *length;
        } bands[] = {{2280, "1,2"},   {3040, "1,6"},   {3800, "2,0"},   {4560, "2,5"},   {5320, "2,8"},
                     {6080, "3,0"},   {6840, "3,5"},   {7600, "4,0"},   {8360, "4,5"},   {9120, "4,8"},
                     {9880, "5,0"},   {10600, "5,5"},  {11400, "6,0"},  {12200, "6,5"},  {12900, "6,8"},
                     {13700, "7,0"},  {14400, "7,5"},  {15200, "8,0"},  {16000, "8,5"},  {16700, "8,8"},
                     {17500, "9,0"},  {18200, "9,5"},  {19000, "10,0"}, {19800, "10,5"}, {20500, "10,8"},
                     {21800, "11,0"}, {22000, "11,5"}, {22800, "12,0"}, {25000, "13,4"}};
        // 0 kg has no minimum, while 0,3 kg already needs 1,2 m.
        QTest::newRow("0 kg") << 0.0 << "";
        QTest::newRow("0,3 kg") << 0.3 << "1,2";
        QTest::newRow("1 kg") << 1.0 << "1,2";
        const int count = int(sizeof bands / sizeof bands[0]);
        for (int i = 0; i < count; ++i) {
            const QString next = i + 1 < count ? bands[i + 1].length : "";
            QTest::newRow(qPrintable(QString::number(bands[i].upTo))) << double(bands[i].upTo) << bands[i].length;
            QTest::newRow(qPrintable(QString::number(bands[i].upTo + 1))) << double(bands[i].upTo + 1) << next;
        }
        // A fractional weight counts as the next whole kilogram, so 2280,2 kg lands in the 1,6 m
        // band.
        QTest::newRow("2280,2 kg counts as 2281") << 2280.2 << "1,6";
        QTest::newRow("25001 kg") << 25001.0 << "";
    }
    void equiPlancher()
    {
        QFETCH(double, poids);
        QFETCH(QString, mini);
        // Only the minimum-floor step runs here: Poids is set directly, aEquiPlancher is called
        // alone, and PlancherMini holds the length as text.
        f->engine.Poids = poids;
        f->engine.aEquiPlancher();
        QCOMPARE(f->engine.PlancherMini, mini);
    }
};
CADRELLE_TEST(TestPlancher)

// Rows of a weight-break table: weight, grid destination, price, weight after the break, details.
static void addBreakColumns()
{
    QTest::addColumn<double>("poids");
    QTest::addColumn<QString>("dep");
    QTest::addColumn<QString>("prix");
    // poidsApres is the engine's Poids after pricing, the weight a break moved the request to.
    QTest::addColumn<double>("poidsApres");
    QTest::addColumn<QString>("details");
}

static void checkBreak(PricingFixture &f, const QString &carrier)
{
    QFETCH(double, poids);
    QFETCH(QString, dep);
    QFETCH(QString, prix);
    QFETCH(double, poidsApres);
    QFETCH(QString, details);
    PricingFixture::Request r;
    r.carrier = carrier;
    r.poids = poids;
    // The destination becomes a postal code such as 75000, whose department selects the grid row.
    r.lCodePostal = dep + "000";
    const PricingFixture::Outcome o = f.price(r);
    QCOMPARE(o.priced, !prix.isEmpty());
    if (prix.isEmpty())
        return;
    QCOMPARE(o.prix, money(prix));
    // After price() the engine's Poids holds the weight actually charged.
    QCOMPARE(f.engine.Poids, poidsApres);
    if (!details.isEmpty())
        QCOMPARE(o.details, details);
}

// "Regional": per-100-kg bands with weight breaks and a ceiling.
class TestRegional : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // Rates per 100 kg are PB 20, PC 15, PD 13, PE 12, PF 11, PG 10 and PH 9; each threshold
        // is a rate times a weight, such as pp1 150 = 15 × 10 hundreds and pp6 540 = 9 × 60.
        f->addCarrier(10, "Tra0000000001", "Regional");
        // thresholds: pp1 150, pp2 260, pp3 360, pp4 440, pp5 500, pp6 540, ceiling 900
        f->addSparseTarif("Tra0000000001", "75",
                          {{"PA", "50"}, {"PB", "20"}, {"PC", "15"}, {"PD", "13"}, {"PE", "12"}, {"PF", "11"},
                           {"PG", "10"}, {"PH", "9"}, {"PI", "900"}});
        // Department 13 has no PA, no PD to PG and no PI ceiling.
        f->addSparseTarif("Tra0000000001", "13", {{"PB", "20"}, {"PC", "15"}, {"PH", "9"}}); // no ceiling
    }
    void cleanupTestCase() { f.reset(); }

    void regional_data()
    {
        addBreakColumns();
        QTest::newRow("0 kg") << 0.0 << "75" << "" << 0.0 << "";
        // Below 100 kg the flat PA price of 50 applies.
        QTest::newRow("99 kg flat") << 99.0 << "75" << "50" << 99.0 << "PP 99 kg tarif 50,00 ";
        QTest::newRow("100 kg") << 100.0 << "75" << "20" << 100.0 << "PP 1 tarif 20,00 ";
        // 700 kg is 7 hundreds at PB 20, giving 140.
        QTest::newRow("700 kg under pp1") << 700.0 << "75" << "140" << 700.0 << "PP 7 tarif 140,00 ";
        // At PB 20 per hundred, 760 kg costs more than the 150 charged for 1000 kg, so it is
        // charged 150 at 1000 kg.
        QTest::newRow("760 kg breaks to 1000") << 760.0 << "75" << "150" << 1000.0 << "PP 1000 tarif 150,00 ";
        QTest::newRow("950 kg") << 950.0 << "75" << "150" << 1000.0 << "PP 1000 tarif 150,00 ";
        QTest::newRow("999 kg") << 999.0 << "75" << "150" << 1000.0 << "";
        // 1000 kg is 10 hundreds at PC 15, giving 150.
        QTest::newRow("1000 kg") << 1000.0 << "75" << "150" << 1000.0 << "PP 10 tarif 150,00 ";
        QTest::newRow("1900 kg breaks to 2000") << 1900.0 << "75" << "260" << 2000.0 << "PP 2000 tarif 260,00 ";
        QTest::newRow("1999 kg") << 1999.0 << "75" << "260" << 2000.0 << "";
        QTest::newRow("2000 kg") << 2000.0 << "75" << "260" << 2000.0 << "PP 20 tarif 260,00 ";
        QTest::newRow("2998 kg breaks to 3000") << 2998.0 << "75" << "360" << 3000.0 << "";
        // 2999 kg counts as 30 hundreds at PD 13, giving 390.
        QTest::newRow("2999 kg meets no condition") << 2999.0 << "75" << "390" << 2999.0 << "PP 30 tarif 390,00 ";
        QTest::newRow("3000 kg") << 3000.0 << "75" << "360" << 3000.0 << "";
        QTest::newRow("3998 kg breaks to 4000") << 3998.0 << "75" << "440" << 4000.0 << "";
        QTest::newRow("3999 kg meets no condition") << 3999.0 << "75" << "480" << 3999.0 << "";
        QTest::newRow("4998 kg breaks to 5000") << 4998.0 << "75" << "500" << 5000.0 << "";
        QTest::newRow("4999 kg meets no condition") << 4999.0 << "75" << "550" << 4999.0 << "";
        QTest::newRow("5998 kg breaks to 6000") << 5998.0 << "75" << "540" << 6000.0 << "";
        QTest::newRow("5999 kg meets no condition") << 5999.0 << "75" << "600" << 5999.0 << "";
        QTest::newRow("6000 kg") << 6000.0 << "75" << "540" << 6000.0 << "PP 60 tarif 540,00 ";
        // 11 000 kg would cost 110 × 9 = 990, above the PI ceiling of 900, so it is charged 900 at
        // 12 000 kg.
        QTest::newRow("11000 kg reaches the ceiling") << 11000.0 << "75" << "900" << 12000.0
                                                       << "PP 12000 tarif 900,00 ";
        // 12 000 kg is 120 × 9 = 1080; from 12 001 kg there is no price.
        QTest::newRow("12000 kg") << 12000.0 << "75" << "1080" << 12000.0 << "PP 120 tarif 1080,00 ";
        QTest::newRow("12001 kg") << 12001.0 << "75" << "" << 0.0 << "";
        // With no ceiling, 11 000 kg stays at 110 × 9 = 990, and with no later rates 1900 kg stays
        // at 19 × 15 = 285 without a break.
        QTest::newRow("an empty ceiling is no price") << 11000.0 << "13" << "990" << 11000.0 << "";
        QTest::newRow("an empty threshold is no price") << 1900.0 << "13" << "285" << 1900.0 << "";
    }
    void regional() { checkBreak(*f, "Tra0000000001"); }
};
CADRELLE_TEST(TestRegional)

// "Methode ZEDUdoze": rates per tonne with weight breaks.
class TestZedudoze : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // Rates per tonne are PA 100, PB 90, PC 80, PD 70, PE 60, PF 50 and PG 40; each threshold
        // is a rate times tonnes, such as pp3 240 = 80 × 3 and pp20 800 = 40 × 20.
        f->addCarrier(10, "Tra0000000001", "Methode ZEDUdoze");
        // thresholds: pp2 180, pp3 240, pp5 350, pp10 600, pp15 750, pp20 800
        f->addSparseTarif("Tra0000000001", "75",
                          {{"PA", "100"}, {"PB", "90"}, {"PC", "80"}, {"PD", "70"}, {"PE", "60"}, {"PF", "50"},
                           {"PG", "40"}});
        // Department 13 has only PA.
        f->addSparseTarif("Tra0000000001", "13", {{"PA", "100"}});
    }
    void cleanupTestCase() { f.reset(); }

    void zedudoze_data()
    {
        addBreakColumns();
        QTest::newRow("0 kg") << 0.0 << "75" << "" << 0.0 << "";
        // 500 kg is charged as one full tonne at PA 100.
        QTest::newRow("500 kg is one tonne") << 500.0 << "75" << "100" << 1000.0 << "PP :1000 Tarif : 100,00 ";
        QTest::newRow("999 kg") << 999.0 << "75" << "100" << 1000.0 << "";
        QTest::newRow("1000 kg") << 1000.0 << "75" << "100" << 1000.0
                                 << "Arrondi :1000 Tarif: 100,00 PP :1000 prix: 100,00 ";
        // 1001 kg rounds up to 1100 kg, so 1,1 tonnes at 100 gives 110.
        QTest::newRow("1001 kg rounds to 1100") << 1001.0 << "75" << "110" << 1100.0
                                                << "Arrondi :1100 Tarif: 100,00 PP :1100 prix: 110,00 ";
        // 1950 kg rounds to 2000 kg, which at PA 100 would cost 200, above the 180 of 2000 kg at
        // PB 90.
        QTest::newRow("1950 kg breaks to 2000")
            << 1950.0 << "75" << "180" << 2000.0 << "Arrondi :2000 Tarif: 100,00 PP :2000 prix: 180,00 ";
        QTest::newRow("2000 kg") << 2000.0 << "75" << "180" << 2000.0
                                 << "Arrondi :2000 Tarif: 90,00 PP :2000 prix: 180,00 ";
        QTest::newRow("2999 kg breaks to 3000") << 2999.0 << "75" << "240" << 3000.0 << "";
        QTest::newRow("3000 kg") << 3000.0 << "75" << "240" << 3000.0 << "";
        QTest::newRow("4999 kg breaks to 5000") << 4999.0 << "75" << "350" << 5000.0 << "";
        QTest::newRow("5000 kg") << 5000.0 << "75" << "350" << 5000.0 << "";
        QTest::newRow("9999 kg breaks to 10000") << 9999.0 << "75" << "600" << 10000.0 << "";
        QTest::newRow("10000 kg") << 10000.0 << "75" << "600" << 10000.0 << "";
        QTest::newRow("14999 kg breaks to 15000") << 14999.0 << "75" << "750" << 15000.0 << "";
        QTest::newRow("15000 kg") << 15000.0 << "75" << "750" << 15000.0 << "";
        QTest::newRow("19999 kg breaks to 20000") << 19999.0 << "75" << "800" << 20000.0 << "";
        QTest::newRow("20000 kg") << 20000.0 << "75" << "800" << 20000.0 << "";
        // 25 000 kg is 25 tonnes at PG 40, giving 1000; above 25 000 kg there is no price.
        QTest::newRow("25000 kg") << 25000.0 << "75" << "1000" << 25000.0 << "";
        QTest::newRow("25001 kg") << 25001.0 << "75" << "" << 0.0 << "";
        // With only PA in department 13, 500 kg is still one tonne at 100 and meets no threshold.
        QTest::newRow("an empty threshold is no price") << 500.0 << "13" << "100" << 1000.0 << "";
    }
    void zedudoze() { checkBreak(*f, "Tra0000000001"); }
};
CADRELLE_TEST(TestZedudoze)

#include "tst_grilles.moc"
