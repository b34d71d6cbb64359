/*
 * Exercises the company address, contact and document stores against a fresh TestDatabase in every
 * test. Each test binds a store to the database with SetUIBDatabase. It then either opens the
 * store or runs one of its filter methods, posts, edits or removes rows, and checks the tables
 * with scalar and count queries. A MessageRecorder created before the call under test collects the
 * messages the stores show, so an empty list means the operation raised none. The data-driven
 * slots pair a _data method that adds named rows with a body that fetches them by column name.
 */
#include "Fixtures.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"

#include "reference/TcdsEntreprisesAdresses.h"
#include "reference/TcdsEntreprisesContacts.h"
#include "reference/TcdsEntreprisesDocuments.h"

#include <QRandomGenerator>
#include <QTest>

namespace {
// Binds the store to the database before opening it, the order every opening test here relies on.
// Tests that only run a filter call SetUIBDatabase alone and skip open.
void openOn(TStore &store, TestDatabase &tdb)
{
    store.SetUIBDatabase(&tdb.db());
    store.open();
}

// Leaves the new row in append mode without posting, so callers can still set ID_ENTREPRISES or
// other fields before post. The postal code and comment are read back later from the DEPARTEMENT
// and COMMENTAIRE columns of ENTREPRISES_ADRESSES.
void appendAddress(TcdsEntreprisesAdresses &store, const QString &code, const QString &category)
{
    store.append();
    store.field("ID_COURANT").setAsString(code);
    store.field("CATEGORIES").setAsString(category);
    store.field("NOM").setAsString("Entrepôt Sud");
    store.field("RUE_1").setAsString("3 rue du Port");
    store.field("CODE_POSTAL").setAsString("13002");
    store.field("VILLE").setAsString("Marseille");
    store.field("PAYS").setAsString("Monaco");
    store.field("COMMENT").setAsString("quai 4");
}
} // namespace

class TestAddresses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void addressWithUnknownCodeCreatesItsCompany()
    {
        TestDatabase tdb;
        // Restarting at 40 makes the next company identifier drawn 41, the value every assertion
        // below expects.
        tdb.exec("ALTER SEQUENCE GEN_ENTREPRISES_ID RESTART WITH 40");
        TcdsEntreprisesAdresses store;
        openOn(store, tdb);
        MessageRecorder messages;
        appendAddress(store, "Cli0000000099", "Clients");
        QVERIFY(store.post());
        // The store must leave the connection closed once the post is done.
        QVERIFY(!tdb.db().connected());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // The generated company identifier is written back into the address row itself.
        QCOMPARE(store.field("ID_ENTREPRISES").asInteger(), 41);
        QCOMPARE(tdb.scalar("select NOM || '/' || VILLE || '/' || PAYS from ENTREPRISES where ID = 41").toString(),
                 QString("Entrepôt Sud/Marseille/Monaco"));
        QCOMPARE(tdb.scalar("select ID_COURANT || '/' || CATEGORIES from ENTREPRISES_CATEGORIES "
                            "where ID_ENTREPRISES = 41")
                     .toString(),
                 QString("Cli0000000099/Clients"));
        QCOMPARE(tdb.scalar("select ID_ENTREPRISES from ENTREPRISES_ADRESSES").toInt(), 41);
        QCOMPARE(tdb.scalar("select DEPARTEMENT || '/' || COMMENTAIRE from ENTREPRISES_ADRESSES").toString(),
                 QString("13002/quai 4"));
        // The first post naming a country records it in PAYS with an occurrence count of 1.
        QCOMPARE(tdb.scalar("select OCCURRENCE from PAYS where PAYS = 'Monaco'").toInt(), 1);
        // The client sequence stays at 0, so the typed code was kept and no client code was drawn.
        QCOMPARE(tdb.scalar("select GEN_ID(GEN_CLIENTS_ID, 0) from RDB$DATABASE").toInt(), 0);
    }

    // Each row gives the company identifier set before posting (0 for none), the typed code and
    // the company the address must end up linked to. A known code links to its company, while an
    // explicitly set identifier wins over the code, even an unknown one. No row creates a company,
    // so ENTREPRISES keeps exactly one row.
    void companyOfTheAddress_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("linked");
        QTest::newRow("known code") << 0 << "Cli0000000005" << 5;
        QTest::newRow("company already set") << 7 << "Cli0000000005" << 7;
        QTest::newRow("set and unknown code") << 7 << "Cli0000000099" << 7;
    }
    void companyOfTheAddress()
    {
        QFETCH(int, given);
        QFETCH(QString, code);
        QFETCH(int, linked);
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        TcdsEntreprisesAdresses store;
        openOn(store, tdb);
        appendAddress(store, code, "Clients");
        // Zero leaves ID_ENTREPRISES unset so that the code alone decides the link.
        if (given)
            store.field("ID_ENTREPRISES").setAsInteger(given);
        QVERIFY(store.post());
        QCOMPARE(tdb.scalar("select ID_ENTREPRISES from ENTREPRISES_ADRESSES").toInt(), linked);
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
    }

    void savedTwiceUpdatesTheSameRowAndCountsTwice()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        TcdsEntreprisesAdresses store;
        openOn(store, tdb);
        appendAddress(store, "Cli0000000005", "Clients");
        QVERIFY(store.post());
        // Editing the posted row and posting again must update that row, not insert a second one.
        // The country counter still rises on this second post, from 1 to 2.
        store.edit();
        store.field("VILLE").setAsString("Aubagne");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(tdb.scalar("select VILLE from ENTREPRISES_ADRESSES").toString(), QString("Aubagne"));
        QCOMPARE(tdb.scalar("select OCCURRENCE from PAYS where PAYS = 'Monaco'").toInt(), 2);
    }

    void refusedAddressAbortsThePost()
    {
        TestDatabase tdb;
        // A trigger raising this exception before any insert makes the database refuse every
        // address row.
        tdb.exec("CREATE EXCEPTION E_REFUS 'adresse refusée'");
        tdb.exec("CREATE TRIGGER ADRESSES_REFUS FOR ENTREPRISES_ADRESSES ACTIVE BEFORE INSERT POSITION 1 AS "
                 "BEGIN EXCEPTION E_REFUS; END");
        TcdsEntreprisesAdresses store;
        openOn(store, tdb);
        MessageRecorder messages;
        appendAddress(store, "", "Clients");
        // The failed post must show a message with the "opération impossible" prefix and leave the
        // store editing, so the row can be corrected and posted again. PAYS stays empty, so no
        // country count survives a refused insert.
        QVERIFY(!store.post());
        QVERIFY2(messages.last().startsWith("opération impossible = "), qPrintable(messages.last()));
        QVERIFY(store.isEditing());
        QCOMPARE(tdb.count("PAYS"), 0);
    }

    // a text longer than the code (15 characters) or the name (30) finds nothing, without an error
    void searchLongerThanTheColumnFindsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        // Both code filters are 17 characters, over the 15 of the code column. The name filter is
        // 34 characters, over the 30 of the name column.
        QTest::newRow("by code") << int(TTypeSqlAdresses::fSelectAdressesbyIDCOURANT) << "Cli0000000005-bis";
        QTest::newRow("by company name") << int(TTypeSqlAdresses::fSelectAdressesByNoms)
                                         << "Dupuis et fils, transports de Lyon";
        QTest::newRow("by company code") << int(TTypeSqlAdresses::fSelectAdressesByComptes) << "Cli0000000005-bis";
    }
    void searchLongerThanTheColumnFindsNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM) values (31, 5, 'Quai A')");
        MessageRecorder messages;
        TcdsEntreprisesAdresses store;
        // No open here, because FiltreAdresses loads the store on its own once the database is
        // bound.
        store.SetUIBDatabase(&tdb.db());
        store.FiltreAdresses(filter, TTypeSqlAdresses(kind), "Clients");
        // An empty list shows that the over-long text produced no error message.
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(store.recordCount(), 0);
    }

    // Code and name searches match part of the text in any letter case, as with "0005" and
    // "DUPUIS". The partial code "cli000000000" reaches both companies, so company 6's "Quai C" is
    // also returned.
    void searchesLoadTheAddressOwnColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by company id") << int(TTypeSqlAdresses::fSelectAdressesbyIDEntreprise) << "5"
                                       << QStringList{"Quai A", "Quai B"};
        QTest::newRow("by code") << int(TTypeSqlAdresses::fSelectAdressesbyIDCOURANT) << "0005"
                                 << QStringList{"Quai A", "Quai B"};
        QTest::newRow("by company name") << int(TTypeSqlAdresses::fSelectAdressesByNoms) << "DUPUIS"
                                         << QStringList{"Quai A", "Quai B"};
        QTest::newRow("by company code") << int(TTypeSqlAdresses::fSelectAdressesByComptes) << "cli000000000"
                                         << QStringList{"Quai A", "Quai B", "Quai C"};
    }
    void searchesLoadTheAddressOwnColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        AddCompany(tdb, 6, "Martin", "Cli0000000006");
        // Only address 31 carries its own code, postal code and comment. The checks after locate
        // can therefore pass only if the search reads the address row's own columns.
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, ID_COURANT, NOM, DEPARTEMENT, COMMENTAIRE) "
                 "values (31, 5, 'Cli0000000005', 'Quai A', '38130', 'sonner')");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM) values (32, 5, 'Quai B')");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM) values (33, 6, 'Quai C')");
        TcdsEntreprisesAdresses store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreAdresses(filter, TTypeSqlAdresses(kind), "Clients");
        QStringList found;
        for (store.first(); !store.eof(); store.next())
            found << store.field("NOM").asString();
        // Sorting makes the comparison independent of the order the search returns.
        found.sort();
        QCOMPARE(found, names);
        QVERIFY(store.locate("NOM", "Quai A"));
        QCOMPARE(store.field("ID").asInteger(), 31); // not the joined category row's identifier
        QCOMPARE(store.field("CODE_POSTAL").asString(), QString("38130"));
        QCOMPARE(store.field("COMMENT").asString(), QString("sonner"));
        QCOMPARE(store.field("ID_COURANT").asString(), QString("Cli0000000005"));
    }

    void searchByCodeAndPlaceIgnoresCase()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        AddCompany(tdb, 6, "Martin", "Cli0000000006");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM, VILLE) values (5, 'Quai A', 'Échirolles')");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM, PAYS) values (5, 'Quai B', 'Italie')");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM, VILLE) values (6, 'Dépôt', 'Lyon')");
        TcdsEntreprisesAdresses store;
        store.SetUIBDatabase(&tdb.db());
        // The second text is matched against the country as well: "ITAL" finds only the address
        // whose PAYS is Italie. "Cli" with "quai" then finds both of company 5's addresses but not
        // company 6's "Dépôt" in Lyon. The same search in the Sites category finds nothing, since
        // none of these companies belongs to it.
        store.AdressesByIDandNomsearch("0005", "ITAL", "Clients");
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.field("NOM").asString(), QString("Quai B"));
        store.AdressesByIDandNomsearch("Cli", "quai", "Clients");
        QCOMPARE(store.recordCount(), 2);
        store.AdressesByIDandNomsearch("Cli", "quai", "Sites");
        QCOMPARE(store.recordCount(), 0);
    }

    void failingSearchShowsTheMessageAndLeavesTheStoreEmpty()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM) values (5, 'Quai A')");
        TcdsEntreprisesAdresses store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreAdresses("5", TTypeSqlAdresses::fSelectAdressesbyIDEntreprise, "Clients");
        QCOMPARE(store.recordCount(), 1);
        MessageRecorder messages;
        // After a search that loaded one row, a non-numeric company identifier makes the query
        // fail. Exactly one message is shown, and the store ends empty instead of keeping the
        // previous row.
        store.FiltreAdresses("pas un nombre", TTypeSqlAdresses::fSelectAdressesbyIDEntreprise, "Clients");
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(store.isEmpty());
    }

    void deleteRemovesTheAddress()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM) values (5, 'Quai A')");
        tdb.exec("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM) values (5, 'Quai B')");
        TcdsEntreprisesAdresses store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreAdresses("5", TTypeSqlAdresses::fSelectAdressesbyIDEntreprise, "Clients");
        QVERIFY(store.locate("NOM", "Quai A"));
        // Only the located row is deleted, and the other address of the same company stays.
        QVERIFY(store.remove());
        QCOMPARE(tdb.count("ENTREPRISES_ADRESSES"), 1);
        QCOMPARE(tdb.scalar("select NOM from ENTREPRISES_ADRESSES").toString(), QString("Quai B"));
    }
};
CADRELLE_TEST(TestAddresses)

class TestContactsAndDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void contactTakesAnIdentifierOnceAndKeepsItsComment()
    {
        TestDatabase tdb;
        TcdsEntreprisesContacts store;
        openOn(store, tdb);
        store.append();
        store.field("ID_ENTREPRISES").setAsInteger(5);
        store.field("SURNOM").setAsString("Polo");
        // 100 repeats of a 17-character line give a 1700-character comment with embedded line
        // breaks. It must come back unchanged after reloading.
        store.field("COMMENTAIRE").setAsString(QString("appeler le matin\n").repeated(100));
        QVERIFY(store.post());
        // The identifier is assigned on the first post, and the second post must reuse it, leaving
        // one contact row.
        QVERIFY(store.field("ID").asInteger() > 0);
        store.edit();
        store.field("NOM").setAsString("Durand");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("ENTREPRISES_CONTACTS"), 1);
        store.FiltreByIDEntreprise(5);
        // The filter alone is followed by RefreshEntreprisesDoc before reading, so the values
        // checked come from the database.
        store.RefreshEntreprisesDoc();
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.field("COMMENTAIRE").asString(), QString("appeler le matin\n").repeated(100));
        QCOMPARE(store.field("NOM").asString(), QString("Durand"));
    }

    void openingLoadsNoDocumentAndACompanyShowsTen()
    {
        TestDatabase tdb;
        for (int i = 1; i <= 12; ++i)
            tdb.exec(QString("insert into ENTREPRISES_DOCUMENTS (ID_ENTREPRISES, DESIGNATION) values (5, 'd%1')")
                         .arg(i));
        tdb.exec("insert into ENTREPRISES_DOCUMENTS (ID_ENTREPRISES, DESIGNATION) values (6, 'autre')");
        TcdsEntreprisesDocuments store;
        openOn(store, tdb);
        // Opening loads no document until a company is chosen.
        QVERIFY(store.isEmpty());
        store.FiltreByIDEntreprise(5);
        // Company 5 has 12 documents, but at most 10 are loaded.
        QCOMPARE(store.recordCount(), 10);
        store.FiltreByIDEntreprise(6);
        QCOMPARE(store.recordCount(), 1);
        const int id = store.field("ID").asInteger();
        store.FiltreByIDEntreprise(5);
        // FiltreByID finds the document by its identifier even though the store was filtered on
        // the other company just before.
        store.FiltreByID(id);
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.field("DESIGNATION").asString(), QString("autre"));
    }

    void openingWidensAShortDesignation()
    {
        TestDatabase tdb;
        tdb.exec("ALTER TABLE ENTREPRISES_DOCUMENTS DROP DESIGNATION");
        tdb.exec("ALTER TABLE ENTREPRISES_DOCUMENTS ADD DESIGNATION VARCHAR(20)");
        TcdsEntreprisesDocuments store;
        openOn(store, tdb);
        // RDB$FIELD_LENGTH is a byte length, and the query divides it by four per character.
        // Opening must have widened the 20-character column to 50.
        QCOMPARE(tdb.scalar("select F.RDB$FIELD_LENGTH / 4 from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
                            "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = "
                            "'ENTREPRISES_DOCUMENTS' and R.RDB$FIELD_NAME = 'DESIGNATION'")
                     .toInt(),
                 50);
    }

    void storedBytesAreTheFileBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 200 KiB of random bytes, next to the one-byte and empty rows, covers large, minimal and
        // empty blobs.
        QByteArray large(200 * 1024, '\0');
        for (char &c : large)
            c = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow("large binary") << large;
        QTest::newRow("one byte") << QByteArray(1, '\0');
        QTest::newRow("empty") << QByteArray();
    }
    void storedBytesAreTheFileBytes()
    {
        QFETCH(QByteArray, bytes);
        TestDatabase tdb;
        TcdsEntreprisesDocuments store;
        openOn(store, tdb);
        store.append();
        store.field("ID_ENTREPRISES").setAsInteger(5);
        store.field("DATE_ENR").setAsDateTime(QDateTime::currentDateTime());
        store.field("DESIGNATION").setAsString("bon 12.pdf");
        // The bytes go through setAsBytes and must come back identical both from a direct query
        // and from a second store.
        store.field("DOCUMENT").setAsBytes(bytes);
        MessageRecorder messages;
        QVERIFY(store.post());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(tdb.scalar("select DOCUMENT from ENTREPRISES_DOCUMENTS").toByteArray(), bytes);
        // A separate store guarantees the bytes are read from the database and not from the first
        // store's buffer.
        TcdsEntreprisesDocuments reloaded;
        openOn(reloaded, tdb);
        reloaded.FiltreByIDEntreprise(5);
        QCOMPARE(reloaded.recordCount(), 1);
        QCOMPARE(reloaded.field("DOCUMENT").asBytes(), bytes);
        QCOMPARE(reloaded.field("DESIGNATION").asString(), QString("bon 12.pdf"));
        // Only the date is compared, so no precision of the stored time is relied on.
        QCOMPARE(reloaded.field("DATE_ENR").asDateTime().date(), QDate::currentDate());
    }
};
CADRELLE_TEST(TestContactsAndDocuments)

#include "tst_addresses.moc"
