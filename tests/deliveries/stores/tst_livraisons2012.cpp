/*
 * Tests the TcdsLivraisons2012 deliveries store against a TestDatabase seeded with OrderRow rows.
 * The tests cover which orders each filter lists and in what order, and whether RefreshOrder gives
 * the same result as a whole reload. They also cover values worked out on loading (margin,
 * day-only dates, payer fields, long comments), writes (numbering, pickup stamping, kept times,
 * refused posts, deletion) and upkeep of the nature list. Each test builds its own database and
 * attaches a store with SetUIBDatabase before any filter, open or post. A MessageRecorder made
 * before the calls under check collects the messages they show; most tests expect none unless they
 * provoke an error on purpose.
 */
#include "MessageRecorder.h"
#include "OrderFixture.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "platform/money/Currency.h"

#include <QTest>
#include <functional>
#include <map>

using platform::Currency;

namespace
{

// First and last day of the period passed to every dated filter and to showAll; the fixture puts
// rows just inside and just outside each of the two bounds.
const QDate kDebut(2026, 12, 1);
const QDate kFin(2026, 12, 10);

// Orders of two sites, several carriers, every status, and dates on both sides of the period 1-10/12/2026.
void insertFixture(TestDatabase &tdb)
{
    // Carrier name used for pickups. Orders 104 and 118 carry it and stay out of the ready,
    // delivered and full lists, yet 118 still shows for its paying client in UnClient and
    // UnClientLivre.
    const QString e = QStringLiteral("Enlèvement");
    // Each row gives, in order, the order number, site, carrier, status, creation date, delivery
    // date, invoice number and payer; empty braces mark a value not given. The site 2 rows 105 and
    // 107 check that the site is kept apart for every status.
    const std::vector<OrderRow> rows = {
        {101, 1, "Alpha", "Prête", at(5), {}, {}, 3},
        {102, 1, "Beta", "Commandée", at(6), {}, {}, {}},
        {103, 1, "Alpha", "CdeTCP", at(4), {}, {}, {}},
        {104, 1, e, "Prête", at(7), {}, {}, {}},
        {105, 2, "Alpha", "Prête", at(5), {}, {}, {}},
        {106, 1, "Alpha", "R_Cdée", at(3), {}, {}, {}},
        {107, 2, "Alpha", "R_Cdée", at(3), {}, {}, {}},
        {108, 1, "Alpha", "Ramassée", at(2), {}, {}, {}},
        {109, 1, "Beta", "R_Rssée", at(2), {}, {}, {}},
        {110, 1, "Alpha", "Livrée", at(20, 11), at(1, 12, QTime(0, 0)), 3, 3},
        {111, 1, "Beta", "Livrée", at(21, 11), at(10, 12, QTime(23, 30)), {}, {}},
        {112, 1, "Alpha", "Livrée", at(22, 11), at(30, 11, QTime(23, 59)), {}, {}},
        {113, 1, "Alpha", "Livrée", at(23, 11), at(11, 12, QTime(0, 0)), {}, {}},
        {114, 1, "Alpha", "R_Livrée", at(24, 11), at(5), -1, {}},
        {115, 1, "Alpha", "TCPok", at(10, 12, QTime(18, 0)), {}, {}, 3},
        {116, 1, {}, "Prête", at(8), {}, {}, {}},
        {117, 1, "Alpha", "Prête", at(30, 11, QTime(23, 59)), {}, {}, {}},
        {118, 1, e, "Livrée", at(2), at(3), {}, 3},
    };
    for (const OrderRow &row : rows)
        row.insert(tdb);
}

// Collects S_ID of every row from the first on, in the store's own order, so comparing with a list
// checks both which orders are shown and their order. If first() returns false on an empty store,
// the loop ends at once and the result is an empty list.
QList<int> ids(TcdsLivraisons2012 &store)
{
    QList<int> result;
    for (bool more = store.first(); more && !store.eof(); more = store.next())
        result << store.field("S_ID").asInteger();
    return result;
}

using Filter = std::function<void(TcdsLivraisons2012 &)>;

// Maps each data-row name of filterListsItsOrdersInOrder to the filter call it runs. The names
// must match exactly: the lookup uses std::map::at, which throws std::out_of_range for an unknown
// key.
const std::map<QString, Filter> &filters()
{
    // Built once, on the first call, as a function-local static shared by all data rows. Every
    // filter uses site 1; the dated ones take kDebut and kFin, except UnClientLivre, whose start
    // is a month earlier.
    static const std::map<QString, Filter> all = {
        {"TtesLivPretes", [](auto &s) { s.FiltresTtesLivPretes(1); }},
        {"UTLivPretes", [](auto &s) { s.FiltresUTLivPretes(1, "Alpha"); }},
        {"TltsLivCommandee", [](auto &s) { s.FiltresTltsLivCommandee(1); }},
        {"UTLivCommandee", [](auto &s) { s.FiltresUTLivCommandee(1, "Alpha"); }},
        {"TltsLivRamassee", [](auto &s) { s.FiltresTltsLivRamassee(1); }},
        {"UTLivRamassee", [](auto &s) { s.FiltresUTLivRamassee(1, "Beta"); }},
        {"TltsLivLivree toutes", [](auto &s) { s.FiltresTltsLivLivree(1, "toutes", kDebut, kFin); }},
        {"TltsLivLivree oui", [](auto &s) { s.FiltresTltsLivLivree(1, "oui", kDebut, kFin); }},
        {"TltsLivLivree non", [](auto &s) { s.FiltresTltsLivLivree(1, "non", kDebut, kFin); }},
        {"UTLivLivree", [](auto &s) { s.FiltresUTLivLivree(1, "Alpha", kDebut, kFin); }},
        {"TltsLivReclamation", [](auto &s) { s.FiltresTltsLivReclamation(1, kDebut, kFin); }},
        {"UTLivReclamation", [](auto &s) { s.FiltresUTLivReclamation(1, "Beta", kDebut, kFin); }},
        {"TltsLivToutes", [](auto &s) { s.FiltresTltsLivToutes(1, kDebut, kFin); }},
        {"UneLivraison", [](auto &s) { s.FiltreUneLivraison(111); }},
        {"UnClient", [](auto &s) { s.FiltresUnClient(3, kDebut, kFin); }},
        {"UnClientLivre", [](auto &s) { s.FiltresUnClientLivre(3, QDate(2026, 11, 1), kFin); }},
        {"LastTen", [](auto &s) { s.FiltreLastTen(); }},
        {"carrier with a quote", [](auto &s) { s.FiltresUTLivPretes(1, "Alpha' or '1'='1"); }},
    };
    return all;
}

} // namespace

// Runs every filter on the same fixture and checks which orders it lists and their order. It then
// checks that a new filter replaces the previous rows, and that open and RefreshData read the
// database again.
class TestLivraisonsFilters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each data row names an entry of filters() and gives the S_ID list in display order. The
    // expected order differs by filter: the ready list is newest creation first (116 before 102
    // before 101), the ordered list oldest first (106, 103, 102). The full list groups by carrier:
    // the order without a carrier first, then Alpha by descending number (115 down to 101), then
    // Beta (109, 102).
    void filterListsItsOrdersInOrder_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("expected");
        // no carrier name is not a pickup; other site's orders and pickups never show
        QTest::newRow("TtesLivPretes") << "TtesLivPretes" << QList<int>{116, 102, 101, 103, 117};
        // As above but for carrier Alpha only. The ready lists take statuses Prête, Commandée and
        // CdeTCP with no date bound, so 117, created before the period, is listed.
        QTest::newRow("UTLivPretes") << "UTLivPretes" << QList<int>{101, 103, 117};
        // R_Cdée of site 2 (107) stays out
        QTest::newRow("TltsLivCommandee") << "TltsLivCommandee" << QList<int>{106, 103, 102};
        // For Alpha alone only 106 is expected; Alpha's CdeTCP order 103, listed for all carriers
        // above, is not.
        QTest::newRow("UTLivCommandee") << "UTLivCommandee" << QList<int>{106};
        // Ramassée and R_Rssée orders of site 1; both were created on the same day.
        QTest::newRow("TltsLivRamassee") << "TltsLivRamassee" << QList<int>{108, 109};
        QTest::newRow("UTLivRamassee") << "UTLivRamassee" << QList<int>{109};
        // delivered on the first day at 00:00 and on the last day at 23:30 are in, the day around are out
        QTest::newRow("TltsLivLivree toutes") << "TltsLivLivree toutes" << QList<int>{114, 111, 110};
        // Only 110, which has a positive invoice number, is expected. Order 114, with invoice -1,
        // falls in neither the oui nor the non list, only in toutes.
        QTest::newRow("TltsLivLivree oui") << "TltsLivLivree oui" << QList<int>{110};
        // a negative invoice number is not "no invoice"
        QTest::newRow("TltsLivLivree non") << "TltsLivLivree non" << QList<int>{111};
        // Alpha's delivered and R_Livrée orders of the period; 111, of Beta, drops out.
        QTest::newRow("UTLivLivree") << "UTLivLivree" << QList<int>{114, 110};
        // Claims are the R_ statuses. Order 114 (R_Livrée) is delivered inside the period but
        // created before it, and is not expected.
        QTest::newRow("TltsLivReclamation") << "TltsLivReclamation" << QList<int>{106, 109};
        QTest::newRow("UTLivReclamation") << "UTLivReclamation" << QList<int>{109};
        // created on the last day at 18:00 is in, the day before the period is out
        QTest::newRow("TltsLivToutes") << "TltsLivToutes" << QList<int>{116, 115, 108, 106, 103, 101, 109, 102};
        QTest::newRow("UneLivraison") << "UneLivraison" << QList<int>{111};
        // Payer 3 with a creation date in the period, newest first. Order 110 also has payer 3 but
        // was created before the period; 118 shows although its carrier is the pickup one.
        QTest::newRow("UnClient") << "UnClient" << QList<int>{115, 101, 118};
        // Delivered orders of payer 3 over a range starting a month earlier; 101 and 115, of the
        // same payer, are not delivered and stay out.
        QTest::newRow("UnClientLivre") << "UnClientLivre" << QList<int>{110, 118};
        // The ten highest order numbers, highest first, whatever their status or carrier, the
        // pickup order 118 included.
        QTest::newRow("LastTen") << "LastTen" << QList<int>{118, 117, 116, 115, 114, 113, 112, 111, 110, 109};
        // The carrier text holds quotes and an or-clause. An empty list with no message is
        // expected: the text is taken as a carrier name that no order has.
        QTest::newRow("carrier with a quote") << "carrier with a quote" << QList<int>{};
    }
    // A fresh database per data row keeps the filters from seeing each other's rows. The recorder
    // is created before the filter so any message it shows is caught.
    void filterListsItsOrdersInOrder()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, expected);
        TestDatabase tdb;
        insertFixture(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        MessageRecorder messages;
        filters().at(filter)(store);
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(ids(store), expected);
        // A filter is expected to leave the database disconnected once its rows are read.
        QVERIFY(!tdb.db().connected());
    }

    // Site 2 has no Ramassée order at all. The empty result shows the second filter starts from an
    // empty store rather than adding to the two rows the first one loaded.
    void eachFilterEmptiesTheStoreFirst()
    {
        TestDatabase tdb;
        insertFixture(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltresTltsLivRamassee(1);
        QCOMPARE(store.recordCount(), 2);
        store.FiltresUTLivRamassee(2, "Alpha");
        QCOMPARE(store.recordCount(), 0);
    }

    // open() without a filter loads ten rows with 101 current. After 101 is deleted straight in
    // the table, RefreshData makes 102 current, so the refresh reads the table again rather than
    // reusing the loaded rows.
    void openingLoadsTheSelectAndRefreshReloads()
    {
        TestDatabase tdb;
        insertFixture(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 10);
        QCOMPARE(store.field("S_ID").asInteger(), 101);
        tdb.exec("delete from LIVRAISONS0 where S_ID = 101");
        store.RefreshData();
        QCOMPARE(store.field("S_ID").asInteger(), 102);
    }
};
CADRELLE_TEST(TestLivraisonsFilters)

// After an order changed in its window the board runs its filter again through RefreshOrder: it shows what a whole
// load would show, reading only the changed order's row when the list is otherwise the same.
class TestLivraisonsRefreshOrder : public QObject
{
    Q_OBJECT
private:
    // Every row of the store, each as its values' texts, in the order shown.
    static QStringList content(TcdsLivraisons2012 &store)
    {
        QStringList rows;
        for (int row = 0; row < store.rowCount(); ++row) {
            QStringList values;
            // Each value is tagged with its field name, so a column that differs shows by name
            // when QCOMPARE fails.
            for (const auto &f : store.fields())
                values << f->name() + '=' + store.valueAt(row, f->index()).toString();
            rows << values.join('|');
        }
        return rows;
    }
    // The reload used by every test here: the full list of site 1 over the period. Its expected
    // order groups rows by carrier, so a carrier change moves a row.
    static void showAll(TcdsLivraisons2012 &store) { store.FiltresTltsLivToutes(1, kDebut, kFin); }

private Q_SLOTS:
    // Each row names the order changed and the SQL that changes it after the board has loaded.
    // Zeta sorts after Beta, so 108 moves from the Alpha group to the end. A site change takes 108
    // out or brings 107 in, 130 is new, and 105 belongs to site 2, which is never shown.
    void showsWhatAWholeLoadShows_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("change");
        QTest::newRow("in place") << 108 << "update LIVRAISONS0 set C_POIDS = 1234, S_COMMENTAIRE_INTERNE = 'vu' "
                                            "where S_ID = 108";
        QTest::newRow("payer and day") << 108 << "update LIVRAISONS0 set P_ID = 3, S_DATE_LIVRAISON = "
                                                 "'2026-12-09 17:45:00' where S_ID = 108";
        QTest::newRow("moved by its carrier") << 108 << "update LIVRAISONS0 set T_NOM = 'Zeta' where S_ID = 108";
        QTest::newRow("out of the list") << 108 << "update LIVRAISONS0 set S_ID_SITE = 2 where S_ID = 108";
        QTest::newRow("into the list") << 107 << "update LIVRAISONS0 set S_ID_SITE = 1 where S_ID = 107";
        QTest::newRow("new") << 130 << "insert into LIVRAISONS0 (S_ID, S_ID_SITE, T_NOM, S_SUIVI, S_DATE_CREATION) "
                                       "values (130, 1, 'Alpha', 'Prête', '2026-12-06 10:00:00')";
        QTest::newRow("deleted") << 108 << "delete from LIVRAISONS0 where S_ID = 108";
        QTest::newRow("not shown") << 105 << "update LIVRAISONS0 set C_POIDS = 5 where S_ID = 105";
    }
    // The board loads, then the database changes, then RefreshOrder gets the changed number and a
    // callback that runs the whole filter again. A second store loaded from scratch gives the
    // reference that the board must match value for value and row for row.
    void showsWhatAWholeLoadShows()
    {
        QFETCH(int, order);
        QFETCH(QString, change);
        TestDatabase tdb;
        insertFixture(tdb);
        // Company 3 with a Clients category gives payer 3 a name and a code, so the payer and day
        // case changes visible columns.
        tdb.exec("insert into ENTREPRISES (ID, NOM, CODE_POSTAL, VILLE) values (3, 'Dauphiné Bois', '38130', "
                 "'Échirolles')");
        tdb.exec("insert into ENTREPRISES_CATEGORIES (ID, ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                 "(1, 3, 'Cli0000000042', 'Clients')");
        TcdsLivraisons2012 board;
        board.SetUIBDatabase(&tdb.db());
        showAll(board);
        // The change comes after the board has loaded, so only RefreshOrder can bring it in.
        tdb.exec(change);
        MessageRecorder messages;
        board.RefreshOrder(order, [&] { showAll(board); });
        QCOMPARE(messages.texts, QStringList());
        TcdsLivraisons2012 whole;
        whole.SetUIBDatabase(&tdb.db());
        showAll(whole);
        QCOMPARE(content(board), content(whole));
    }

    // The list the same, only the changed order is read again: another order changed meanwhile shows at the next
    // whole load.
    void readsTheChangedOrderAlone()
    {
        TestDatabase tdb;
        insertFixture(tdb);
        TcdsLivraisons2012 board;
        board.SetUIBDatabase(&tdb.db());
        showAll(board);
        // Both 108 and 109 change, but only 108 is passed to RefreshOrder. The weight does not
        // move a row, so the list stays the same and 109 keeps its old, null weight until showAll
        // loads everything again.
        tdb.exec("update LIVRAISONS0 set C_POIDS = 10 where S_ID in (108, 109)");
        board.RefreshOrder(108, [&] { showAll(board); });
        QVERIFY(board.locate("S_ID", 108));
        QCOMPARE(board.field("C_POIDS").asInteger(), 10);
        QVERIFY(board.locate("S_ID", 109));
        QVERIFY(board.field("C_POIDS").isNull());
        showAll(board);
        QVERIFY(board.locate("S_ID", 109));
        QCOMPARE(board.field("C_POIDS").asInteger(), 10);
    }

    // A store sorted on its own loads whole: its rows are not in the filter's order.
    void aSortedStoreLoadsWhole()
    {
        TestDatabase tdb;
        insertFixture(tdb);
        TcdsLivraisons2012 board;
        board.SetUIBDatabase(&tdb.db());
        showAll(board);
        // Sorting on C_POIDS puts rows in an order the filter does not give. RefreshOrder
        // therefore runs the callback, and 109's new weight shows at once, unlike in
        // readsTheChangedOrderAlone.
        board.setIndexFieldNames("C_POIDS");
        tdb.exec("update LIVRAISONS0 set C_POIDS = 10 where S_ID in (108, 109)");
        board.RefreshOrder(108, [&] { showAll(board); });
        QVERIFY(board.locate("S_ID", 109));
        QCOMPARE(board.field("C_POIDS").asInteger(), 10);
    }
};
CADRELLE_TEST(TestLivraisonsRefreshOrder)

class TestLivraisonsLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Margin cases: with agreed price a and advance port p, the expected margin is (p - a) / a ×
    // 100. For example, 120 on 100 gives 20, and 60 on 80 gives -25. A zero agreed price, a zero
    // port or no agreed price give an empty margin.
    void pricesMarginAndDatesAsLoaded_data()
    {
        QTest::addColumn<QVariant>("convenu");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<QVariant>("marge"); // null: empty
        QTest::newRow("120 on 100") << QVariant(100) << QVariant(120) << QVariant(20);
        QTest::newRow("agreed 0") << QVariant(0) << QVariant(120) << QVariant();
        QTest::newRow("port 0") << QVariant(100) << QVariant(0) << QVariant();
        QTest::newRow("no agreed price") << QVariant() << QVariant(50) << QVariant();
        QTest::newRow("selling below cost") << QVariant(80) << QVariant(60) << QVariant(-25);
    }
    // Order 7 is stored with times on all three dates, and the store is expected to give each back
    // at midnight of the same day. The margin's display text is compared after commas become dots,
    // so 20 must show as 20.00 whichever decimal sign is used.
    void pricesMarginAndDatesAsLoaded()
    {
        QFETCH(QVariant, convenu);
        QFETCH(QVariant, port);
        QFETCH(QVariant, marge);
        TestDatabase tdb;
        OrderRow row{7, 1, "Alpha", "Ramassée", at(3, 12, QTime(9, 41)), at(4, 12, QTime(17, 5))};
        row.more = {
            {"C_PRIX_CONVENU", convenu}, {"C_PORT_AVANCE", port}, {"S_DATE_ENLEVEMENT", at(3, 12, QTime(14, 25))}};
        row.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(7);
        QCOMPARE(store.recordCount(), 1);
        if (marge.isNull()) {
            QVERIFY(store.field("C_MARGE").isNull());
        } else {
            QCOMPARE(store.field("C_MARGE").asCurrency(), Currency::fromUnits(marge.toInt()));
            QCOMPARE(store.field("C_MARGE").displayText().replace(',', '.'), marge.toString() + ".00");
        }
        // A port of zero or less is expected to load as null; above zero, nothing is checked here.
        if (port.toInt() <= 0)
            QVERIFY(store.field("C_PORT_AVANCE").isNull());
        QCOMPARE(store.field("S_DATE_ENLEVEMENT").asDateTime(), QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
        QCOMPARE(store.field("S_DATE_CREATION").asDateTime(), QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
        QCOMPARE(store.field("S_DATE_LIVRAISON").asDateTime(), QDateTime(QDate(2026, 12, 4), QTime(0, 0)));
    }

    // A negative invoiced cost and a zero turnover load as null, while a zero local price stays a
    // value, so the positive-only rule applies to those two columns alone. No pickup date was
    // given, and it loads null.
    void invoicedCostAndTurnoverOnlyWhenPositive()
    {
        TestDatabase tdb;
        OrderRow row{8, 1, "Alpha", "Livrée", at(3)};
        row.more = {{"C_PRIX_FACTURE", -4}, {"S_CA", 0}, {"C_PRIX_LOCAL", 0}};
        row.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(8);
        QVERIFY(store.field("C_PRIX_FACTURE").isNull());
        QVERIFY(store.field("S_CA").isNull());
        QVERIFY(!store.field("C_PRIX_LOCAL").isNull());
        QVERIFY(store.field("S_DATE_ENLEVEMENT").isNull());
    }

    // Order 9 has payer 3, a company with a Clients category row, so its own code and type are
    // replaced by the company's. Client is built as name, postal code and town joined by hyphens.
    // Order 10 names payer 77, which is absent from ENTREPRISES.
    void payingClientLookedUp()
    {
        TestDatabase tdb;
        tdb.exec("insert into ENTREPRISES (ID, NOM, RUE_1, RUE_2, CODE_POSTAL, VILLE, PAYS) values "
                 "(3, 'Dauphiné Bois', '4 rue du Port', 'ZI Sud', '38130', 'Échirolles', 'France')");
        tdb.exec("insert into ENTREPRISES_CATEGORIES (ID, ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                 "(1, 3, 'Cli0000000042', 'Clients')");
        OrderRow known{9, 1, "Alpha", "Prête", at(3), {}, {}, 3};
        known.more = {{"P_ID_COURANT", "ancien"}, {"P_TYPE", "Clients"}};
        known.insert(tdb);
        OrderRow gone{10, 1, "Alpha", "Prête", at(2), {}, {}, 77};
        gone.more = {{"P_ID_COURANT", "Cli0000000077"}};
        gone.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltresTtesLivPretes(1);
        QVERIFY(store.locate("S_ID", 9));
        QCOMPARE(store.field("P_ID_COURANT").asString(), QString("Cli0000000042"));
        QCOMPARE(store.field("P_TYPE").asString(), QString("Clients"));
        QCOMPARE(store.field("P_NOM").asString(), QString("Dauphiné Bois"));
        QCOMPARE(store.field("P_VILLE").asString(), QString("Échirolles"));
        QCOMPARE(store.field("Client").asString(), QString("Dauphiné Bois-38130-Échirolles"));
        // a paying company that no longer exists keeps the order's own code
        QVERIFY(store.locate("S_ID", 10));
        QCOMPARE(store.field("P_ID_COURANT").asString(), QString("Cli0000000077"));
        // With no company found, the name may come back null or empty; either is accepted.
        QVERIFY(store.field("P_NOM").isNull() || store.field("P_NOM").asString().isEmpty());
    }

    // The filters read the payer with each order's row; the last ten (`select *`) still ask for it on their own:
    // both show the same payer, the code of the company's first category row included.
    void payerReadWithTheRowIsThePayerLookedUp()
    {
        TestDatabase tdb;
        tdb.exec("insert into ENTREPRISES (ID, NOM, RUE_1, CODE_POSTAL, VILLE, PAYS) values "
                 "(3, 'Dauphiné Bois', '4 rue du Port', '38130', 'Échirolles', 'France')");
        tdb.exec("insert into ENTREPRISES_CATEGORIES (ID, ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                 "(1, 3, 'Cli0000000042', 'Clients')");
        tdb.exec("insert into ENTREPRISES_CATEGORIES (ID, ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                 "(2, 3, 'Fou0000000005', 'Fournisseurs')");
        // a company without any category is no payer: the order keeps its own code
        tdb.exec("insert into ENTREPRISES (ID, NOM, VILLE) values (4, 'Sans catégorie', 'Lyon')");
        struct Case {
            int order;
            int payer;
            const char *ownCode;
        };
        // Order 11 pays through company 3 (two categories), 12 through company 4 (none) and 13
        // through 77 (absent). Creation days come from order - 10, giving 1, 2 and 3, all listed
        // by the ready filter.
        const Case cases[] = {{11, 3, "ancien"}, {12, 4, "Cli0000000004"}, {13, 77, "Cli0000000077"}};
        for (const Case &c : cases) {
            OrderRow row{c.order, 1, "Alpha", "Prête", at(c.order - 10), {}, {}, c.payer};
            row.more = {{"P_ID_COURANT", c.ownCode}};
            row.insert(tdb);
        }
        // Columns compared between the two loads, with the payer's code first and Client last; the
        // first() and last() checks below rely on that order.
        const QStringList shown{"P_ID_COURANT", "P_NOM", "P_RUE_1", "P_RUE_2", "P_CODE_POSTAL", "P_VILLE", "P_PAYS",
                                "Client"};
        // Loads a fresh store with the given call and maps each order number to its shown values.
        // Null is written as <null>, so null and empty text stay apart in the comparison.
        const auto payers = [&](const std::function<void(TcdsLivraisons2012 &)> &load) {
            TcdsLivraisons2012 store;
            store.SetUIBDatabase(&tdb.db());
            load(store);
            std::map<int, QStringList> byOrder;
            for (store.first(); !store.eof(); store.next()) {
                QStringList values;
                for (const QString &name : shown)
                    values << (store.field(name).isNull() ? QStringLiteral("<null>") : store.field(name).asString());
                byOrder[store.field("S_ID").asInteger()] = values;
            }
            return byOrder;
        };
        const auto withRow = payers([](TcdsLivraisons2012 &s) { s.FiltresTtesLivPretes(1); });
        const auto lookedUp = payers([](TcdsLivraisons2012 &s) { s.FiltreLastTen(); });
        // Three rows each way; equal maps mean the same orders with the same payer values in both
        // loads.
        QCOMPARE(withRow.size(), std::size_t(3));
        QCOMPARE(withRow, lookedUp);
        QCOMPARE(withRow.at(11).first(), QString("Cli0000000042"));
        QCOMPARE(withRow.at(11).last(), QString("Dauphiné Bois-38130-Échirolles"));
        // Company 4 has no category row, so order 12 keeps its own code and gets no name.
        QCOMPARE(withRow.at(12).mid(0, 2), (QStringList{"Cli0000000004", "<null>"}));
        QCOMPARE(withRow.at(13).first(), QString("Cli0000000077"));
    }

    // The internal comment comes with the order's row when it is short enough and as a blob otherwise: either way
    // the store holds the text as written.
    void internalCommentLoadedWhole_data()
    {
        // Null and empty are separate cases: for both, asString is expected to give an empty text,
        // and only null also checks isNull.
        QTest::addColumn<QVariant>("comment");
        QTest::newRow("none") << QVariant();
        QTest::newRow("empty") << QVariant(QStringLiteral(""));
        QTest::newRow("accents, lines and trailing spaces") << QVariant(QString("Quai n°3 — appeler\r\nà 8 h  "));
        // the bound counts bytes: "é" takes two of the 4000
        QTest::newRow("at the bound") << QVariant(QString(3998, 'a') + QStringLiteral("é"));
        // Counting UTF-8 bytes, 3998 a plus é makes 4000, and 3999 a plus é makes 4001, one past
        // the bound.
        QTest::newRow("one byte over") << QVariant(QString(3999, 'a') + QStringLiteral("é"));
        // A 27-character line with accents and CR LF, repeated 600 times, far past the bound.
        QTest::newRow("long") << QVariant(QStringLiteral("Réserve : palette abîmée.\r\n").repeated(600));
    }
    // Order 12, with a short comment, is read next to order 11, so a long comment on one row must
    // not spill into or replace the other's. The order window's store TcdsLivraisons2013 is then
    // checked on order 11 through OpenLivraison.
    void internalCommentLoadedWhole()
    {
        QFETCH(QVariant, comment);
        TestDatabase tdb;
        OrderRow row{11, 1, "Alpha", "Prête", at(3)};
        row.more = {{"S_COMMENTAIRE_INTERNE", comment}};
        row.insert(tdb);
        OrderRow other{12, 1, "Alpha", "Prête", at(2)};
        other.more = {{"S_COMMENTAIRE_INTERNE", "autre"}};
        other.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltresTtesLivPretes(1);
        QVERIFY(store.locate("S_ID", 11));
        if (comment.isNull())
            QVERIFY(store.field("S_COMMENTAIRE_INTERNE").isNull());
        QCOMPARE(store.field("S_COMMENTAIRE_INTERNE").asString(), comment.toString());
        QVERIFY(store.locate("S_ID", 12));
        QCOMPARE(store.field("S_COMMENTAIRE_INTERNE").asString(), QString("autre"));
        // the order window's store reads its order the same way
        TcdsLivraisons2013 order;
        order.SetUIBDatabase(&tdb.db());
        order.OpenLivraison(11);
        QCOMPARE(order.recordCount(), 1);
        if (comment.isNull())
            QVERIFY(order.field("S_COMMENTAIRE_INTERNE").isNull());
        QCOMPARE(order.field("S_COMMENTAIRE_INTERNE").asString(), comment.toString());
    }

    void loadErrorIsShown()
    {
        TestDatabase tdb;
        // a select that fails, as a damaged database would make the store's own fail
        struct FailingStore : TcdsLivraisons2012 {
            using TStore::SetsqlSelect;
        } store;
        store.SetUIBDatabase(&tdb.db());
        // The using-declaration in the struct makes TStore's SetsqlSelect callable here, so the
        // select can name a table that does not exist. open is then expected to show one message
        // beginning with Erreur : and to leave the store empty.
        store.SetsqlSelect("select * from NO_SUCH_TABLE");
        MessageRecorder messages;
        store.open();
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("Erreur :"), qPrintable(messages.last()));
        QVERIFY(store.isEmpty());
    }
};
CADRELLE_TEST(TestLivraisonsLoader)

class TestLivraisonsListWrite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The sequence restarts at 499, and the new order is expected to get number 500 on post.
    // FiltreUneLivraison(0) names no existing order, so the store opens empty with its columns
    // ready for append. P_ID is written to column C_PAYEUR, and 120,5 with a decimal comma is
    // stored as 120.5.
    void newOrderNumberedThenUpdated()
    {
        TestDatabase tdb;
        tdb.exec("ALTER SEQUENCE GEN_LIVRAISONS_ID RESTART WITH 499");
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(0);
        store.append();
        store.field("S_ID_SITE").setAsInteger(1);
        store.field("S_SUIVI").setAsString("Prête");
        store.field("T_NOM").setAsString("Alpha");
        store.field("P_ID").setAsInteger(3);
        store.field("C_PORT_AVANCE").setAsCurrency(Currency::parse("120,5"));
        store.field("S_COMMENTAIRE_INTERNE").setAsString("à rappeler");
        store.field("S_DATE_CREATION").setAsDateTime(at(3));
        MessageRecorder messages;
        QVERIFY(store.post());
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(store.field("S_ID").asInteger(), 500);
        QVERIFY(!tdb.db().connected()); // every write ends disconnected
        QCOMPARE(tdb.scalar("select C_PAYEUR from LIVRAISONS0 where S_ID = 500").toInt(), 3);
        QCOMPARE(tdb.scalar("select C_PORT_AVANCE from LIVRAISONS0 where S_ID = 500").toDouble(), 120.5);
        QCOMPARE(tdb.scalar("select S_COMMENTAIRE_INTERNE from LIVRAISONS0 where S_ID = 500").toString(),
                 QString("à rappeler"));
        // Editing after the insert must update the same row: one row remains, and its status is
        // the new one.
        store.edit();
        store.field("S_SUIVI").setAsString("Commandée");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("LIVRAISONS0"), 1);
        QCOMPARE(tdb.scalar("select S_SUIVI from LIVRAISONS0 where S_ID = 500").toString(), QString("Commandée"));
    }

    // A Ramassée order with no pickup date, or with the zero date, gets the current time on post.
    // A given date is kept, and other statuses get no date.
    void pickupDateStampedForRamassee_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDateTime>("pickup");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("Ramassée without date") << "Ramassée" << QDateTime() << true;
        QTest::newRow("Ramassée with the zero date")
            << "Ramassée" << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << true;
        QTest::newRow("Ramassée with a date") << "Ramassée" << at(2) << false;
        QTest::newRow("Livrée without date") << "Livrée" << QDateTime() << false;
    }
    void pickupDateStampedForRamassee()
    {
        QFETCH(QString, status);
        QFETCH(QDateTime, pickup);
        QFETCH(bool, stamped);
        TestDatabase tdb;
        OrderRow{20, 1, "Alpha", "Commandée", at(1)}.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(20);
        store.edit();
        store.field("S_SUIVI").setAsString(status);
        if (pickup.isValid())
            store.field("S_DATE_ENLEVEMENT").setAsDateTime(pickup);
        // Gives one second of slack on each side around the post when checking the stamp.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(store.post());
        const QVariant stored = tdb.scalar("select S_DATE_ENLEVEMENT from LIVRAISONS0 where S_ID = 20");
        if (stamped) {
            QVERIFY(stored.toDateTime() >= before);
            QVERIFY(stored.toDateTime() <= QDateTime::currentDateTime().addSecs(1));
        } else if (pickup.isValid()) {
            QCOMPARE(stored.toDateTime(), pickup);
        } else {
            QVERIFY(stored.isNull());
        }
    }

    // The list shows dates as days; saving a status must not reset the stored times to midnight.
    void timesOfDayKeptUnlessTheDayChanges()
    {
        TestDatabase tdb;
        OrderRow row{23, 1, "Alpha", "Ramassée", at(1, 12, QTime(9, 30)), at(4, 12, QTime(16, 5))};
        row.more = {{"S_DATE_ENLEVEMENT", at(2, 12, QTime(8, 45))}};
        row.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(23);
        // The loaded value has lost its time of day, so writing it back as shown would turn 08:45
        // into 00:00; the checks below expect the stored times kept.
        QCOMPARE(store.field("S_DATE_ENLEVEMENT").asDateTime(), at(2, 12, QTime(0, 0)));
        store.edit();
        store.field("S_SUIVI").setAsString("Livrée");
        store.field("S_DATE_LIVRAISON").setAsDateTime(at(5, 12, QTime(0, 0)));
        QVERIFY(store.post());
        const auto stored = [&](const char *column) {
            return tdb.scalar(QStringLiteral("select %1 from LIVRAISONS0 where S_ID = 23").arg(column)).toDateTime();
        };
        QCOMPARE(stored("S_DATE_CREATION"), at(1, 12, QTime(9, 30)));
        QCOMPARE(stored("S_DATE_ENLEVEMENT"), at(2, 12, QTime(8, 45)));
        QCOMPARE(stored("S_DATE_LIVRAISON"), at(5, 12, QTime(0, 0))); // a new day is written as chosen
    }

    // Order 21 has values in columns outside the list. After a status change, they and invoice
    // number 4 must read back unchanged, joined by SQL with | between them.
    void columnsOutsideTheListAreLeftAlone()
    {
        TestDatabase tdb;
        OrderRow row{21, 1, "Alpha", "Livrée", at(1), at(2), 4};
        row.more = {
            {"C_COLIS_PAL", "palettes"}, {"S_REF_CLIENT", "BC-778"}, {"S_ID_PARTENAIRE", 880021}, {"D_SURNOM", "Jojo"}};
        row.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(21);
        store.edit();
        store.field("S_SUIVI").setAsString("R_Livrée");
        QVERIFY(store.post());
        QCOMPARE(tdb.scalar("select S_SUIVI || '|' || C_COLIS_PAL || '|' || S_REF_CLIENT || '|' || S_FACTURE_NUM || "
                            "'|' || S_ID_PARTENAIRE || '|' || D_SURNOM from LIVRAISONS0 where S_ID = 21")
                     .toString(),
                 QString("R_Livrée|palettes|BC-778|4|880021|Jojo"));
    }

    // A check constraint makes the database refuse a negative weight. post still returns true and
    // shows one message starting with the text below, leading space included. The store keeps -5
    // while the table keeps null, and UpdateBase is left set.
    void refusedWriteShownAndKeptLocally()
    {
        TestDatabase tdb;
        tdb.exec("alter table LIVRAISONS0 add constraint CHK_POIDS check (C_POIDS is null or C_POIDS >= 0)");
        OrderRow{22, 1, "Alpha", "Prête", at(1)}.insert(tdb);
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(22);
        store.edit();
        store.field("C_POIDS").setAsInteger(-5);
        MessageRecorder messages;
        QVERIFY(store.post());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(" obBeforePost opération impossible = "), qPrintable(messages.last()));
        QCOMPARE(store.field("C_POIDS").asInteger(), -5);
        QVERIFY(tdb.scalar("select C_POIDS from LIVRAISONS0 where S_ID = 22").isNull());
        QVERIFY(store.UpdateBase);
    }

    // Removing order 30 leaves order 31 and the LIVRAISONS_DOCUMENTS row that points at 30.
    void deleteRemovesTheRowOnly()
    {
        TestDatabase tdb;
        OrderRow{30, 1, "Alpha", "Prête", at(1)}.insert(tdb);
        OrderRow{31, 1, "Alpha", "Prête", at(2)}.insert(tdb);
        tdb.exec("insert into LIVRAISONS_DOCUMENTS (ID, ID_LIVRAISONS, DESCRIPTIONS) values (1, 30, 'bon.pdf')");
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltresTtesLivPretes(1);
        QVERIFY(store.locate("S_ID", 30));
        QVERIFY(store.remove());
        QCOMPARE(tdb.count("LIVRAISONS0"), 1);
        QCOMPARE(tdb.scalar("select S_ID from LIVRAISONS0").toInt(), 31);
        QCOMPARE(tdb.count("LIVRAISONS_DOCUMENTS"), 1);
    }
};
CADRELLE_TEST(TestLivraisonsListWrite)

class TestLivraisonsListNatures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Palettes exists with 5 uses. Saving PALETTES is expected to match it regardless of case and
    // leave both the row count and the occurrence unchanged.
    void knownNatureInAnotherCaseIsNotAddedAgain()
    {
        TestDatabase tdb;
        tdb.exec("insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values ('Palettes', 5, "
                 "'2026-01-01')");
        saveWithNature(tdb, "PALETTES");
        QCOMPARE(tdb.count("LIVRAISONS_NATURE"), 1);
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE").toInt(), 5);
    }

    // Seven natures exist, Nature i with occurrence i on day i, so Nature 1 is the oldest. A new
    // eighth name removes it and enters with occurrence 0, and the saved order keeps the new name.
    void eighthNewNatureRemovesTheOldest()
    {
        TestDatabase tdb;
        // arg(i, 2, 10, QChar('0')) pads the day to two digits, so 7 becomes 07 and the date text
        // stays valid.
        for (int i = 1; i <= 7; ++i)
            tdb.exec(QString("insert into LIVRAISONS_NATURE (NATURE, OCCURRENCE, DATE_ENR) values "
                             "('Nature %1', %1, '2026-01-%2')")
                         .arg(i)
                         .arg(i, 2, 10, QChar('0')));
        saveWithNature(tdb, "Vrac");
        QCOMPARE(tdb.count("LIVRAISONS_NATURE"), 7);
        QCOMPARE(tdb.scalar("select count(*) from LIVRAISONS_NATURE where NATURE = 'Nature 1'").toInt(), 0);
        QCOMPARE(tdb.scalar("select OCCURRENCE from LIVRAISONS_NATURE where NATURE = 'Vrac'").toInt(), 0);
        QCOMPARE(tdb.scalar("select C_NATURE from LIVRAISONS0").toString(), QString("Vrac"));
    }

private:
    // Appends one new order of site 1 with the given nature to an empty store and posts it. A
    // failing QVERIFY or QCOMPARE here only returns from this helper, so the calling test goes on
    // to its own checks.
    static void saveWithNature(TestDatabase &tdb, const QString &nature)
    {
        TcdsLivraisons2012 store;
        store.SetUIBDatabase(&tdb.db());
        store.FiltreUneLivraison(0);
        store.append();
        store.field("S_ID_SITE").setAsInteger(1);
        store.field("C_NATURE").setAsString(nature);
        MessageRecorder messages;
        QVERIFY(store.post());
        QCOMPARE(messages.texts, QStringList());
    }
};
CADRELLE_TEST(TestLivraisonsListNatures)

#include "tst_livraisons2012.moc"
