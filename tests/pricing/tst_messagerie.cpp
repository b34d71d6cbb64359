/*
 * Checks which weight band each parcel-service and express tariff model picks, with rows on both
 * sides of each band limit. Each class builds one PricingFixture in initTestCase and registers one
 * carrier per model, each with a department 75 tariff. All its data-driven tests share that
 * fixture. Each *_data function fills a table through addBandColumns and bandRow, and its test
 * function passes the fixture and a carrier code to checkBand. perKiloMinimum is the exception: it
 * builds its own fixture with explicit per-kilogram and minimum values.
 */
#include "BandCheck.h"
#include "TestRegistry.h"

#include <memory>

// The parcel-service grids, every band limit on both sides.
class TestMessagerie : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    // Qt runs initTestCase once before the first test function, so every band test below sees
    // these same four carriers.
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // Each loop pass pairs carrier id 10 + i with code Tra000000000(i+1) and models[i], so
        // Tra0000000001 is Messagerie 01 and Tra0000000004 is Messagerie 04.
        const char *models[] = {"Messagerie 01", "Messagerie 02", "Messagerie 03", "Messagerie 04"};
        for (int i = 0; i < 4; ++i) {
            const QString code = QString("Tra000000000%1").arg(i + 1);
            f->addCarrier(10 + i, code, models[i]);
            f->addTarif(code, "75");
        }
    }
    void cleanupTestCase() { f.reset(); }

    void messagerie01_data()
    {
        addBandColumns();
        // Zero weight and weights above the grid's top, 3000 kg here, expect an empty band.
        bandRow(0, "");
        bandRow(0.4, "PA", "1", "PP 0,4 kg tarif 10,25 ");
        // 9 kg still falls in PA and 9.1 kg already falls in PB, so each band keeps its upper
        // limit.
        bandRow(9, "PA", "1", "PP 9 kg tarif 10,25 ");
        bandRow(9.1, "PB", "1", "PP 9,1 kg tarif 20,25 ");
        bandRow(19, "PB");
        bandRow(19.5, "PC", "1", "PP 19,5 kg tarif 30,25 ");
        bandRow(29, "PC");
        bandRow(30, "PD");
        bandRow(39, "PD");
        bandRow(40, "PE");
        bandRow(49, "PE");
        bandRow(50, "PF");
        bandRow(69, "PF");
        bandRow(70, "PG");
        bandRow(90, "PG");
        bandRow(91, "PH");
        // Up to 100 kg the details show the weight in kilograms. From 101 kg they show the third
        // value, here the weight in hundreds of kilograms rounded up to a tenth: 155.3 kg gives
        // 1.6.
        bandRow(100, "PH", "1", "PP 100 kg tarif 80,25 ");
        bandRow(101, "PH", "1.1", "PP 1,1 tarif 80,25 ");
        bandRow(155.3, "PH", "1.6", "PP 1,6 tarif 80,25 ");
        bandRow(499, "PH", "5", "PP 5 tarif 80,25 ");
        bandRow(500, "PI", "5", "PP 5 tarif 90,25 ");
        bandRow(1000, "PI", "10", "PP 10 tarif 90,25 ");
        // Above 1000 kg the third value rounds up to whole hundreds: 1001 kg gives 11, and the
        // details go back to kilograms, 1100.
        bandRow(1001, "PJ", "11", "PP 1100 kg tarif 100,25 ");
        bandRow(2000, "PJ", "20", "PP 2000 kg tarif 100,25 ");
        bandRow(2001, "PK", "21", "PP 2100 kg tarif 110,25 ");
        bandRow(3000, "PK", "30", "PP 3000 kg tarif 110,25 ");
        // 3000.5 kg already has no band, so the top limit is exactly 3000 kg.
        bandRow(3000.5, "");
        bandRow(3001, "");
    }
    void messagerie01() { checkBand(*f, "Tra0000000001"); }

    void messagerie02_data()
    {
        addBandColumns();
        bandRow(0, "");
        bandRow(9, "PA", "1", "PP 9 kg tarif 10,25 ");
        bandRow(10, "PB");
        bandRow(49, "PE");
        bandRow(50, "PF");
        bandRow(59, "PF");
        bandRow(60, "PG");
        bandRow(69, "PG");
        bandRow(70, "PH");
        bandRow(79, "PH");
        bandRow(80, "PI");
        bandRow(89, "PI");
        bandRow(90, "PJ");
        bandRow(100, "PJ", "1", "PP 100 kg tarif 100,25 ");
        bandRow(101, "PJ", "1.1", "PP 1,1 tarif 100,25 ");
        bandRow(500, "PJ", "5", "PP 5 tarif 100,25 ");
        // In this grid PJ still holds 500 kg, and PK starts at 501 kg with 5.1.
        bandRow(501, "PK", "5.1", "PP 5,1 tarif 110,25 ");
        bandRow(3000, "PK", "30", "PP 30 tarif 110,25 ");
        bandRow(3001, "");
    }
    void messagerie02() { checkBand(*f, "Tra0000000002"); }

    void messagerie03_data()
    {
        addBandColumns();
        bandRow(0, "");
        // PA reaches 10 kg here, and PB starts at 11 kg.
        bandRow(10, "PA", "1", "PP 10 kg tarif 10,25 ");
        bandRow(11, "PB");
        bandRow(90, "PI");
        bandRow(91, "PJ");
        bandRow(100, "PJ");
        bandRow(101, "PJ", "1.1", "PP 1,1 tarif 100,25 ");
        bandRow(499, "PJ", "5");
        bandRow(500, "PK", "5");
        // Between 500 and 999 kg the third value rounds up to whole hundreds, so 999 kg gives 10.
        // At 1000 kg band PL starts, and its details show kilograms again.
        bandRow(999, "PK", "10", "PP 10 tarif 110,25 ");
        bandRow(1000, "PL", "10", "PP 1000 kg tarif 120,25 ");
        bandRow(1999, "PL", "20");
        bandRow(2000, "PM", "20");
        bandRow(2999, "PM", "30");
        bandRow(3000, "PN", "30");
        bandRow(4999, "PN", "50");
        bandRow(5000, "PO", "50");
        bandRow(6999, "PO", "70");
        bandRow(7000, "PP", "70");
        // This grid runs to 10000 kg, so 10001 kg is the first weight with no band.
        bandRow(10000, "PP", "100", "PP 10000 kg tarif 160,25 ");
        bandRow(10001, "");
    }
    void messagerie03() { checkBand(*f, "Tra0000000003"); }

    void messagerie04_data()
    {
        addBandColumns();
        bandRow(0, "");
        bandRow(9, "PA");
        bandRow(89, "PI");
        // PA to PI cover up to 89 kg. PJ starts at 90 kg, and its details are still in kilograms.
        bandRow(90, "PJ", "1", "PP 90 kg tarif 100,25 ");
        bandRow(100, "PJ");
        bandRow(101, "PJ", "1.1");
        bandRow(299, "PJ", "3");
        // From 300 kg each band starts at a whole hundred of kilograms, and the third value is
        // that count: 300 kg gives 3.
        bandRow(300, "PK", "3", "PP 3 tarif 110,25 ");
        bandRow(499, "PK", "5");
        bandRow(500, "PL", "5");
        bandRow(699, "PL", "7");
        bandRow(700, "PM", "7");
        bandRow(999, "PM", "10");
        bandRow(1000, "PN", "10", "PP 10 tarif 140,25 ");
        bandRow(3000, "PN", "30");
        bandRow(3001, "");
    }
    void messagerie04() { checkBand(*f, "Tra0000000004"); }
};
CADRELLE_TEST(TestMessagerie)

// The express and small-parcel grids, selected on grams.
class TestExpress : public QObject
{
    Q_OBJECT
    std::unique_ptr<PricingFixture> f;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<PricingFixture>();
        // Carrier ids 20 to 24 get codes Tra0000000010 to Tra0000000014, one per model in this
        // order.
        const char *models[] = {"UPSDocs", "UPS", "UPSMonoColis", "UPSMultiColis", "petitsColis"};
        for (int i = 0; i < 5; ++i) {
            const QString code = QString("Tra00000000%1").arg(10 + i);
            f->addCarrier(20 + i, code, models[i]);
            f->addTarif(code, "75");
        }
    }
    void cleanupTestCase() { f.reset(); }

    void upsDocs_data()
    {
        addBandColumns();
        bandRow(0, "");
        // 0.001 kg already falls in PB. After that the bands step every half kilogram, and each
        // next band starts one gram above the previous limit.
        bandRow(0.001, "PB", "1", "UPS Documents/ tarif 20,25 ");
        bandRow(0.5, "PB");
        bandRow(0.501, "PC");
        bandRow(1, "PC");
        bandRow(1.001, "PD");
        bandRow(1.5, "PD");
        bandRow(1.501, "PE");
        bandRow(2, "PE");
        bandRow(2.001, "PF");
        bandRow(2.5, "PF", "1", "UPS Documents/ tarif 60,25 ");
        bandRow(2.501, "");
    }
    void upsDocs() { checkBand(*f, "Tra0000000010"); }

    void ups_data()
    {
        addBandColumns();
        bandRow(0, "");
        bandRow(0.5, "PA", "1", " UPS/ tarif 10,25 ");
        bandRow(0.501, "PB");
        bandRow(10, "PT");
        bandRow(10.001, "PU");
        bandRow(11, "PU");
        bandRow(11.001, "PV");
        // Band codes continue past PZ with PAA, PAB and so on. Each limit is checked together with
        // the weight one gram above it.
        bandRow(20, "PAD");
        bandRow(20.001, "PAE");
        bandRow(22, "PAE");
        bandRow(22.001, "PAF");
        bandRow(30, "PAI");
        bandRow(30.001, "PAJ");
        bandRow(35, "PAJ");
        bandRow(35.001, "PAK");
        bandRow(70, "PAQ", "1", " UPS/ tarif 430,25 ");
        // Above 70 kg the weight rounds up to whole kilograms, so 70.2 kg gives 71, priced from
        // band PAR up to 3000 kg.
        bandRow(70.2, "PAR", "71", "75PP 71 tarif 440,25 ");
        bandRow(3000, "PAR", "3000");
        bandRow(3000.001, "");
    }
    void ups() { checkBand(*f, "Tra0000000011"); }

    void upsMonoColis_data()
    {
        addBandColumns();
        bandRow(0, "");
        bandRow(1, "PA", "1", "UPS Monocolis/ tarif 10,25 ");
        bandRow(1.001, "PB");
        bandRow(10, "PJ");
        bandRow(10.001, "PK");
        bandRow(12, "PK");
        bandRow(12.001, "PL");
        bandRow(30, "PT");
        bandRow(30.001, "PU");
        bandRow(40, "PU");
        bandRow(40.001, "PV");
        bandRow(70, "PX");
        // This grid stops at 70 kg, so 70.001 and 75 kg have no band.
        bandRow(70.001, "");
        bandRow(75, "");
    }
    void upsMonoColis() { checkBand(*f, "Tra0000000012"); }

    void upsMultiColis_data()
    {
        addBandColumns();
        // Each row passes a fifth value of 2, and the 60.5 kg row passes 20. These counts fall
        // inside the 2 to 20 range that UPSMultiColis prices, as the dispatch rows in
        // tst_moteur.cpp show.
        bandRow(0, "", "1", {}, 2);
        bandRow(5, "PA", "1", "UPS Multicolis/ tarif 10,25 ", 2);
        bandRow(5.001, "PB", "1", {}, 2);
        bandRow(20, "PD", "1", {}, 2);
        bandRow(20.001, "PE", "1", {}, 2);
        bandRow(60.5, "PI", "1", {}, 20);
        bandRow(100, "PL", "1", {}, 2);
        bandRow(100.001, "PM", "1", {}, 2);
        bandRow(200, "PQ", "1", {}, 2);
        // Above 200 kg the weight rounds up to whole kilograms: 200.001 kg gives 201 in band PR.
        bandRow(200.001, "PR", "201", "75PP 201 tarif 180,25 ", 2);
        bandRow(3000, "PR", "3000", {}, 2);
        bandRow(3000.001, "", "1", {}, 2);
    }
    void upsMultiColis() { checkBand(*f, "Tra0000000013"); }

    void petitsColis_data()
    {
        addBandColumns();
        bandRow(0, "");
        bandRow(1, "PA", "1", " Express Plus/ tarif 10,25 ");
        bandRow(1.001, "PB");
        // PAD covers from 29.001 kg up to this grid's 30 kg limit.
        bandRow(29.001, "PAD");
        bandRow(30, "PAD");
        bandRow(30.001, "");
    }
    void petitsColis() { checkBand(*f, "Tra0000000014"); }

    // Above the last band, the per-kilogram price never goes below the grid's minimum.
    void perKiloMinimum_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<double>("poids");
        QTest::addColumn<int>("colis");
        QTest::addColumn<QString>("prix");
        // PAR is set to 1, so 70.2 kg rounds up to 71, and 71 x 1 = 71 is raised to the PAS value
        // 100. At 150 kg the product, 150, is kept.
        QTest::newRow("UPS 70,2 kg: 71 x 1 below the minimum 100") << "Tra0000000011" << 70.2 << 1 << "100";
        QTest::newRow("UPS 150 kg: 150 x 1 above the minimum") << "Tra0000000011" << 150.0 << 1 << "150";
        // The multi-parcel grid works the same way with PR and PS: 200.5 kg gives 201, which is
        // below 500, so the price is 500. Three parcels stay inside the accepted count.
        QTest::newRow("multi 200,5 kg: 201 x 1 below 500") << "Tra0000000013" << 200.5 << 3 << "500";
    }
    void perKiloMinimum()
    {
        QFETCH(QString, carrier);
        QFETCH(double, poids);
        QFETCH(int, colis);
        QFETCH(QString, prix);
        // This is a fresh fixture, not the shared one, so only the band values set below apply.
        // Carrier ids 21 and 23 match the ids initTestCase gives these codes.
        PricingFixture g;
        g.addCarrier(21, "Tra0000000011", "UPS");
        g.addCarrier(23, "Tra0000000013", "UPSMultiColis");
        g.addTarif("Tra0000000011", "75", "toutes", {{"PAR", "1"}, {"PAS", "100"}});
        g.addTarif("Tra0000000013", "75", "toutes", {{"PR", "1"}, {"PS", "500"}});
        PricingFixture::Request r;
        r.carrier = carrier;
        r.poids = poids;
        r.colis = colis;
        QCOMPARE(g.price(r).prix, money(prix));
    }
};
CADRELLE_TEST(TestExpress)

#include "tst_messagerie.moc"
