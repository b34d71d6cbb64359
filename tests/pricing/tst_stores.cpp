/*
 * Exercises three dataset stores against a fixture database: carriers (TRANSPORTEURS0), their
 * region lists (TRANSPORTEUR0_REGION) and their tariff grids (TRANSPORT_TARIFS). Each test binds a
 * store with SetUIBDatabase, appends or selects rows, posts or removes, then checks the tables
 * with count and scalar queries. For region and grid rows it also checks that the pricing engine
 * reads back what the store wrote. One test pins the exact SELECT and UPDATE OR INSERT …
 * MATCHING(ID) statements the stores build. A second class checks ListeModelesTarifs: its built-in
 * list, and the list read from a ModelesTarifs.txt file.
 */
#include "MessageRecorder.h"
#include "PricingFixture.h"
#include "TestRegistry.h"
#include "pricing/ModelesTarifs.h"
#include "pricing/TcdsTransporteurs.h"
#include "pricing/TcdsTransporteursRegions.h"
#include "pricing/TcdsTransporteursTarifs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The carrier, region and grid stores against the database.
class TestTransporteurStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A second post after edit() must update the same row rather than insert another, because the
    // statement matches on ID.
    void carrierRowSavedTwiceKeepsItsIdentifier()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", QString());
        TcdsTransporteurs store;
        store.SetUIBDatabase(&f.base.db());
        // openEmpty opens the store with no rows, so append() creates the only record.
        store.openEmpty();
        store.append();
        store.field("ID_ENTREPRISES").setAsInteger(10);
        store.field("T_MODELE").setAsString("Regional");
        store.field("T_TIMBRE").setAsFloat(5.5);
        QVERIFY(store.post());
        // The ID is read after the first post, which must have given the row a positive
        // identifier; the update below is then located by it.
        const int id = store.field("ID").asInteger();
        QVERIFY(id > 0);
        store.edit();
        store.field("T_TIMBRE").setAsFloat(6.25);
        QVERIFY(store.post());
        // Exactly one row, holding the second stamp value 6.25, shows the edit replaced the first
        // insert.
        QCOMPARE(f.base.count("TRANSPORTEURS0"), 1);
        QCOMPARE(f.base.scalar("select T_TIMBRE from TRANSPORTEURS0 where ID = " + QString::number(id)).toDouble(),
                 6.25);

        // A separate store selects by company identifier, so it sees the row through the database
        // rather than through the first store's buffer.
        TcdsTransporteurs other;
        other.SetUIBDatabase(&f.base.db());
        other.selectTransporteurByIdEntreprises(10);
        QCOMPARE(other.recordCount(), 1);
        QCOMPARE(other.field("T_MODELE").asString(), QString("Regional"));
        QString code;
        // ID_Courant writes the carrier's code into its argument; here it is the code the fixture
        // gave company 10.
        other.ID_Courant(code);
        QCOMPARE(code, QString("Tra0000000001"));
        // No carrier row exists for company 11, so the selection is empty.
        other.selectTransporteurByIdEntreprises(11);
        QVERIFY(other.isEmpty());
    }

    // Carrier 10 also has a region row. Removing its carrier row must leave carrier 11's row, that
    // region row, and the company rows untouched.
    void deletingACarrierRowRemovesOnlyThatRow()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Regional");
        f.addCarrier(11, "Tra0000000002", "UPS");
        f.addRegion("10", "75");
        TcdsTransporteurs store;
        store.SetUIBDatabase(&f.base.db());
        store.selectTransporteurByIdEntreprises(10);
        QVERIFY(store.remove());
        QCOMPARE(f.base.count("TRANSPORTEURS0"), 1);
        QCOMPARE(f.base.scalar("select T_MODELE from TRANSPORTEURS0").toString(), QString("UPS"));
        // The region row of the deleted carrier is still there: removing a carrier row does not
        // cascade to its region list.
        QCOMPARE(f.base.count("TRANSPORTEUR0_REGION"), 1);
        QCOMPARE(f.base.count("ENTREPRISES"), 3);
    }

    // The windows write the region list with the numeric company identifier; the engine reads it the same way.
    void regionListWrittenByTheStoreAppliesInPricing()
    {
        // The carrier has a T_REGION_PARISIENNE value of 12, and its grid row for department 75
        // has PA 100.
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Palettes", {{"T_REGION_PARISIENNE", "12"}});
        f.addTarif("Tra0000000001", "75", "toutes", {{"PA", "100"}});
        TcdsTransporteursRegions regions;
        regions.SetUIBDatabase(&f.base.db());
        // Selecting first opens the store on the carrier's (empty) region list, so append() adds
        // to it.
        regions.SelectTransportRegionaleByIdEntreprise(10);
        QVERIFY(regions.isEmpty());
        regions.append();
        // The company identifier is written as the text "10"; the engine must still match it to
        // company 10.
        regions.field("ID_ENTREPRISES").setAsString("10");
        regions.field("DEP").setAsString("75");
        regions.field("DEPARTEMENT").setAsString("Paris");
        QVERIFY(regions.post());
        regions.SelectTransportRegionaleByIdEntreprise(10);
        QCOMPARE(regions.recordCount(), 1);
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        // With the region row for 75 in place, the price is PA 100 plus the region value 12, which
        // gives 112.
        QCOMPARE(f.price(r).prix, money("112"));
    }

    void gridRowWithoutCityAppliesToEveryCity()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Palettes");
        TcdsTransporteursTarifs grid;
        grid.SetUIBDatabase(&f.base.db());
        // Filtering first opens the store empty on that carrier, departure and country, so
        // append() works on it.
        grid.FiltreTarifsBy("Tra0000000001", "69100", "France");
        QVERIFY(grid.isEmpty());
        grid.append();
        grid.field("ID_TRANSPORTEUR").setAsString("Tra0000000001");
        grid.field("R_CODE_POSTAL").setAsString("69100");
        grid.field("R_PAYS").setAsString("France");
        // L_VILLE is left unset; the store writes "toutes" on post, as the check below shows.
        grid.field("L_DEPARTEMENT").setAsString("75");
        grid.field("L_PAYS").setAsString("France");
        grid.field("PA").setAsFloat(42.5);
        QVERIFY(grid.post());
        // The identifier given on the first post is read back here to find the same row after the
        // edit.
        const int id = grid.field("ID").asInteger();
        grid.edit();
        grid.field("PB").setAsFloat(50);
        QVERIFY(grid.post());
        // The edit that adds PB must update the existing row, leaving one row in the table.
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 1);
        QCOMPARE(f.base.scalar("select L_VILLE from TRANSPORT_TARIFS where ID = " + QString::number(id)).toString(),
                 QString("toutes"));
        PricingFixture::Request r;
        r.carrier = "Tra0000000001";
        r.lVille = "Vincennes";
        // A row whose town is "toutes" applies to any town, so Vincennes in 75 gets PA 42.5. The
        // money literal uses a decimal comma.
        QCOMPARE(f.price(r).prix, money("42,5"));
    }

    void filtreTarifsByListsOneCarrierAndSiteByDepartment()
    {
        PricingFixture f;
        f.addCarrier(10, "Tra0000000001", "Palettes");
        f.addCarrier(11, "Tra0000000002", "Palettes");
        // Departments are inserted as 92, 13, 75 so the ordering of the filter can be seen.
        f.addTarif("Tra0000000001", "92");
        f.addTarif("Tra0000000001", "13");
        f.addTarif("Tra0000000001", "75");
        // This row departs from 38130, not 69100, so the filter excludes it.
        f.addTarif("Tra0000000001", "44", "toutes", {}, "38130");
        // This row belongs to another carrier, so the filter excludes it too.
        f.addTarif("Tra0000000002", "01");
        TcdsTransporteursTarifs grid;
        grid.SetUIBDatabase(&f.base.db());
        grid.FiltreTarifsBy("Tra0000000001", "69100", "France");
        QStringList deps;
        for (grid.first(); !grid.eof(); grid.next())
            deps << grid.field("L_DEPARTEMENT").asString();
        // Only the first carrier's rows from 69100 France are listed, sorted by department text
        // whatever the insertion order.
        QCOMPARE(deps, (QStringList{"13", "75", "92"}));
        QCOMPARE(grid.field("PA").asFloat(), 10.25);

        MessageRecorder messages;
        // The country carries an apostrophe; the filter must raise no message and simply match no
        // row.
        grid.FiltreTarifsBy("Tra0000000001", "69100", "Côte d'Ivoire"); // a quote is only a value
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(grid.isEmpty());
    }

    // The filter sorts by department, so the current record is "75"; remove() deletes only that
    // row and leaves "92".
    void deletingAGridRow()
    {
        PricingFixture f;
        f.addTarif("Tra0000000001", "92");
        f.addTarif("Tra0000000001", "75");
        TcdsTransporteursTarifs grid;
        grid.SetUIBDatabase(&f.base.db());
        grid.FiltreTarifsBy("Tra0000000001", "69100", "France");
        QVERIFY(grid.remove());
        QCOMPARE(f.base.count("TRANSPORT_TARIFS"), 1);
        QCOMPARE(f.base.scalar("select L_DEPARTEMENT from TRANSPORT_TARIFS").toString(), QString("92"));
    }

    // The statements the stores make from their tables are the ones the system has always run.
    void storesKeepTheirStatementTexts()
    {
        // The statements are built from the stores' column lists. Parameters are the column names
        // prefixed with ":s", and the update text ends with a space after MATCHING(ID).
        TcdsTransporteurs carriers;
        QCOMPARE(carriers.sqlSelect(), QString("select * from TRANSPORTEURS0"));
        QCOMPARE(carriers.sqlUpdate(),
                 QString("UPDATE OR INSERT INTO TRANSPORTEURS0(ID, ID_ENTREPRISES, EUROPALETTE, EUROPAL_DATE, "
                         "EUROPAL_SOLDE, T_MODELE, T_TIMBRE, T_MAJO_CARBURANT, T_C_REMBOURSEMENT_FIXE, "
                         "T_C_REMBOURSEMENT_VARIABLE, T_C_REMBOURSEMENT_FRACTION, T_ASSURANCE, T_ASSURANCE_FRACTION, "
                         "T_PORT_DU, T_DOMICILE, T_REGION_PARISIENNE, T_AUGMENTATION) VALUES (:sID, "
                         ":sID_ENTREPRISES, :sEUROPALETTE, :sEUROPAL_DATE, :sEUROPAL_SOLDE, :sT_MODELE, :sT_TIMBRE, "
                         ":sT_MAJO_CARBURANT, :sT_C_REMBOURSEMENT_FIXE, :sT_C_REMBOURSEMENT_VARIABLE, "
                         ":sT_C_REMBOURSEMENT_FRACTION, :sT_ASSURANCE, :sT_ASSURANCE_FRACTION, :sT_PORT_DU, "
                         ":sT_DOMICILE, :sT_REGION_PARISIENNE, :sT_AUGMENTATION) MATCHING(ID) "));
        TcdsTransporteursRegions regions;
        QCOMPARE(regions.sqlSelect(), QString("select * from TRANSPORTEUR0_REGION"));
        QCOMPARE(regions.sqlUpdate(), QString("UPDATE OR INSERT INTO TRANSPORTEUR0_REGION(ID, ID_ENTREPRISES, DEP, "
                                              "DEPARTEMENT) VALUES (:sID, :sID_ENTREPRISES, :sDEP, :sDEPARTEMENT) "
                                              "MATCHING(ID) "));
        TcdsTransporteursTarifs grid;
        QCOMPARE(grid.sqlSelect(), QString("select * from TRANSPORT_TARIFS"));
        QCOMPARE(grid.sqlUpdate(),
                 QString("UPDATE OR INSERT INTO TRANSPORT_TARIFS(ID, ID_TRANSPORTEUR, ID_ENTREPRISE, E_DATE, "
                         "R_CODE_POSTAL, R_VILLE, R_PAYS, L_DEPARTEMENT, L_VILLE, L_PAYS, PA, PB, PC, PD, PE, PF, PG, "
                         "PH, PI, PJ, PK, PL, PM, PN, PO, PP, PQ, PR, PS, PT, PU, PV, PW, PX, PY, PZ, PAA, PAB, PAC, "
                         "PAD, PAE, PAF, PAG, PAH, PAI, PAJ, PAK, PAL, PAM, PAN, PAO, PAP, PAQ, PAR, PAS, PAT, PAU, "
                         "PAV, PAW, PAX, PAY, PAZ) VALUES (:sID, :sID_TRANSPORTEUR, :sID_ENTREPRISE, :sE_DATE, "
                         ":sR_CODE_POSTAL, :sR_VILLE, :sR_PAYS, :sL_DEPARTEMENT, :sL_VILLE, :sL_PAYS, :sPA, :sPB, "
                         ":sPC, :sPD, :sPE, :sPF, :sPG, :sPH, :sPI, :sPJ, :sPK, :sPL, :sPM, :sPN, :sPO, :sPP, :sPQ, "
                         ":sPR, :sPS, :sPT, :sPU, :sPV, :sPW, :sPX, :sPY, :sPZ, :sPAA, :sPAB, :sPAC, :sPAD, :sPAE, "
                         ":sPAF, :sPAG, :sPAH, :sPAI, :sPAJ, :sPAK, :sPAL, :sPAM, :sPAN, :sPAO, :sPAP, :sPAQ, :sPAR, "
                         ":sPAS, :sPAT, :sPAU, :sPAV, :sPAW, :sPAX, :sPAY, :sPAZ) MATCHING(ID) "));
    }
};
CADRELLE_TEST(TestTransporteurStores)

// The model names offered by the carrier forms.
class TestModelesTarifs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty directory holds no model file, so the built-in list of 11 names is returned, from
    // "Methode ZEDUdoze" to "petitsColis".
    void defaultListWithoutFile()
    {
        QTemporaryDir dir;
        const QStringList names = pricing::ListeModelesTarifs(dir.path());
        QCOMPARE(names.size(), 11);
        QCOMPARE(names.first(), QString("Methode ZEDUdoze"));
        QCOMPARE(names.last(), QString("petitsColis"));
    }

    void fileReplacesTheList()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("ModelesTarifs.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has CRLF line ends, a blank line and UTF-8 bytes. Lines are split on the line
        // breaks, the blank line is dropped, and the bytes decode to "Régional", replacing the
        // built-in list entirely.
        file.write("Palettes\r\nMessagerie 04\r\n\r\nR\xc3\xa9gional\r\n");
        file.close();
        QCOMPARE(pricing::ListeModelesTarifs(dir.path()), (QStringList{"Palettes", "Messagerie 04", "Régional"}));
    }
};
CADRELLE_TEST(TestModelesTarifs)

#include "tst_stores.moc"
