#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DataFunctions.h"
#include "db/DbOperation.h"
#include "reference/QueryFill.h"
#include "db/TCDSCodePostal0.h"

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

// The postal-code store: searches bound, towns added once, foreign codes kept whole.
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

    // A typed text longer than its column (postal codes of 10, countries of 30 characters) finds nothing instead of
    // failing with the engine's "string right truncation".
    void aSearchLongerThanItsColumnFindsNothing()
    {
        TestDatabase tdb;
        addPostalCode(tdb, "75001", "Paris");
        TCDSCodePostal0 store;
        store.SetUIBDatabase(&tdb.db());
        MessageRecorder messages;
        store.SearchDataByCodePostal("75001750017");
        QCOMPARE(store.recordCount(), 0);
        store.SearchDataByCodePostalAndPays("75001", QString(31, 'F'));
        QCOMPARE(store.recordCount(), 0);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        store.SearchDataByCodePostalAndPays("75001", "France");
        QCOMPARE(column(store, "VILLE"), QStringList({"Paris"}));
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
        TCDSCodePostal0 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 0); // opens empty: nothing looked for, nothing loaded
        store.SearchDataByCodePostal("SW1A");
        QCOMPARE(column(store, "CODEPOSTAL"), QStringList({"SW1A 1AA"}));

        // a row saved again keeps its whole town name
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
        QCOMPARE(recent.mid(0, 2), QStringList({"Allemagne", "France"})); // the most used, not the rarest
    }

    // A new country takes its identifier from the generator, distinct from the others.
    void newCountriesTakeGeneratedIdentifiers()
    {
        TestDatabase tdb;
        countCountry(tdb, "Belgique");
        countCountry(tdb, "Suisse");
        QCOMPARE(tdb.scalar("select count(distinct ID) from PAYS where ID > 0").toInt(), 2);
    }
};
CADRELLE_TEST(TestCountryStore)

#include "tst_postal_stores.moc"
