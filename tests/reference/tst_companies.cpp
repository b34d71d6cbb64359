/*
 * Tests the two company stores, the lookup TCDSEntreprises and the full TCDSEntreprises2012,
 * through their common TCompanyStore interface. Their four classes cover code and identifier
 * generation on post, searches by name and code, country counting, and deletion of everything a
 * company owns. Helpers build either store on a fresh TestDatabase, so data-driven slots run the
 * same steps once per store. Searching differs between the two: the lookup store takes a
 * TTypeSqlEntreprises kind plus its TypeCompte field, the full store a category string. Results
 * are checked against ENTREPRISES, ENTREPRISES_CATEGORIES, PAYS and the code sequences, with
 * MessageRecorder capturing any shown message.
 */
#include "Fixtures.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"

#include "operations/Facturation.h"
#include "platform/fb/Database.h"
#include "reference/TCDSEntreprises.h"
#include "reference/TCDSEntreprises2012.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Either company store, bound to the test database and ready to take posts.
std::unique_ptr<TCompanyStore> makeStore(const QString &kind, TestDatabase &tdb)
{
    // "lookup" builds TCDSEntreprises, and any other value builds the full store.
    if (kind == "lookup") {
        auto store = std::make_unique<TCDSEntreprises>();
        store->SetUIBDatabase(&tdb.db());
        store->open();
        return store;
    }
    auto store = std::make_unique<TCDSEntreprises2012>();
    store->SetUIBDatabase(&tdb.db());
    store->open(); // the first fill (no row) turns writing on
    return store;
}

// Adds one row per store kind, so each _data slot that calls it runs its test on both stores.
void addStoreKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("lookup") << "lookup";
    QTest::newRow("full") << "full";
}

// Fills the fields a company post needs but does not post. The country defaults to an empty
// string.
void appendCompany(TCompanyStore &store, const QString &name, const QString &category, const QString &country = "")
{
    store.append();
    store.field("NOM").setAsString(name);
    store.field("CATEGORIES").setAsString(category);
    store.field("PAYS").setAsString(country);
}
} // namespace

class TestCompanyCodes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newClientTakesNextCodeAndIdentifier_data() { addStoreKinds(); }
    void newClientTakesNextCodeAndIdentifier()
    {
        QFETCH(QString, kind);
        TestDatabase tdb;
        // With the client sequence restarted at 41 the drawn code is 42, formatted as "Cli" and
        // ten digits: Cli0000000042. The company sequence restarted at 7 gives identifier 8.
        tdb.exec("ALTER SEQUENCE GEN_CLIENTS_ID RESTART WITH 41");
        tdb.exec("ALTER SEQUENCE GEN_ENTREPRISES_ID RESTART WITH 7");
        auto store = makeStore(kind, tdb);
        appendCompany(*store, "Varizudidu du Nord", "Clients", "France");
        // The explicit length of 14 keeps the embedded zero bytes, which a plain string literal
        // would cut at the first zero.
        const QByteArray logo("\x89PNG\r\n\x1a\n\0\0logo", 14);
        store->field("LOGO").setAsBytes(logo);
        QVERIFY(store->post());
        // The post must close the connection when it is done.
        QVERIFY(!tdb.db().connected());
        QCOMPARE(store->field("ID_COURANT").asString(), QString("Cli0000000042"));
        QCOMPARE(store->field("ID_E").asInteger(), 8);
        QCOMPARE(tdb.scalar("select NOM from ENTREPRISES where ID = 8").toString(), QString("Varizudidu du Nord"));
        QCOMPARE(tdb.scalar("select LOGO from ENTREPRISES where ID = 8").toByteArray(), logo);
        QCOMPARE(tdb.scalar("select ID_COURANT || '/' || CATEGORIES from ENTREPRISES_CATEGORIES "
                            "where ID_ENTREPRISES = 8")
                     .toString(),
                 QString("Cli0000000042/Clients"));
    }

    void typedCodeOfANewCompanyIsKept()
    {
        TestDatabase tdb;
        TCDSEntreprises store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        appendCompany(store, "Chez Paul", "Clients");
        // A code typed before posting is stored as given, and the client sequence is never read,
        // as its value of 0 shows.
        store.field("ID_COURANT").setAsString("CliPAUL");
        QVERIFY(store.post());
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CATEGORIES", "ID_COURANT = 'CliPAUL'"), 1);
        QCOMPARE(tdb.scalar("select GEN_ID(GEN_CLIENTS_ID, 0) from RDB$DATABASE").toInt(), 0);
    }

    void firstProspectCreatesItsSequence_data() { addStoreKinds(); }
    void firstProspectCreatesItsSequence()
    {
        QFETCH(QString, kind);
        TestDatabase tdb;
        // GEN_PROSPECTS_ID does not exist yet. The first prospect post must create it and draw 1,
        // the second draw 2, and neither shows a message.
        QCOMPARE(CountWhere(tdb, "RDB$GENERATORS", "RDB$GENERATOR_NAME = 'GEN_PROSPECTS_ID'"), 0);
        MessageRecorder messages;
        auto store = makeStore(kind, tdb);
        appendCompany(*store, "Peut-être client", "Prospects");
        QVERIFY(store->post());
        QCOMPARE(store->field("ID_COURANT").asString(), QString("Pro0000000001"));
        QCOMPARE(CountWhere(tdb, "RDB$GENERATORS", "RDB$GENERATOR_NAME = 'GEN_PROSPECTS_ID'"), 1);
        appendCompany(*store, "Autre prospect", "Prospects");
        QVERIFY(store->post());
        QCOMPARE(store->field("ID_COURANT").asString(), QString("Pro0000000002"));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    void savingAnExistingCompanyNeverChangesItsCode_data() { addStoreKinds(); }
    void savingAnExistingCompanyNeverChangesItsCode()
    {
        QFETCH(QString, kind);
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        tdb.exec("ALTER SEQUENCE GEN_FOURNISSEURS_ID RESTART WITH 10");
        auto store = makeStore(kind, tdb);
        // The two stores search differently, so dynamic_cast picks the full store's category
        // filter and otherwise the lookup store's TypeCompte plus kind.
        if (auto *full = dynamic_cast<TCDSEntreprises2012 *>(store.get()))
            full->FiltreEntreprises("Dupuis", "Clients");
        else {
            auto *lookup = static_cast<TCDSEntreprises *>(store.get());
            lookup->TypeCompte = "Clients";
            lookup->FiltreEntreprises("Dupuis", TTypeSqlEntreprises::fSelectByNoms);
        }
        QCOMPARE(store->recordCount(), 1);
        store->edit();
        store->field("NOM").setAsString("Dupuis et fils");
        store->field("CATEGORIES").setAsString("Fournisseurs");
        // Renaming the company and moving it to Fournisseurs keeps code Cli0000000005. It updates
        // the single category row in place, and GEN_FOURNISSEURS_ID stays at 10, so no supplier
        // code is drawn.
        QVERIFY(store->post());
        QCOMPARE(store->field("ID_COURANT").asString(), QString("Cli0000000005"));
        QCOMPARE(tdb.count("ENTREPRISES_CATEGORIES"), 1);
        QCOMPARE(tdb.scalar("select ID_COURANT || '/' || CATEGORIES from ENTREPRISES_CATEGORIES "
                            "where ID_ENTREPRISES = 5")
                     .toString(),
                 QString("Cli0000000005/Fournisseurs"));
        QCOMPARE(tdb.scalar("select NOM from ENTREPRISES where ID = 5").toString(), QString("Dupuis et fils"));
        QCOMPARE(tdb.scalar("select GEN_ID(GEN_FOURNISSEURS_ID, 0) from RDB$DATABASE").toInt(), 10);
    }

    void unreadableCodeGeneratorAbortsThePost_data() { addStoreKinds(); }
    void unreadableCodeGeneratorAbortsThePost()
    {
        QFETCH(QString, kind);
        TestDatabase tdb;
        // A company already in category Inconnus with code Inc0000000000 sets up the case the post
        // below must refuse.
        AddCompany(tdb, 3, "Existant", "Inc0000000000", "Inconnus");
        auto store = makeStore(kind, tdb);
        MessageRecorder messages;
        appendCompany(*store, "Sans code", "Inconnus");
        // The refused post shows exactly one message and leaves the store editing with no code. It
        // adds no company, and the only category row is still company 3's.
        QVERIFY(!store->post());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("opération impossible = "), qPrintable(messages.last()));
        QVERIFY(store->isEditing());
        QVERIFY(store->field("ID_COURANT").asString().isEmpty());
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
        QCOMPARE(tdb.scalar("select ID_ENTREPRISES from ENTREPRISES_CATEGORIES").toInt(), 3);
    }

    void refusedCategoryRowWritesNothing()
    {
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        MessageRecorder messages;
        appendCompany(store, "Doublon", "Clients", "Belgique");
        // Reusing another company's code makes the category row fail. Neither a new ENTREPRISES
        // row nor a PAYS count for the country is left behind.
        store.field("ID_COURANT").setAsString("Cli0000000005"); // already another company's code
        QVERIFY(!store.post());
        QVERIFY2(messages.last().startsWith("opération impossible = "), qPrintable(messages.last()));
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
        QCOMPARE(tdb.count("PAYS"), 0);
    }
};
CADRELLE_TEST(TestCompanyCodes)

class TestCompanySearch : public QObject
{
    Q_OBJECT
private:
    // Twelve clients whose name contains "nor" in some letter case, one whose code does, and others.
    static void fillClients(TestDatabase &tdb)
    {
        // Names mix upper and lower case around "nor", so the searches must ignore case.
        const QStringList names{"VARIZUDIDU DU NORD", "Nordic Fret", "Agence Normande", "Bnor",  "Cnor",
                                "Dnor",               "Enor",        "Fnor",            "Gnor",  "Hnor",
                                "Inor",               "Jnor"};
        for (int i = 0; i < names.size(); ++i)
            AddCompany(tdb, i + 1, names[i], QString("Cli00000000%1").arg(i + 10));
        AddCompany(tdb, 20, "Zebre", "CliNOR");
        AddCompany(tdb, 21, "Yack", "Cli0000000042");
        // A supplier whose name holds "Nord" but whose category is Fournisseurs, so client
        // searches must skip it.
        AddCompany(tdb, 22, "Nordiste fournisseur", "Fou0000000001", "Fournisseurs");
        AddCompany(tdb, 23, "L'Or du Nord", "Cli0000000077");
    }

private Q_SLOTS:
    void lookupFindsTheLastTenByNameFromZToA()
    {
        TestDatabase tdb;
        fillClients(tdb);
        TCDSEntreprises store;
        store.SetUIBDatabase(&tdb.db());
        store.TypeCompte = "Clients";
        // The lookup store returns at most ten rows, ordered by name from Z to A.
        store.FiltreEntreprises("nor", TTypeSqlEntreprises::fSelectByCpteOrNom);
        QCOMPARE(store.recordCount(), 10);
        QStringList names;
        for (store.first(); !store.eof(); store.next())
            names << store.field("NOM").asString();
        // 14 clients match: by name in any case and "Zebre" by its code; the ten last names, Z to A
        QCOMPARE(names, (QStringList{"Zebre", "VARIZUDIDU DU NORD", "Nordic Fret", "L'Or du Nord", "Jnor", "Inor",
                                     "Hnor", "Gnor", "Fnor", "Enor"}));
        // The search must leave the connection closed.
        QVERIFY(!tdb.db().connected());
    }

    void lookupSearchKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // A code search and a code-or-name search both find the company coded Cli0000000042. A
        // name-only search for the same digits finds nothing, and the quote in "l'or" must neither
        // break the query nor prevent a match.
        QTest::newRow("code") << int(TTypeSqlEntreprises::fSelectByComptes) << "0042" << QStringList{"Yack"};
        QTest::newRow("code or name") << int(TTypeSqlEntreprises::fSelectByCpteOrNom) << "0042"
                                      << QStringList{"Yack"};
        QTest::newRow("name, lower case") << int(TTypeSqlEntreprises::fSelectByNoms) << "varizu"
                                          << QStringList{"VARIZUDIDU DU NORD"};
        QTest::newRow("name with a quote") << int(TTypeSqlEntreprises::fSelectByNoms) << "l'or"
                                           << QStringList{"L'Or du Nord"};
        QTest::newRow("name is not code") << int(TTypeSqlEntreprises::fSelectByNoms) << "0042" << QStringList{};
    }
    void lookupSearchKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestDatabase tdb;
        fillClients(tdb);
        TCDSEntreprises store;
        store.SetUIBDatabase(&tdb.db());
        store.TypeCompte = "Clients";
        store.FiltreEntreprises(text, TTypeSqlEntreprises(kind));
        QStringList found;
        for (store.first(); !store.eof(); store.next())
            found << store.field("NOM").asString();
        QCOMPARE(found, names);
    }

    // The comment comes with the company's row up to 4 000 bytes and as a blob beyond: it shows whole either way.
    void lookupShowsTheWholeComment_data()
    {
        QTest::addColumn<QVariant>("comment");
        QTest::newRow("none") << QVariant();
        QTest::newRow("empty") << QVariant(QString(""));
        // 2000 characters of two bytes each make 4000 bytes, exactly the limit; one more ASCII
        // letter makes 4001.
        const QString atLimit(2000, QChar(u'é')); // two bytes each
        QTest::newRow("at the limit") << QVariant(atLimit);
        QTest::newRow("a byte over") << QVariant(atLimit + "a");
        QTest::newRow("lines and trailing spaces") << QVariant(QString("Quai n°3 —\r\nappeler à 8 h  "));
    }
    void lookupShowsTheWholeComment()
    {
        QFETCH(QVariant, comment);
        TestDatabase tdb;
        AddCompany(tdb, 5, "Dupuis", "Cli0000000005");
        // A null comment is written with SQL null, so the test can check that null and empty stay
        // distinct.
        tdb.exec(comment.isNull() ? QString("update ENTREPRISES set COMMENT = null")
                                  : QString("update ENTREPRISES set COMMENT = '%1'").arg(comment.toString()));
        TCDSEntreprises store;
        store.SetUIBDatabase(&tdb.db());
        store.TypeCompte = "Clients";
        store.FiltreEntreprises("Dupuis", TTypeSqlEntreprises::fSelectByNoms);
        QCOMPARE(store.recordCount(), 1);
        // A null column must stay null in the store, and an empty string must not become null.
        QCOMPARE(store.field("COMMENT").isNull(), comment.isNull());
        QCOMPARE(store.field("COMMENT").asString(), comment.toString());
    }

    // The engine types a searched text like the column it is compared with: a text longer than a code (15
    // characters) or a name (30) finds the companies whose name holds it, or none, without an error.
    void searchLongerThanTheColumn_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        const QString name = QStringLiteral("Transports Dupré"); // 16 characters
        const QString longer = QStringLiteral("Transports Dupré et fils, Grenoble");
        // Every search path gets two rows. The 16-character name is found by all paths except the
        // code-only search, and its 16 characters already exceed the 15 of a code. The
        // 34-character text exceeds the 30 of a name and finds nothing on any path.
        for (const char *search : {"full", "lookup code or name", "lookup name", "lookup code", "invoice"}) {
            const bool byName = QByteArray(search) != "lookup code";
            QTest::addRow("%s, a whole name of 16", search)
                << search << name << (byName ? QStringList{name} : QStringList{});
            QTest::addRow("%s, longer than a name", search) << search << longer << QStringList{};
        }
    }
    void searchLongerThanTheColumn()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        TestDatabase tdb;
        AddCompany(tdb, 1, QStringLiteral("Transports Dupré"), QStringLiteral("Cli0000000001"));
        AddCompany(tdb, 2, QStringLiteral("Autre"), QStringLiteral("Cli0000000002"));
        MessageRecorder messages;
        std::unique_ptr<TCompanyStore> store;
        // "invoice" searches through operations::ChercherClients with the full store as the
        // target.
        if (search == "full" || search == "invoice") {
            auto full = std::make_unique<TCDSEntreprises2012>();
            full->SetUIBDatabase(&tdb.db());
            full->open();
            if (search == "full")
                full->FiltreEntreprises(text, "Clients");
            else
                operations::ChercherClients(tdb.db(), *full, text);
            store = std::move(full);
        } else {
            auto lookup = std::make_unique<TCDSEntreprises>();
            lookup->SetUIBDatabase(&tdb.db());
            lookup->TypeCompte = "Clients";
            lookup->FiltreEntreprises(text, search == "lookup name"   ? TTypeSqlEntreprises::fSelectByNoms
                                            : search == "lookup code" ? TTypeSqlEntreprises::fSelectByComptes
                                                                      : TTypeSqlEntreprises::fSelectByCpteOrNom);
            store = std::move(lookup);
        }
        QCOMPARE(messages.texts, QStringList());
        QStringList found;
        for (store->first(); !store->eof(); store->next())
            found << store->field("NOM").asString();
        QCOMPARE(found, names);
    }

    void fullStoreSearchHasNoLimitAndStaysInItsCategory()
    {
        TestDatabase tdb;
        fillClients(tdb);
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        // Unlike the lookup store, the full store returns all 14 matches. It keeps the supplier
        // out, and it finds "Zebre" through its code CliNOR, whose identifier is 20.
        store.FiltreEntreprises("NOR", "Clients");
        QCOMPARE(store.recordCount(), 14);
        QVERIFY(!store.locate("NOM", "Nordiste fournisseur"));
        QVERIFY(store.locate("ID_COURANT", "CliNOR"));
        QCOMPARE(store.field("ID_E").asInteger(), 20);
    }

    void fullStoreWithoutCategoryEmptiesWithoutTheDatabase()
    {
        TestDatabase tdb;
        fillClients(tdb);
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.SelectbaseEntreprise("Clients");
        // The Clients category holds 15 companies: the twelve named ones plus the three extra
        // clients.
        QCOMPARE(store.recordCount(), 15);
        QSignalSpy connects(&tdb.db(), &fb::Database::afterConnect);
        // An empty category empties the store, and the spy shows that no connection was made to do
        // it.
        store.FiltreEntreprises("nor", "");
        QVERIFY(store.isEmpty());
        QCOMPARE(connects.count(), 0);
    }

    void selectBaseDetachesTheFillOnOpen()
    {
        TestDatabase tdb;
        fillClients(tdb);
        // The local subclass only makes SetsqlSelect public, so the test can give the store its
        // own query before open.
        struct SelectedCompanies : TCDSEntreprises2012 {
            using TStore::SetsqlSelect;
        } store;
        store.SetUIBDatabase(&tdb.db());
        store.SetsqlSelect("select E.ID as ID_E, E.NOM, C.ID_COURANT, C.CATEGORIES from ENTREPRISES E join "
                           "ENTREPRISES_CATEGORIES C on C.ID_ENTREPRISES = E.ID where E.ID = 1");
        store.open();
        QCOMPARE(store.recordCount(), 1);
        // Refreshing after open repeats the custom query and still yields its single row.
        store.RefreshEntreprises();
        QCOMPARE(store.recordCount(), 1);
        store.SelectbaseEntreprise("Fournisseurs");
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.field("NOM").asString(), QString("Nordiste fournisseur"));
        // After SelectbaseEntreprise, a refresh leaves the store empty instead of reloading the
        // supplier.
        store.RefreshEntreprises();
        QVERIFY(store.isEmpty());
    }
};
CADRELLE_TEST(TestCompanySearch)

class TestCompanyWrites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullStoreWritesOnlyAfterItsFirstFill()
    {
        TestDatabase tdb;
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        // With SetOdAfterPostNil(true), open sets UpdateBase, and a post in that state writes
        // nothing to ENTREPRISES.
        store.SetOdAfterPostNil(true);
        store.open();
        QVERIFY(store.UpdateBase);
        appendCompany(store, "Pas encore", "Clients");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("ENTREPRISES"), 0);
        // Loading a category clears UpdateBase, and from then on posts reach the table.
        store.SelectbaseEntreprise("Clients");
        QVERIFY(!store.UpdateBase);
        appendCompany(store, "Maintenant", "Clients");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("ENTREPRISES"), 1);
    }

    void newCountryCountedOnceThenTwice()
    {
        TestDatabase tdb;
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        appendCompany(store, "Nuuk Fret", "Clients", "Groenland");
        QVERIFY(store.post());
        // A new country gets an occurrence count of 1 and today's date.
        QCOMPARE(tdb.scalar("select OCCURRENCE from PAYS where PAYS = 'Groenland'").toInt(), 1);
        QCOMPARE(tdb.scalar("select DATE_ENR from PAYS where PAYS = 'Groenland'").toDate(), QDate::currentDate());
        store.edit();
        store.field("TELEPHONE").setAsString("+299 00 00");
        // Any further post of the company counts the country again, 2 here, without adding a
        // second PAYS row.
        QVERIFY(store.post());
        QCOMPARE(tdb.scalar("select OCCURRENCE from PAYS where PAYS = 'Groenland'").toInt(), 2);
        QCOMPARE(tdb.count("PAYS"), 1);
    }

    void lookupStoreCountsNoCountry()
    {
        TestDatabase tdb;
        TCDSEntreprises store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        appendCompany(store, "Nuuk Fret", "Clients", "Groenland");
        QVERIFY(store.post());
        // Posting through the lookup store leaves PAYS untouched.
        QCOMPARE(tdb.count("PAYS"), 0);
    }

    void deleteTakesEverythingTheCompanyOwns_data() { addStoreKinds(); }
    void deleteTakesEverythingTheCompanyOwns()
    {
        QFETCH(QString, kind);
        TestDatabase tdb;
        AddCompany(tdb, 18, "Transports Martin", "Tra0000000001", "Transporteurs");
        AddCompany(tdb, 19, "Voisin", "Tra0000000002", "Transporteurs");
        // Company 18 owns rows in seven tables and its neighbour 19 in the same tables.
        // TRANSPORTEUR0_REGION keeps its company identifier as text and ENTREPRISES_FACTURATION
        // names the column ID_ENTREPRISE, so both are queried in their own form.
        for (int owner : {18, 18, 18, 19})
            tdb.exec(QString("insert into ENTREPRISES_ADRESSES (ID_ENTREPRISES, NOM) values (%1, 'quai')").arg(owner));
        for (int owner : {18, 19}) {
            tdb.exec(QString("insert into ENTREPRISES_CONTACTS (ID_ENTREPRISES, NOM) values (%1, 'Paul')").arg(owner));
            tdb.exec(QString("insert into TRANSPORTEURS0 (ID_ENTREPRISES, T_MODELE) values (%1, 'UPS')").arg(owner));
            tdb.exec(QString("insert into TRANSPORTEUR0_REGION (ID_ENTREPRISES, DEP) values ('%1', '75')").arg(owner));
            tdb.exec(QString("insert into ENTREPRISES_FACTURATION (ID_ENTREPRISE, F_NOM) values (%1, 'x')").arg(owner));
        }
        tdb.exec("insert into ENTREPRISES_DOCUMENTS (ID_ENTREPRISES, DESIGNATION) values (18, 'tarif.pdf')");
        tdb.exec("DROP TRIGGER ENTREPRISES_AD"); // an older database without the cascade trigger
        auto store = makeStore(kind, tdb);
        if (auto *full = dynamic_cast<TCDSEntreprises2012 *>(store.get()))
            full->SelectbaseEntreprise("Transporteurs");
        else {
            auto *lookup = static_cast<TCDSEntreprises *>(store.get());
            lookup->TypeCompte = "Transporteurs";
            lookup->FiltreEntreprises("", TTypeSqlEntreprises::fSelectBase);
        }
        QVERIFY(store->locate("ID_E", 18));
        // With the trigger dropped, removing through the store must still delete company 18's rows
        // in every table while the store keeps the other company.
        QVERIFY(store->remove());
        QCOMPARE(store->recordCount(), 1);
        for (const char *table : {"ENTREPRISES_ADRESSES", "ENTREPRISES_CONTACTS", "TRANSPORTEURS0"})
            QCOMPARE(CountWhere(tdb, table, "ID_ENTREPRISES = 18"), 0);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_DOCUMENTS", "ID_ENTREPRISES = 18"), 0);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CATEGORIES", "ID_ENTREPRISES = 18"), 0);
        QCOMPARE(CountWhere(tdb, "TRANSPORTEUR0_REGION", "ID_ENTREPRISES = '18'"), 0);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_FACTURATION", "ID_ENTREPRISE = 18"), 0);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "ID = 18"), 0);
        // the neighbour keeps everything
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "ID_ENTREPRISES = 19"), 1);
        QCOMPARE(CountWhere(tdb, "TRANSPORTEUR0_REGION", "ID_ENTREPRISES = '19'"), 1);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_CATEGORIES", "ID_ENTREPRISES = 19"), 1);
    }

    void refusedDeleteKeepsTheCompany()
    {
        TestDatabase tdb;
        AddCompany(tdb, 4, "Gardée", "Cli0000000004");
        tdb.exec("insert into ENTREPRISES_CONTACTS (ID_ENTREPRISES, NOM) values (4, 'Paul')");
        tdb.exec("CREATE EXCEPTION E_GARDE 'suppression interdite'");
        // The trigger refuses every delete on ENTREPRISES.
        tdb.exec("CREATE TRIGGER ENTREPRISES_GARDE FOR ENTREPRISES ACTIVE BEFORE DELETE POSITION 0 AS "
                 "BEGIN EXCEPTION E_GARDE; END");
        TCDSEntreprises2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.SelectbaseEntreprise("Clients");
        MessageRecorder messages;
        // The refused delete shows a message with the "erreur: " prefix and keeps the row in the
        // store.
        QVERIFY(!store.remove());
        QVERIFY2(messages.last().startsWith("erreur: "), qPrintable(messages.last()));
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(tdb.count("ENTREPRISES_CONTACTS"), 1); // the whole cascade was rolled back
    }
};
CADRELLE_TEST(TestCompanyWrites)

#include "tst_companies.moc"
