#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "reference/QueryFill.h"
#include "reference/TCDSCodePostal.h"
#include "db/TCDSCodePostal0.h"
#include "reference/TCDSPays.h"

#include <QTest>

namespace {
void addPostalCode(TestDatabase &tdb, const QString &cp, const QString &ville, const QString &pays = "France")
{
    tdb.exec(QString("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('%1', '%2', '%3')")
                 .arg(cp, QString(ville).replace("'", "''"), pays));
}

int rowsOf(TestDatabase &tdb, const QString &cp, const QString &ville)
{
    return tdb.scalar(QString("select count(*) from CODESPOSTAUX where CODEPOSTAL = '%1' and VILLE = '%2'")
                          .arg(cp, ville))
        .toInt();
}

QStringList column(platform::RecordSet &set, const QString &name)
{
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.field(name).asString();
    return values;
}

void countCountry(TestDatabase &tdb, const QString &country)
{
    DbOperation op(tdb.db(), true);
    CountCountry(op, country);
    op.commit();
}
} // namespace

// The postal-code stores: searches bound, towns added once, foreign codes kept whole.
class TestPostalCodeStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchContainsTheTypedCodeAndAQuoteFindsNothing()
    {
        TestDatabase tdb;
        addPostalCode(tdb, "75001", "Paris");
        addPostalCode(tdb, "07500", "Guilherand-Granges");
        addPostalCode(tdb, "69001", "Lyon");
        TCDSCodePostal0 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 0); // opens empty
        store.SearchDataByCodePostal("750");
        QCOMPARE(column(store, "CODEPOSTAL"), QStringList({"07500", "75001"}));
        MessageRecorder messages;
        store.SearchDataByCodePostalAndPays("75'", "France");
        QCOMPARE(store.recordCount(), 0);
        QVERIFY(messages.texts.isEmpty());
        store.SearchDataByCodePostalAndPays("69", "fran"); // the country is searched without regard to case
        QCOMPARE(column(store, "VILLE"), QStringList({"Lyon"}));
    }

    void addCityAddsATownOnceAndAnotherTownBeside()
    {
        TestDatabase tdb;
        addPostalCode(tdb, "75001", "Paris");
        TCDSCodePostal0 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        store.AddCityByCodePostalAndPays("38130", "France", "Échirolles");
        store.AddCityByCodePostalAndPays("38130", "France", "Échirolles");
        QCOMPARE(rowsOf(tdb, "38130", "Échirolles"), 1);
        store.AddCityByCodePostalAndPays("38130", "France", "Grenoble");
        QCOMPARE(rowsOf(tdb, "38130", "Grenoble"), 1);
        QCOMPARE(tdb.count("CODESPOSTAUX"), 3);
        // "7500" finds 75001 Paris, which is another postal code: Paris is still added for 7500
        store.AddCityByCodePostalAndPays("7500", "France", "Paris");
        QCOMPARE(rowsOf(tdb, "7500", "Paris"), 1);
        // the new rows took identifiers of the generator, distinct
        QCOMPARE(tdb.scalar("select count(distinct ID) from CODESPOSTAUX").toInt(), 4);
    }

    void foreignPostalCodesAndLongTownsStayWhole()
    {
        TestDatabase tdb;
        const QString longTown = "Saint-Remy-en-Bouzemont-Saint-Genest-et-Isson";
        addPostalCode(tdb, "SW1A 1AA", "London", "Royaume-Uni");
        addPostalCode(tdb, "51290", longTown);
        TCDSCodePostal lookup;
        lookup.SetUIBDatabase(&tdb.db());
        lookup.SetSelectCP(TCDSCodePostal::fSelectByCP);
        lookup.CodePostal = "SW1A";
        lookup.open();
        QCOMPARE(column(lookup, "CODEPOSTAL"), QStringList({"SW1A 1AA"}));
        lookup.close();
        lookup.CodePostal.clear(); // nothing to look for: nothing loaded
        lookup.open();
        QCOMPARE(lookup.recordCount(), 0);

        // a row saved again through the maintenance store keeps its whole town name
        TCDSCodePostal0 store;
        store.SetUIBDatabase(&tdb.db());
        store.SearchDataByCodePostal("51290");
        store.edit();
        store.field("REGION").setAsString("Grand Est");
        store.post();
        QCOMPARE(tdb.scalar("select VILLE from CODESPOSTAUX where CODEPOSTAL = '51290'").toString(), longTown);
    }
};
CADRELLE_TEST(TestPostalCodeStores)

// The countries: most used first, and a new country counted from 1.
class TestCountryStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newCountryStartsAtOneAndRisesToFirst()
    {
        TestDatabase tdb;
        countCountry(tdb, "France");
        countCountry(tdb, "France");
        countCountry(tdb, "Italie");
        countCountry(tdb, "Allemagne");
        QCOMPARE(tdb.scalar("select OCCURRENCE from PAYS where PAYS = 'Allemagne'").toInt(), 1);
        QStringList recent;
        QVERIFY(ListRecentCountries(tdb.db(), recent));
        QCOMPARE(recent.first(), QString("France"));
        for (int i = 0; i < 3; ++i)
            countCountry(tdb, "Allemagne");
        recent.clear();
        ListRecentCountries(tdb.db(), recent);
        QCOMPARE(recent.first(), QString("Allemagne"));

        TCDSPays pays;
        pays.SetUIBDatabase(&tdb.db());
        pays.SetSelectpays(TCDSPays::fSelectnbPays);
        pays.SetnbPays(2);
        pays.open();
        QCOMPARE(column(pays, "PAYS"), QStringList({"Allemagne", "France"})); // the most used, not the rarest
    }

    void storeWritesWithAGeneratedIdentifierAndDeletes()
    {
        TestDatabase tdb;
        TCDSPays pays;
        pays.SetUIBDatabase(&tdb.db());
        pays.SetSelectpays(TCDSPays::fSelectByPays);
        pays.Pays = "belgique";
        pays.open();
        QCOMPARE(pays.recordCount(), 0);
        pays.append();
        pays.field("PAYS").setAsString("Belgique");
        pays.field("OCCURRENCE").setAsInteger(1);
        pays.post();
        QVERIFY(pays.field("ID").asInteger() > 0);
        pays.close();
        pays.open();
        QCOMPARE(column(pays, "PAYS"), QStringList({"Belgique"}));
        pays.remove();
        QCOMPARE(tdb.count("PAYS"), 0);
    }
};
CADRELLE_TEST(TestCountryStore)

#include "tst_postal_stores.moc"
