/*
 * Drives the delivery-order editing store TcdsLivraisons2013 against a test database. Each case
 * points the store at the database, opens or loads one order, edits fields and posts, then reads
 * the table back with plain SQL to see what the post really wrote. The first class covers id
 * generation, refusal of invoiced orders and of orders without a site, invoice-number and currency
 * conversions, and the all-or-nothing write. The second class covers the ranked list of natures in
 * LIVRAISONS_NATURE: how it is counted up, how it is kept to ten entries by date, and how its
 * update goes with the order's own write. MessageRecorder captures the messages the store shows,
 * so tests can check their exact text.
 */
#include "MessageRecorder.h"
#include "OrderFixture.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2013.h"
#include "platform/money/Currency.h"

#include <QTest>

using platform::Currency;

namespace
{

// Currency a freshly opened store reports, and the text the euro cases compare against.
const QString kEuro = QStringLiteral("€");

// The editing store on one order, loaded the way the edit window does.
void loadOne(TcdsLivraisons2013 &store, TestDatabase &tdb, int id)
{
    store.SetUIBDatabase(&tdb.db());
    store.OpenLivraison(id);
}

// Reads one column, or any SQL expression, of the order with the given id as text, so a test
// checks what reached the table rather than what the store holds; column is pasted into the query
// as it stands.
QString stored(TestDatabase &tdb, const QString &column, int id)
{
    return tdb.scalar(QString("select %1 from LIVRAISONS0 where S_ID = %2").arg(column).arg(id)).toString();
}

// Seeds a nature with a use count and a record date in the first month of the seeded year, the day
// padded to two digits, so 3 is written as 03.
void insertNature(TestDatabase &tdb, const QString &nature, int occurrence, int day)
{
    tdb.exec(QString("insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values ('%1', %2, '2026-01-%3')")
                 .arg(nature)
                 .arg(occurrence)
                 .arg(day, 2, 10, QChar('0')));
}

} // namespace

class TestLivraisonsEditStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // New order: the sequence restarted at 1199 gives 1200 to the appended row, and every text
    // field set here, including currency signs other than the euro, must reach the table
    // unchanged.
    void emptyOnOpenThenNewOrderSavedWhole()
    {
        TestDatabase tdb;
        tdb.exec("ALTER SEQUENCE GEN_LIVRAISONS_ID RESTART WITH 1199");
        OrderRow{5, 1}.insert(tdb);
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&tdb.db());
        // With no order loaded, open() leaves the store empty, and Monnaie() already reports the
        // euro.
        store.open();
        QVERIFY(store.isEmpty());
        QCOMPARE(store.Monnaie(), kEuro);
        store.append();
        store.field("S_ID_SITE").setAsInteger(2);
        store.field("S_SUIVI").setAsString("Prête");
        store.field("C_COLIS_PAL").setAsString("palette(s)");
        store.field("S_REF_CLIENT").setAsString("BC-2026-17");
        store.field("C_PRIX_CONVENU").setAsCurrency(Currency::parse("86,40"));
        store.field("C_MONNAIE_CONVENU").setAsString(kEuro);
        store.field("C_PRIX_CONVENU_DETAIL").setAsString("Base 80 € + gazole 6,40 €");
        store.field("C_MONNAIE_PORT_AVANCE").setAsString("£");
        store.field("S_MONNAIE_CA").setAsString("FF");
        store.field("S_FACTURE_DATE").setAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        MessageRecorder messages;
        // A clean post returns true and shows no message at all.
        QVERIFY(store.post());
        QCOMPARE(messages.texts, QStringList());
        QVERIFY(!tdb.db().connected()); // every write ends disconnected
        QCOMPARE(store.field("S_ID").asInteger(), 1200);
        QCOMPARE(stored(tdb,
                        "C_COLIS_PAL || '|' || S_REF_CLIENT || '|' || C_MONNAIE_CONVENU || '|' || "
                        "C_PRIX_CONVENU_DETAIL || '|' || C_MONNAIE_PORT_AVANCE || '|' || S_MONNAIE_CA",
                        1200),
                 QString("palette(s)|BC-2026-17|€|Base 80 € + gazole 6,40 €|£|FF"));
        // The invoice date assigned above is not kept: the test expects a null column for it.
        QVERIFY(tdb.scalar("select S_FACTURE_DATE from LIVRAISONS0 where S_ID = 1200").isNull());
    }

    // An order carrying invoice number 12 cannot be changed: post fails with the invoiced message,
    // the store stays in Edit so the user's changes remain, and the row keeps its old status.
    void invoicedOrderRefused()
    {
        TestDatabase tdb;
        OrderRow{40, 1, "Alpha", "Livrée", at(1), at(2), 12}.insert(tdb);
        TcdsLivraisons2013 store;
        loadOne(store, tdb, 40);
        QCOMPARE(store.field("S_FACTURE_NUM").asInteger(), 12);
        store.edit();
        store.field("S_SUIVI").setAsString("R_Livrée");
        MessageRecorder messages;
        QVERIFY(!store.post());
        QCOMPARE(messages.texts, QStringList{"Impossible de modifier une livraison facturée"});
        QCOMPARE(store.state(), platform::RecordSet::State::Edit);
        QCOMPARE(stored(tdb, "S_SUIVI", 40), QString("Livrée"));
    }

    // A site of 0 and a null site both count as no site.
    void noSiteRefused_data()
    {
        QTest::addColumn<QVariant>("site");
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("empty") << QVariant();
    }
    // A new order without a site is refused before anything is inserted, so LIVRAISONS0 stays
    // empty.
    void noSiteRefused()
    {
        QFETCH(QVariant, site);
        TestDatabase tdb;
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        store.append();
        store.field("S_ID_SITE").setValue(site);
        store.field("S_SUIVI").setAsString("Prête");
        MessageRecorder messages;
        QVERIFY(!store.post());
        QCOMPARE(
            messages.texts,
            QStringList{"Impossible d'enregistrer une livraison pour un utilisateur n'ayant pas de dépot renseigné"});
        QCOMPARE(tdb.count("LIVRAISONS0"), 0);
    }

    // What the invoice number loaded with the order becomes when an unrelated field is saved: -1
    // and null are written as null, while 0 is written as 0.
    void invoiceNumberWritten_data()
    {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QVariant>("written");
        QTest::newRow("-1 as null") << QVariant(-1) << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
        QTest::newRow("0") << QVariant(0) << QVariant(0);
    }
    // Only C_POIDS is changed, yet the loaded invoice number is written back through the store and
    // compared with the expected column, null against null or value against value.
    void invoiceNumberWritten()
    {
        QFETCH(QVariant, number);
        QFETCH(QVariant, written);
        TestDatabase tdb;
        OrderRow{41, 1, "Alpha", "Livrée", at(1), at(2), number}.insert(tdb);
        TcdsLivraisons2013 store;
        loadOne(store, tdb, 41);
        store.edit();
        store.field("C_POIDS").setAsInteger(310);
        QVERIFY(store.post());
        QCOMPARE(stored(tdb, "C_POIDS", 41), QString("310"));
        const QVariant value = tdb.scalar("select S_FACTURE_NUM from LIVRAISONS0 where S_ID = 41");
        QCOMPARE(value.isNull(), written.isNull());
        if (!written.isNull())
            QCOMPARE(value.toInt(), written.toInt());
    }

    // Character code 128 in the currency and detail columns is shown as €, also inside longer
    // text, and assigning code 128 through the store stores €.
    void euroOfCode128ReadAndWrittenAsEuro()
    {
        TestDatabase tdb;
        OrderRow row{42, 1};
        row.more = {{"C_MONNAIE_CONVENU", QString(QChar(0x80))},
                    {"C_PRIX_CONVENU_DETAIL", QString("12 %1 HT").arg(QChar(0x80))},
                    {"C_MONNAIE_FACTURE", QString(QChar(0x80))}};
        row.insert(tdb);
        TcdsLivraisons2013 store;
        loadOne(store, tdb, 42);
        QCOMPARE(store.field("C_MONNAIE_CONVENU").asString(), kEuro);
        QCOMPARE(store.field("C_PRIX_CONVENU_DETAIL").asString(), QString("12 € HT"));
        store.edit();
        store.field("C_MONNAIE_CONVENU").setAsString(QString(QChar(0x80)));
        QVERIFY(store.post());
        QCOMPARE(stored(tdb, "C_MONNAIE_CONVENU", 42), kEuro);
    }

    // The row and its currencies are one write: when the currencies cannot be written, nothing is.
    void currenciesWrittenWithTheRowOrNotAtAll()
    {
        TestDatabase tdb;
        // The constraint rejects the currency value 'XX', giving the post a write the database
        // refuses.
        tdb.exec("alter table LIVRAISONS0 add constraint CHK_MONNAIE check (C_MONNAIE_VALEUR is null or "
                 "C_MONNAIE_VALEUR <> 'XX')");
        OrderRow row{43, 1};
        row.more = {{"C_POIDS", 100}, {"C_MONNAIE_VALEUR", "€"}};
        row.insert(tdb);
        TcdsLivraisons2013 store;
        loadOne(store, tdb, 43);
        store.edit();
        store.field("C_POIDS").setAsInteger(250);
        store.field("C_MONNAIE_VALEUR").setAsString("XX");
        MessageRecorder messages;
        // post() still returns true; the refusal shows only as one message, and neither the weight
        // nor the currency changed in the table (100 and € as inserted).
        QVERIFY(store.post());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(" obBeforePost opération impossible = "), qPrintable(messages.last()));
        QCOMPARE(stored(tdb, "C_POIDS || C_MONNAIE_VALEUR", 43), QString("100€"));
    }

    // Loading lists through SelectOrders with a bound parameter, and through getData with a query
    // run elsewhere, must read every matching row and write none back.
    void selectDataAndGetDataLoadWithWriteBackOff()
    {
        TestDatabase tdb;
        OrderRow a{50, 1, "Alpha", "Livrée", at(1), at(2), 3};
        a.more = {{"S_REF_CLIENT", "R-50"}, {"S_FACTURE_DATE", at(9, 12, QTime(15, 0))}};
        a.insert(tdb);
        OrderRow{51, 1, "Beta", "Livrée", at(1), at(2)}.insert(tdb);
        OrderRow{52, 2, "Alpha", "Livrée", at(1), at(2)}.insert(tdb);
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&tdb.db());
        // sSite = 1 keeps orders 50 and 51 and leaves out order 52 of site 2; the first record
        // shown is 50.
        store.SelectOrders({"select * from LIVRAISONS0 where S_ID_SITE = :sSite order by S_ID", {{"sSite", 1}}});
        QCOMPARE(store.recordCount(), 2);
        QVERIFY(store.UpdateBase);
        QCOMPARE(store.field("S_REF_CLIENT").asString(), QString("R-50"));
        QCOMPARE(store.field("S_FACTURE_NUM").asInteger(), 3);
        // The invoice date was inserted with a 15:00 time; the store is expected to give it at
        // midnight of the same day.
        QCOMPARE(store.field("S_FACTURE_DATE").asDateTime(), QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
        // Still three rows: loading wrote nothing back.
        QCOMPARE(tdb.count("LIVRAISONS0"), 3);

        fb::Database printDb;
        TestDatabase::configure(printDb, tdb.path());
        // The query runs in a transaction of a separate connection to the same file, so getData
        // reads from a statement the store does not own.
        fb::Transaction own(printDb);
        fb::Statement query(own, "select * from LIVRAISONS0 where T_NOM = :t order by S_ID");
        query.setString("t", "Alpha");
        query.execute();
        // Write-back is off while getData copies the Alpha rows, 50 and 52 across both sites, and
        // is restored right after.
        store.SetUpdateBase(false);
        store.getData(query);
        store.SetUpdateBase(true);
        QCOMPARE(store.recordCount(), 2);
        QCOMPARE(store.field("S_ID").asInteger(), 50);
    }

    // A database file that does not exist: OpenLivraison still leaves an active, empty store and
    // reports exactly one message beginning with the fetch error text.
    void unreachableDatabaseReportedOnOpen()
    {
        TestDatabase tdb;
        fb::Database missing;
        TestDatabase::configure(missing, tdb.path() + ".absent");
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&missing);
        MessageRecorder messages;
        store.OpenLivraison(1);
        QVERIFY(store.isActive());
        QVERIFY(store.isEmpty());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("Impossible de récupérer les données, erreur: "),
                 qPrintable(messages.last()));
    }
};
CADRELLE_TEST(TestLivraisonsEditStore)

class TestLivraisonsRankedNatures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each setNature call writes straight to LIVRAISONS_NATURE without any post; two calls leave a
    // count of 2.
    void usesCountedUp()
    {
        TestDatabase tdb;
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&tdb.db());
        store.setNature("Palettes");
        store.setNature("Palettes");
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'Palettes'").toInt(), 2);
        // another letter case counts the same nature up, written as typed
        store.setNature("PALETTES");
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'PALETTES'").toInt(), 3);
    }

    // Ten natures are seeded with counts 19 down to 10 on days 1 to 10, so Nature 1 is the oldest
    // and most used and Nature 10 the newest and least used. Once Nature 1 is recorded again,
    // Nature 2 is the oldest, and adding Vrac removes it rather than the least used Nature 10: the
    // list stays at ten and drops by date.
    void eleventhNatureRemovesTheLeastRecent()
    {
        TestDatabase tdb;
        for (int i = 1; i <= 10; ++i)
            insertNature(tdb, QString("Nature %1").arg(i), 20 - i, i);
        TcdsLivraisons2013 store;
        store.SetUIBDatabase(&tdb.db());
        store.setNature("Nature 1"); // recorded again: now the most recent
        store.setNature("Vrac");
        QCOMPARE(tdb.count("LIVRAISONS_NATURE"), 10);
        QCOMPARE(tdb.scalar("select count(*) from LIVRAISONS_NATURE where NATURE = 'Nature 2'").toInt(), 0);
        // Recording again adds one to the count: 19 becomes 20.
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'Nature 1'").toInt(), 20);
    }

    // Posting an order with C_NATURE set counts that nature up once: 4 becomes 5.
    void savingAnOrderRecordsItsNature()
    {
        TestDatabase tdb;
        insertNature(tdb, "Colis", 4, 1);
        OrderRow{60, 1}.insert(tdb);
        TcdsLivraisons2013 store;
        loadOne(store, tdb, 60);
        store.edit();
        store.field("C_NATURE").setAsString("Colis");
        QVERIFY(store.post());
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'Colis'").toInt(), 5);
    }

    // The nature is ranked by the order's own write: both are written, or neither when the order is refused.
    void theNatureGoesWithTheOrdersWrite_data()
    {
        QTest::addColumn<bool>("newOrder");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("comment"); // the length of its internal comment
        QTest::newRow("an order changed") << false << false << 20;
        QTest::newRow("an order changed, its comment a blob of its own") << false << false << 5000;
        QTest::newRow("a new order") << true << false << 0;
        QTest::newRow("an order the database refuses") << false << true << 20;
    }
    // The trigger raises its exception on any update of LIVRAISONS0, so only a changed order can
    // be refused; a new order is inserted and never meets it. Refused, the nature count stays at 4
    // and the single message carries the trigger's text; otherwise the order is saved once with
    // weight 321 and the count reaches 5.
    void theNatureGoesWithTheOrdersWrite()
    {
        QFETCH(bool, newOrder);
        QFETCH(bool, refused);
        QFETCH(int, comment);
        TestDatabase tdb;
        insertNature(tdb, "Colis", 4, 1);
        OrderRow{60, 1}.insert(tdb);
        if (refused) {
            tdb.exec("create exception E_ORDER_REFUSED 'livraison refusée'");
            tdb.exec("create trigger T_ORDER_REFUSED for LIVRAISONS0 before update as begin exception "
                     "E_ORDER_REFUSED; end");
        }
        MessageRecorder messages;
        TcdsLivraisons2013 store;
        if (newOrder) {
            store.SetUIBDatabase(&tdb.db());
            store.open();
            store.append();
            store.field("S_ID_SITE").setAsInteger(1);
        } else {
            loadOne(store, tdb, 60);
            store.edit();
        }
        store.field("C_NATURE").setAsString("Colis");
        store.field("C_POIDS").setAsInteger(321);
        // The comment is é repeated; its length is checked back in characters with char_length.
        if (comment > 0)
            store.field("S_COMMENTAIRE_INTERNE").setAsString(QString(comment, QChar(u'é')));
        store.post();
        const int saved =
            tdb.scalar("select count(*) from LIVRAISONS0 where C_POIDS = 321 and C_NATURE = 'Colis'").toInt();
        const int uses = tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'Colis'").toInt();
        if (refused) {
            QCOMPARE(saved, 0);
            QCOMPARE(uses, 4);
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.last().startsWith(" obBeforePost opération impossible = ") &&
                         messages.last().contains("livraison refusée"),
                     qPrintable(messages.last()));
        } else {
            QCOMPARE(saved, 1);
            QCOMPARE(uses, 5);
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" | ")));
            if (comment > 0)
                QCOMPARE(
                    tdb.scalar("select char_length(S_COMMENTAIRE_INTERNE) from LIVRAISONS0 where S_ID = 60").toInt(),
                    comment);
        }
        // A new order adds a second row beside order 60; otherwise order 60 is the only row.
        QCOMPARE(tdb.count("LIVRAISONS0"), newOrder && !refused ? 2 : 1);
    }
};
CADRELLE_TEST(TestLivraisonsRankedNatures)

#include "tst_livraisons2013.moc"
