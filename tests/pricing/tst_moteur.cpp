/*
 * Exercises the pricing engine through PricingFixture. It covers which calculation a tariff model
 * name selects, which grid row applies to a request, the common surcharges with their details
 * text, and what happens when database statements fail. Each test builds its own fixture,
 * registers carriers, tariff rows and zones, then fills a Request and compares the Outcome that
 * price() returns. Some tests also inspect f.result, where each request posts a row, or read
 * f.engine directly. The failure tests change the schema through f.base between requests, to force
 * errors in the middle of pricing.
 */
#include "MessageRecorder.h"
#include "PricingFixture.h"
#include "TestRegistry.h"
#include "platform/fb/Error.h"

#include <QTest>

using platform::Currency;

// Which calculation a tariff model name runs, and the rows that have no price.
class TestDispatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dispatch_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<int>("colis");
        QTest::addColumn<double>("poids");
        QTest::addColumn<QString>("prix");
        // With 10 pallets, Methode Palettes refuses 10000 kg and 12000 kg but prices 9999 kg,
        // while Palettes prices 12000 kg. The weight limit therefore belongs to Methode Palettes
        // alone.
        QTest::newRow("Methode Palettes, 10 pallets, 12000 kg") << "Methode Palettes" << 10 << 12000.0 << "";
        QTest::newRow("Methode Palettes, 10 pallets, 9999 kg") << "Methode Palettes" << 10 << 9999.0 << "100,25";
        QTest::newRow("Methode Palettes, 10 pallets, 10000 kg") << "Methode Palettes" << 10 << 10000.0 << "";
        QTest::newRow("Palettes, 10 pallets, 12000 kg") << "Palettes" << 10 << 12000.0 << "100,25";
        // UPSMonoColis prices only a single parcel, and UPSMultiColis prices 2 to 20 parcels. Rows
        // test each side of both limits.
        QTest::newRow("UPSMonoColis, one parcel") << "UPSMonoColis" << 1 << 1.0 << "10,25";
        QTest::newRow("UPSMonoColis, two parcels") << "UPSMonoColis" << 2 << 1.0 << "";
        QTest::newRow("UPSMultiColis, one parcel") << "UPSMultiColis" << 1 << 1.0 << "";
        QTest::newRow("UPSMultiColis, two parcels") << "UPSMultiColis" << 2 << 1.0 << "10,25";
        QTest::newRow("UPSMultiColis, 20 parcels") << "UPSMultiColis" << 20 << 1.0 << "10,25";
        QTest::newRow("UPSMultiColis, 21 parcels") << "UPSMultiColis" << 21 << 1.0 << "";
        // Model names match exactly: a change of case, a trailing blank or an unregistered number
        // each leave the request unpriced.
        QTest::newRow("name in other case") << "messagerie 01" << 1 << 1.0 << "";
        QTest::newRow("name with a trailing blank") << "Messagerie 01 " << 1 << 1.0 << "";
        QTest::newRow("unknown name") << "Messagerie 05" << 1 << 1.0 << "";
        QTest::newRow("exact name") << "Messagerie 01" << 1 << 1.0 << "10,25";
    }
    void dispatch()
    {
        QFETCH(QString, modele);
        QFETCH(int, colis);
        QFETCH(double, poids);
        QFETCH(QString, prix);
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", modele);
        f.addTarif("Tra0000000001", "75");
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.colis = colis;
        r.poids = poids;
        const PricingFixture::Outcome o = f.price(r);
        // The price is compared only when one is expected. Site and carrier name are checked on
        // every row, priced or not.
        QCOMPARE(o.priced, !prix.isEmpty());
        if (o.priced)
            QCOMPARE(o.prix, money(prix));
        QCOMPARE(o.site, QString("Dépôt Lyon"));
        QCOMPARE(o.transporteur, QString("Transporteur 01"));
    }

    // Every request posts exactly one row, priced or not; callers hide the rows without a price.
    void everyRequestPostsOneRow()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Messagerie 01");
        f.addCarrier(11, "Tra0000000002", QString()); // no TRANSPORTEURS0 row
        f.addTarif("Tra0000000001", "75");
        f.addTarif("Tra0000000002", "75");
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        QVERIFY(f.price(r).priced);
        r.carrier = "Tra0000000002";
        // An unpriced request still carries the carrier's name.
        const PricingFixture::Outcome without = f.price(r);
        QVERIFY(!without.priced);
        QCOMPARE(without.transporteur, QString("Transporteur 02"));
        r.carrier = "Tra0000000099"; // no such carrier
        QVERIFY(!f.price(r).priced);
        // After three requests, including the unknown carrier, the set is in Browse with three
        // rows. The PrixTHT>0 filter then keeps only the single priced one.
        QCOMPARE(f.result.state(), platform::RecordSet::State::Browse);
        QCOMPARE(f.result.recordCount(), 3);
        f.result.setFilter("PrixTHT>0");
        f.result.setFiltered(true);
        QCOMPARE(f.result.recordCount(), 1);
    }
};
CADRELLE_TEST(TestDispatch)

// Which grid row applies to a request.
class TestGridLookup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lookup_data()
    {
        QTest::addColumn<QString>("rowDep");
        QTest::addColumn<QString>("rowVille");
        QTest::addColumn<QString>("rowCodePostal");
        QTest::addColumn<QString>("lCodePostal");
        QTest::addColumn<QString>("lVille");
        QTest::addColumn<QString>("rCodePostal");
        QTest::addColumn<QString>("rPays");
        QTest::addColumn<bool>("applies");
        // The row's department starts with the two first digits of the delivery postal code.
        QTest::newRow("department 7 does not cover 75011") << "7" << "toutes" << "69100" << "75011" << "Paris"
                                                           << "69100" << "France" << false;
        // For 75011 the key is 75. So "751" applies because it starts with 75, while "7" does not
        // start with 75 and fails.
        QTest::newRow("department 75 covers 75011") << "75" << "toutes" << "69100" << "75011" << "Paris" << "69100"
                                                    << "France" << true;
        QTest::newRow("department 751 starts with 75") << "751" << "toutes" << "69100" << "75011" << "Paris"
                                                       << "69100" << "France" << true;
        QTest::newRow("department 69 does not cover 75011") << "69" << "toutes" << "69100" << "75011" << "Paris"
                                                            << "69100" << "France" << false;
        // The pickup side works the other way round: the row's postal code must start with the
        // request's pickup code. So pickup 69 matches row 69100, but pickup 69100 does not match
        // row 69.
        QTest::newRow("pickup 69 matches row 69100") << "75" << "toutes" << "69100" << "75011" << "Paris" << "69"
                                                     << "France" << true;
        QTest::newRow("pickup 69100 does not match row 69") << "75" << "toutes" << "69" << "75011" << "Paris"
                                                            << "69100" << "France" << false;
        // Country, city and the toutes keyword are all compared regardless of case.
        QTest::newRow("pickup country in capitals") << "75" << "toutes" << "69100" << "75011" << "Paris" << "69100"
                                                    << "FRANCE" << true;
        QTest::newRow("city row, same city in capitals") << "75" << "Paris" << "69100" << "75011" << "PARIS"
                                                         << "69100" << "France" << true;
        // A row that names a city instead of toutes applies only to that delivery city.
        QTest::newRow("city row, other city") << "75" << "Paris" << "69100" << "75011" << "Vincennes" << "69100"
                                              << "France" << false;
        QTest::newRow("TOUTES in capitals") << "75" << "TOUTES" << "69100" << "75011" << "Paris" << "69100"
                                            << "France" << true;
    }
    void lookup()
    {
        QFETCH(QString, rowDep);
        QFETCH(QString, rowVille);
        QFETCH(QString, rowCodePostal);
        QFETCH(QString, lCodePostal);
        QFETCH(QString, lVille);
        QFETCH(QString, rCodePostal);
        QFETCH(QString, rPays);
        QFETCH(bool, applies);
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Messagerie 01");
        // This row sets no band values and gives the 10,25 expected below. Carrier 2's row sets PA
        // to 1, so matching that row would give a different price.
        f.addTarif("Tra0000000001", rowDep, rowVille, {}, rowCodePostal);
        f.addCarrier(11, "Tra0000000002", "Messagerie 01"); // another carrier's row never applies
        f.addTarif("Tra0000000002", "75", "toutes", {{"PA", "1"}});
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.lCodePostal = lCodePostal;
        r.lVille = lVille;
        r.rCodePostal = rCodePostal;
        r.rPays = rPays;
        const PricingFixture::Outcome o = f.price(r);
        QCOMPARE(o.priced, applies);
        if (applies)
            QCOMPARE(o.prix, money("10,25"));
    }

    // "Messagerie 04" prices a mountain destination from its zone's row, any other from the "toutes" row.
    void mountainZones_data()
    {
        QTest::addColumn<QString>("cp");
        QTest::addColumn<QString>("ville");
        QTest::addColumn<QString>("prix");
        QTest::newRow("listed in neither table") << "73000" << "Chambéry" << "1";
        // Chamonix is listed in both tables and gets the high-mountain price 3.
        // Bourg-Saint-Maurice shares 73700 with Séez but is not listed, so zones match on postal
        // code and city together. Peisey-Nancroix is listed only under another carrier code.
        QTest::newRow("mountain") << "73700" << "Séez" << "2";
        QTest::newRow("high mountain") << "73150" << "Val-d'Isère" << "3";
        QTest::newRow("in both tables") << "74400" << "Chamonix-Mont-Blanc" << "3";
        QTest::newRow("same postal code, other city") << "73700" << "Bourg-Saint-Maurice" << "1";
        QTest::newRow("listed for another carrier") << "73210" << "Peisey-Nancroix" << "1";
    }
    void mountainZones()
    {
        QFETCH(QString, cp);
        QFETCH(QString, ville);
        QFETCH(QString, prix);
        PricingFixture f;
        const QString code = "Tra0000000008";
        f.addCarrier(10, code, "Messagerie 04");
        // Departments 73 and 74 each get three rows: PA at 1 from addSparseTarif, 2 for Montagne
        // and 3 for Haute montagne. The expected price shows which row was used.
        for (const QString dep : {"73", "74"}) {
            f.addSparseTarif(code, dep, {{"PA", "1"}});
            f.addTarif(code, dep, "Montagne", {{"PA", "2"}});
            f.addTarif(code, dep, "Haute montagne", {{"PA", "3"}});
        }
        f.addTarif(code, "73", ville, {{"PA", "9"}}); // a city row is not a zone: never used by this model
        // Each zone entry names a carrier code, a postal code and a city.
        f.addZone("TRANSPORTEUR_MONTAGNE", code, "73700", "Séez");
        f.addZone("TRANSPORTEUR_MONTAGNE", code, "74400", "Chamonix-Mont-Blanc");
        f.addZone("TRANSPORTEUR_HAUTE_MONTAGNE", code, "73150", "Val-d'Isère");
        f.addZone("TRANSPORTEUR_HAUTE_MONTAGNE", code, "74400", "Chamonix-Mont-Blanc");
        f.addZone("TRANSPORTEUR_HAUTE_MONTAGNE", "Tra0000000099", "73210", "Peisey-Nancroix");
        PricingFixture::Request r;
        r.carrier = code;
        r.lCodePostal = cp;
        r.lVille = ville;
        const PricingFixture::Outcome o = f.price(r);
        QVERIFY(o.priced);
        QCOMPARE(o.prix, money(prix));
        QCOMPARE(f.engine.L_Ville, ville); // the request keeps its city
    }
};
CADRELLE_TEST(TestGridLookup)

// The common surcharges, in their order, with their details texts.
class TestCalculCommun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void calculCommun_data()
    {
        QTest::addColumn<QVariantMap>("charges");
        QTest::addColumn<QString>("region"); // the region row's key: "id" (company id), "code", or none
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("details");
        const QString pal = "Dep 75-1 Pal tarif 100,00 ";
        QTest::newRow("no charge") << QVariantMap() << "" << "0" << "100" << "100" << pal;
        // T_AUGMENTATION is a percentage and T_TIMBRE an amount: 100 + 10% = 110, then + 5 = 115.
        QTest::newRow("increase before stamp")
            << QVariantMap{{"T_AUGMENTATION", "10"}, {"T_TIMBRE", "5"}} << "" << "0" << "100" << "115"
            << pal + " Augmentation : 10,00  Timbre : 5,00 ";
        // T_MAJO_CARBURANT applies last, to 115: 10% gives 11,50, for a total of 126,50.
        QTest::newRow("fuel on the price after increase and stamp")
            << QVariantMap{{"T_AUGMENTATION", "10"}, {"T_TIMBRE", "5"}, {"T_MAJO_CARBURANT", "10"}} << "" << "0"
            << "100" << "126,5" << pal + " Augmentation : 10,00  Timbre : 5,00 Majo conj : 11,50  ";
        // T_REGION_PARISIENNE adds 10% of 100, i.e. 10, before the stamp: 110 + 5 = 115, then fuel
        // adds 11,50.
        QTest::newRow("regional surcharge and stamp")
            << QVariantMap{{"T_REGION_PARISIENNE", "10"}, {"T_TIMBRE", "5"}, {"T_MAJO_CARBURANT", "10"}} << "id"
            << "0" << "100" << "126,5" << pal + " TRP : 10,00  Timbre : 5,00 Majo conj : 11,50  ";
        // A negative regional percentage lowers the price: 100 - 10 = 90.
        QTest::newRow("negative regional surcharge")
            << QVariantMap{{"T_REGION_PARISIENNE", "-10"}} << "id" << "0" << "100" << "90" << pal + " TRP : -10,00 ";
        // The region list applies only when it is keyed by the carrier's id, 10, and not when
        // keyed by its code.
        QTest::newRow("region list kept by company code does not apply")
            << QVariantMap{{"T_REGION_PARISIENNE", "10"}} << "code" << "0" << "100" << "100" << pal;
        // The variable part is 1000 collected / fraction 100 = 10 units x 2 = 20. The fixed part
        // is 5, for a total of 125.
        QTest::newRow("cash on delivery above the fraction")
            << QVariantMap{{"T_C_REMBOURSEMENT_FRACTION", "100"}, {"T_C_REMBOURSEMENT_VARIABLE", "2"},
                           {"T_C_REMBOURSEMENT_FIXE", "5"}}
            << "" << "1000" << "100" << "125" << pal + "TCRV : 20,00  TCR : 5,00  ";
        // At exactly the fraction, 100 collected, there is no variable part, only the fixed 5.
        QTest::newRow("cash on delivery not above the fraction")
            << QVariantMap{{"T_C_REMBOURSEMENT_FRACTION", "100"}, {"T_C_REMBOURSEMENT_VARIABLE", "2"},
                           {"T_C_REMBOURSEMENT_FIXE", "5"}}
            << "" << "100" << "100" << "105" << pal + "TCR : 5,00  ";
        QTest::newRow("null fraction") << QVariantMap{{"T_C_REMBOURSEMENT_FIXE", "5"}} << "" << "500" << "100"
                                       << "600" << pal + "TCRV : 500,00  TCR : 0,00  ";
        // A fraction of 0 also drops the variable part.
        QTest::newRow("zero fraction: fixed part only")
            << QVariantMap{{"T_C_REMBOURSEMENT_FRACTION", "0"}, {"T_C_REMBOURSEMENT_VARIABLE", "2"},
                           {"T_C_REMBOURSEMENT_FIXE", "5"}}
            << "" << "500" << "100" << "105" << pal + "TCR : 5,00  ";
        // With nothing to collect, no cash-on-delivery charge appears, not even the fixed part.
        QTest::newRow("no cash to collect") << QVariantMap{{"T_C_REMBOURSEMENT_FIXE", "5"}} << "" << "0" << "100"
                                            << "100" << pal;
        // Cash on delivery applies before the increase: 100 + 20 = 120, then 10% of 120 = 12, for
        // 132. With no fixed amount set, TCR shows 0,00.
        QTest::newRow("cash on delivery then increase")
            << QVariantMap{{"T_C_REMBOURSEMENT_FRACTION", "100"}, {"T_C_REMBOURSEMENT_VARIABLE", "2"},
                           {"T_AUGMENTATION", "10"}}
            << "" << "1000" << "100" << "132" << pal + "TCRV : 20,00  TCR : 0,00   Augmentation : 12,00 ";
        // 100,0003 x 1.5 = 150,00045, which rounds half-even at four decimals to 150,0004. The
        // details still show two decimals.
        QTest::newRow("products rounded half-even to four decimals")
            << QVariantMap{{"T_AUGMENTATION", "50"}} << "" << "0" << "100,0003" << "150,0004"
            << "Dep 75-1 Pal tarif 100,00  Augmentation : 50,00 ";
    }
    void calculCommun()
    {
        QFETCH(QVariantMap, charges);
        QFETCH(QString, region);
        QFETCH(QString, cod);
        QFETCH(QString, base);
        QFETCH(QString, prix);
        QFETCH(QString, details);
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Palettes", charges);
        f.addTarif("Tra0000000001", "75", "toutes", {{"PA", base}});
        // The region column decides how the department 75 region row is keyed: by company id 10,
        // by the carrier code, or not at all.
        if (region == "id")
            f.addRegion("10", "75");
        else if (region == "code")
            f.addRegion("Tra0000000001", "75");
        f.addRegion("10", "92"); // another department of the list
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.cod = cod;
        const PricingFixture::Outcome o = f.price(r);
        QVERIFY(o.priced);
        QCOMPARE(o.prix, money(prix));
        QCOMPARE(o.details, details);
    }
};
CADRELLE_TEST(TestCalculCommun)

// Database failures during a request.
class TestEngineFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failingRequestLeavesNoRowBehind()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Messagerie 01");
        f.addTarif("Tra0000000001", "75");
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        QVERIFY(f.price(r).priced);
        f.engine.SetUIBDatabase(nullptr); // drop the prepared statements
        f.base.exec("DROP INDEX TRANSPORTEUR0_REGION_ENTREPRISE");
        f.base.exec("ALTER TABLE TRANSPORTEUR0_REGION DROP DEP"); // the region lookup now fails
        // Reattaching makes the engine prepare its statements against the changed table, so the
        // next request fails in the region lookup.
        f.engine.SetUIBDatabase(&f.base.db());
        // The database error reaches the caller as fb::Error.
        QVERIFY_THROWS_EXCEPTION(fb::Error, f.price(r));
        // The failed request's row is gone. The set is back in Browse, holding only the first
        // request's row at 10,25.
        QCOMPARE(f.result.state(), platform::RecordSet::State::Browse);
        QCOMPARE(f.result.recordCount(), 1);
        f.result.first();
        QCOMPARE(f.result.field("PrixTHT").asCurrency(), money("10,25"));
    }

    void failingMountainLookupIsShownAndPricingGoesOn()
    {
        PricingFixture f;
        const QString code = "Tra0000000008";
        f.addCarrier(10, code, "Messagerie 04");
        f.addSparseTarif(code, "73", {{"PA", "1"}});
        f.addTarif(code, "73", "Haute montagne", {{"PA", "3"}});
        f.addZone("TRANSPORTEUR_HAUTE_MONTAGNE", code, "73150", "Val-d'Isère");
        // Dropping the mountain table makes that lookup fail, while the high-mountain table still
        // lists Val-d'Isère.
        f.base.exec("DROP TABLE TRANSPORTEUR_MONTAGNE");
        MessageRecorder messages;
        PricingFixture::Request r;
        r.carrier = code;
        r.lCodePostal = "73150";
        r.lVille = "Val-d'Isère";
        const PricingFixture::Outcome o = f.price(r);
        // The failure yields exactly one message, and pricing still completes.
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith("DmCalculTrans, FiltreCalcul "));
        // The price, 1, comes from the plain department row, so the high-mountain entry is not
        // used once the mountain lookup has failed.
        QVERIFY(o.priced);
        QCOMPARE(o.prix, money("1")); // the zone found so far: none
    }
};
CADRELLE_TEST(TestEngineFailures)

#include "tst_moteur.moc"
