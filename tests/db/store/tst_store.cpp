/*
 * Exercises the store pattern through DriversStore over CHAUFFEURS, and the free data functions,
 * each test on its own TestDatabase. TestStorePattern takes a store through open, append, edit,
 * post and remove, and checks each outcome by querying the table through the TestDatabase rather
 * than through the store. MessageRecorder catches what a refused write shows to the user.
 * TestDataFunctions covers generators, company codes, recent lists, cities and company parameters,
 * as well as table and column creation and the in-memory sort of a record set.
 */
#include "DriversStore.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DataFunctions.h"
#include "db/TStore.h"
#include "platform/fb/Database.h"

#include <QSignalSpy>
#include <QTest>

class TestStorePattern : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no database set, open leaves the store empty; a post still succeeds locally but writes
    // nothing, so the table stays at 0 rows.
    void storeWithoutConnectionStaysEmptyAndNeverWrites()
    {
        TestDatabase tdb;
        DriversStore store;
        store.open();
        QVERIFY(store.isEmpty());
        store.append();
        store.field("NOM").setAsString("Jojo");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("CHAUFFEURS"), 0);
    }

    // Restarting the sequence at 41 makes the next value 42, which the new record must take as its
    // ID. The post that follows edit updates that same row instead of inserting a new one, which
    // leaves one row holding the new name.
    void newRecordTakesGeneratorValueAndSecondPostUpdates()
    {
        TestDatabase tdb;
        tdb.exec("ALTER SEQUENCE GEN_CHAUFFEURS_ID RESTART WITH 41");
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        store.append();
        store.field("NOM").setAsString("Jojo");
        // Seven bytes, one of them zero; the length is given so the array is not cut at the zero
        // byte, and the reload below expects the blob back byte for byte.
        store.field("PHOTO").setAsBytes(QByteArray("\x89PNG\0\1\2", 7));
        QVERIFY(store.post());
        QCOMPARE(store.field("ID").asInteger(), 42);
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 42").toString(), QString("Jojo"));
        store.edit();
        store.field("NOM").setAsString("Max");
        QVERIFY(store.post());
        QVERIFY(!tdb.db().connected()); // every operation ends disconnected by default
        QCOMPARE(tdb.count("CHAUFFEURS"), 1);
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 42").toString(), QString("Max"));

        DriversStore reloaded;
        reloaded.SetUIBDatabase(&tdb.db());
        reloaded.open();
        QCOMPARE(reloaded.recordCount(), 1);
        QCOMPARE(reloaded.field("PHOTO").asBytes(), QByteArray("\x89PNG\0\1\2", 7));
    }

    // locate moves to ID 1, so remove deletes 'Lulu' and leaves 'Nico' as the only row.
    void deleteRemovesTheRow()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (2, 'Nico')");
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 2);
        QVERIFY(store.locate("ID", 1));
        QVERIFY(store.remove());
        QCOMPARE(tdb.count("CHAUFFEURS"), 1);
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS").toString(), QString("Nico"));
    }

    // 40 characters fit the store's field but not the column, so the database keeps 'Lulu'. post
    // still returns true, exactly one message starting with 'erreur: ' is shown, the store keeps
    // the 40-character value, and UpdateBase is still true afterwards.
    void refusedWriteShowsErrorAndKeepsTheLocalChange()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        MessageRecorder messages;
        store.edit();
        const QString tooLong(40, 'x');
        store.field("NOM").setAsString(tooLong);
        QVERIFY(store.post());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("erreur: "), qPrintable(messages.last()));
        QCOMPARE(store.field("NOM").asString(), tooLong);
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), QString("Lulu"));
        QVERIFY(store.UpdateBase);
    }

    // SetUIBdbConnected(true) makes the store keep its connection: after open the database is
    // still connected and afterConnect has fired once, unlike the default case, where every
    // operation ends disconnected.
    void keptConnectionStaysOpen()
    {
        TestDatabase tdb;
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.SetUIBdbConnected(true);
        QSignalSpy connected(&tdb.db(), &fb::Database::afterConnect);
        store.open();
        QVERIFY(tdb.db().connected());
        QCOMPARE(connected.count(), 1);
    }
};
CADRELLE_TEST(TestStorePattern)

class TestDataFunctions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The code is the first 3 letters of the category followed by the counter padded with zeros to
    // 10 digits; an 11-digit counter is written in full and gives 14 characters.
    void companyCode_data()
    {
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("code");
        QTest::newRow("42") << qint64(42) << "Cli0000000042";
        QTest::newRow("1") << qint64(1) << "Cli0000000001";
        QTest::newRow("ten digits") << qint64(1234567890) << "Cli1234567890";
        QTest::newRow("eleven digits") << qint64(12345678901) << "Cli12345678901";
    }
    void companyCode()
    {
        QFETCH(qint64, counter);
        QFETCH(QString, code);
        QCOMPARE(CompanyCodeOf("Clients", counter), code);
    }

    // Restarting at 41 makes the next client code use 42. NextID steps the table's generator, so
    // GEN_PAYS_ID at 7 gives 8. An unknown table, or a name carrying extra SQL, must throw.
    void generatorsGiveNextIdAndCompanyCode()
    {
        TestDatabase tdb;
        tdb.exec("ALTER SEQUENCE GEN_CLIENTS_ID RESTART WITH 41");
        QCOMPARE(MakeCompanyCode(tdb.db(), "Clients"), QString("Cli0000000042"));
        tdb.exec("ALTER SEQUENCE GEN_PAYS_ID RESTART WITH 7");
        QCOMPARE(NextID(tdb.db(), "PAYS"), qint64(8));
        QVERIFY_THROWS_EXCEPTION(std::exception, NextID(tdb.db(), "NO_SUCH_TABLE"));
        QVERIFY_THROWS_EXCEPTION(std::exception, NextID(tdb.db(), "PAYS; drop table PAYS"));
    }

    // Order 5 returns its stored partner; order 6 has a null partner and order 7 does not exist,
    // and both give 0.
    void partnerIdIsZeroWhenNullOrAbsent()
    {
        TestDatabase tdb;
        tdb.exec("insert into LIVRAISONS0 (S_ID, S_ID_PARTENAIRE) values (5, 12345)");
        tdb.exec("insert into LIVRAISONS0 (S_ID) values (6)");
        QCOMPARE(GetPartnerID(tdb.db(), 5), qint64(12345));
        QCOMPARE(GetPartnerID(tdb.db(), 6), qint64(0));
        QCOMPARE(GetPartnerID(tdb.db(), 7), qint64(0));
    }

    // Both lists return false while their tables are empty. Countries come most used first, with
    // the empty name left out. Natures are cut to the 10 most used, so from N1 to N12 the list
    // starts with N12.
    void recentListsMostUsedFirst()
    {
        TestDatabase tdb;
        QStringList list;
        QVERIFY(!ListRecentCountries(tdb.db(), list));
        QVERIFY(!ListRecentNatures(tdb.db(), list));
        tdb.exec("insert into PAYS (ID, PAYS, OCCURRENCE) values (1, 'Italie', 5)");
        tdb.exec("insert into PAYS (ID, PAYS, OCCURRENCE) values (2, 'France', 58)");
        tdb.exec("insert into PAYS (ID, PAYS, OCCURRENCE) values (3, '', 99)");
        QVERIFY(ListRecentCountries(tdb.db(), list));
        QCOMPARE(list, (QStringList{"France", "Italie"}));
        list.clear();
        for (int i = 1; i <= 12; ++i)
            tdb.exec(QString("insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE) values ('N%1', %1)").arg(i));
        QVERIFY(ListRecentNatures(tdb.db(), list));
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.first(), QString("N12"));
    }

    // The country is matched without case, so 'FRANCE' finds both rows stored as 'France'; a
    // country with no row for the code returns false.
    void citiesOfAPostalCodeIgnoreCase()
    {
        TestDatabase tdb;
        tdb.exec("insert into CODESPOSTAUX (ID, CODEPOSTAL, VILLE, PAYS) values (1, '38250', 'Villard-de-Lans', 'France')");
        tdb.exec("insert into CODESPOSTAUX (ID, CODEPOSTAL, VILLE, PAYS) values (2, '38250', 'Corrençon-en-Vercors', 'France')");
        QStringList cities;
        QVERIFY(ListCities(tdb.db(), "38250", "FRANCE", cities));
        QCOMPARE(cities.size(), 2);
        QVERIFY(cities.contains("Corrençon-en-Vercors"));
        QStringList none;
        QVERIFY(!ListCities(tdb.db(), "38250", "Italie", none));
    }

    // A fresh database already holds MONNAIE set to '€' and has no LicTransport, which reads back
    // as an empty string. A write returns an empty string when it succeeds, two writes under one
    // name keep one SOCIETE row, and the connection is closed again after a write.
    void companyParameters()
    {
        TestDatabase tdb;
        QCOMPARE(ReadCompanyParameter(tdb.db(), "MONNAIE"), QString("€"));
        QCOMPARE(ReadCompanyParameter(tdb.db(), "LicTransport"), QString());
        QCOMPARE(WriteCompanyParameter(tdb.db(), "MONNAIE", "$"), QString());
        QCOMPARE(WriteCompanyParameter(tdb.db(), "MONNAIE", "€"), QString());
        QCOMPARE(tdb.count("SOCIETE"), 1);
        QCOMPARE(ReadCompanyParameter(tdb.db(), "MONNAIE"), QString("€"));
        // a quote in a value is stored and read back intact
        QCOMPARE(WriteCompanyParameter(tdb.db(), "LicTransport", "L'2019/84'; drop table SOCIETE"), QString());
        QVERIFY(!tdb.db().connected());
        QCOMPARE(ReadCompanyParameter(tdb.db(), "LicTransport"), QString("L'2019/84'; drop table SOCIETE"));
    }

    // A value stored as the single raw byte x'80' must be read back as '€'.
    void oldEuroByteReadsAsEuro()
    {
        TestDatabase tdb;
        tdb.exec("insert into SOCIETE (NVARIABLE, DATA, TYPE) values ('MONNAIE', x'80', '')");
        QCOMPARE(ReadCompanyParameter(tdb.db(), "MONNAIE"), QString("€"));
    }

    // The error comes back as the return value, and nothing reaches MessageRecorder.
    void writeFailureIsReturnedNotShown()
    {
        TestDatabase tdb;
        MessageRecorder messages;
        const QString error = WriteCompanyParameter(tdb.db(), QString(40, 'N'), "x"); // name wider than the key
        QVERIFY(!error.isEmpty());
        QVERIFY(messages.texts.isEmpty());
    }

    // EnsureTable creates VEHICULES_TEST from a lower-case name, with a key that is filled when an
    // insert leaves it null, so the first row gets 1. It does nothing when the table already
    // exists or when there is no connection. EnsureColumn adds a column once, and the second call
    // with a different case is ignored. Only a definition the engine rejects shows a message,
    // exactly one, starting with 'Création Imposible :'.
    void ensureTableAndColumn()
    {
        TestDatabase tdb;
        MessageRecorder messages;
        EnsureTable(nullptr, "VEHICULES_TEST"); // no connection: nothing happens
        EnsureTable(&tdb.db(), "vehicules_test");
        QCOMPARE(tdb.scalar("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VEHICULES_TEST'").toInt(), 1);
        tdb.exec("insert into VEHICULES_TEST (ID) values (null)");
        QCOMPARE(tdb.scalar("select ID from VEHICULES_TEST").toInt(), 1); // the trigger filled it
        EnsureTable(&tdb.db(), "VEHICULES_TEST"); // exists: no creation statement, no message
        EnsureColumn(&tdb.db(), "vehicules_test", "nom", "VARCHAR(30) CHARACTER SET ISO8859_1");
        EnsureColumn(&tdb.db(), "VEHICULES_TEST", "NOM", "VARCHAR(30) CHARACTER SET ISO8859_1");
        tdb.exec("update VEHICULES_TEST set NOM = 'Camion 1'");
        QCOMPARE(tdb.scalar("select NOM from VEHICULES_TEST").toString(), QString("Camion 1"));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        EnsureColumn(&tdb.db(), "VEHICULES_TEST", "BAD", "NOT A TYPE");
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith("Création Imposible :"));
    }

    // The first sort on a column uses an ascending index named after the column with '__IdxA', so
    // the NOM values b, c, a start with 'a'. A second sort on the same column switches to '__IdxD'
    // and starts with 'c'. Sorting another column starts ascending again. A picture column or an
    // unknown name returns false and keeps the current index.
    void sortByColumnToggles()
    {
        platform::RecordSet set;
        set.addField("NOM", platform::FieldType::String, 20);
        set.addField("VILLE", platform::FieldType::String, 20);
        set.addField("PHOTO", platform::FieldType::Graphic);
        set.open();
        for (auto [n, v] : {std::pair{"b", "Lyon"}, {"c", "Annecy"}, {"a", "Paris"}}) {
            set.append();
            set.field("NOM").setAsString(n);
            set.field("VILLE").setAsString(v);
            set.post();
        }
        auto firstName = [&] {
            set.first();
            return set.field("NOM").asString();
        };
        QVERIFY(SortByColumn(set, "NOM"));
        QCOMPARE(set.indexName(), QString("NOM__IdxA"));
        QCOMPARE(firstName(), QString("a"));
        QVERIFY(SortByColumn(set, "NOM"));
        QCOMPARE(set.indexName(), QString("NOM__IdxD"));
        QCOMPARE(firstName(), QString("c"));
        QVERIFY(SortByColumn(set, "VILLE"));
        QCOMPARE(set.indexName(), QString("VILLE__IdxA"));
        QCOMPARE(firstName(), QString("c"));
        QVERIFY(!SortByColumn(set, "PHOTO"));
        QVERIFY(!SortByColumn(set, "NOPE"));
        QCOMPARE(set.indexName(), QString("VILLE__IdxA"));
    }
};
CADRELLE_TEST(TestDataFunctions)
#include "tst_store.moc"
