/*
 * Tests the cost recording window TfTransFactverif on an OperationsFixture database. Each test
 * seeds orders with f.order(id, carrier, columns), builds the window on the fixture context, and
 * then reads its three record sets (cdsLivraisons, cdsPoidsEtDep, cdsParClient) and the labels,
 * grids and actions it finds by object name. The helpers build a transport row with fixed prices
 * and euro currencies, and collect S_ID values without moving the current record. The French
 * locale is set for the whole class so that amounts display and parse with a decimal comma.
 * MessageRecorder and NavigationRecorder collect what the window reports and opens, and the tests
 * check those collections afterwards.
 */
#include "OperationsFixture.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/TcdsLivraisons2013.h"
#include "operations/ui/TfTransFactverif.h"
#include "platform/dataware/DataGrid.h"
#include "platform/money/Currency.h"
#include "platform/recordset/RecordSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTest>

using platform::Currency;

namespace
{

// Tests give orders of the same day different hours, so the order in which they are listed is
// known in advance.
QDateTime today(int hour)
{
    return QDateTime(QDate::currentDate(), QTime(hour, 0));
}
// QDate::addMonths clamps to the end of a shorter month, so on 31 March, monthsAgo(1) falls on the
// last day of February.
QDateTime monthsAgo(int months, int hour = 10)
{
    return QDateTime(QDate::currentDate().addMonths(-months), QTime(hour, 0));
}

// A transport of carrier 10 to a client (or a site), delivered at `delivered`.
QVariantMap transport(const QDateTime &created, const QDateTime &delivered, const QString &cp, int weight,
                      const QString &type = "CLIENTS", const QString &client = "Cli0000000030")
{
    // The pickup is set to the creation time. The agreed price 110 is used later as the stored
    // C_PRIX_CONVENU. The client's name is "Nom " followed by its id, which is the text the
    // lParClient heading shows. The postal code and the weight are what the destination history
    // matches on.
    return {{"S_DATE_CREATION", created},
            {"S_DATE_LIVRAISON", delivered},
            {"S_DATE_ENLEVEMENT", created},
            {"L_CODE_POSTAL", cp},
            {"C_POIDS", weight},
            {"L_TYPE", type},
            {"L_ID_COURANT", client},
            {"L_NOM", "Nom " + client},
            {"L_VILLE", "Lyon"},
            {"R_NOM", "Cadrelle Lyon"},
            {"C_PRIX_CONVENU", 110},
            {"C_PORT_AVANCE", 140},
            {"C_MONNAIE_CONVENU", "€"},
            {"C_MONNAIE_PORT_AVANCE", "€"},
            {"C_MONNAIE_FACTURE", "€"}};
}

// Walks the set from first to eof and then restores the previous record number. This lets a test
// list the rows and still check afterwards which row the window left current. The list keeps the
// set's own order.
QList<qint64> ids(platform::RecordSet &set)
{
    QList<qint64> list;
    const int keep = set.recNo();
    for (set.first(); !set.eof(); set.next())
        list << set.field("S_ID").asInt64();
    set.setRecNo(keep);
    return list;
}

} // namespace

// "Enregistrement de prix": the carrier's delivered transports, the histories beside the current one, the
// recorded cost and the order window.
class TestEnregistrementCouts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With this locale, field display text uses a decimal comma, so 110 shows as "110,00" and
    // typed costs such as "118,35" are read correctly.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Restores the C locale so that later test classes do not inherit the French formats.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // the month to date, its first day whole; a wider period takes the days before
    void onOpeningTheMonthToDateIsListed()
    {
        OperationsFixture f;
        // This is the first day of the current month. On the 1st it is the same as today.
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        f.order(1, 10, transport(today(7), today(9), "69100", 120));
        // Order 2 was delivered at 16:00 on the day before the month starts, so it is outside the
        // default period.
        f.order(2, 10,
                transport(first.addDays(-2).startOfDay(), QDateTime(first.addDays(-1), QTime(16, 0)), "69100", 120));
        // Order 6 was delivered at 00:30 on the first day. The period takes that day whole, so
        // this order is expected in the list.
        f.order(6, 10, transport(first.startOfDay(), QDateTime(first, QTime(0, 30)), "69100", 120));
        f.order(3, 11, transport(today(7), today(10), "69100", 120)); // another carrier
        QVariantMap otherSite = transport(today(7), today(11), "69100", 120);
        // This order is on site 2 and is expected to be left out of the opening list.
        otherSite.insert("S_ID_SITE", 2);
        f.order(4, 10, otherSite);
        // a pallet return of today: delivered, but no transport to cost
        f.order(5, 10,
                {{"C_NATURE", "Europalettes_"},
                 {"L_TYPE", "TRANSPORTEURS"},
                 {"C_EUROP_RENDU", 4},
                 {"S_DATE_CREATION", today(12)},
                 {"S_DATE_ENLEVEMENT", today(12)},
                 {"S_DATE_LIVRAISON", today(12)}});
        MessageRecorder messages;
        TfTransFactverif w(f.context);
        // Sorting means the checks below test which transports are listed, not the order in which
        // they appear.
        const auto sortedIds = [&w] {
            QList<qint64> list = ids(*w.cdsLivraisons);
            std::sort(list.begin(), list.end());
            return list;
        };
        QCOMPARE(w.control<QComboBox>("cbTransporteurs")->currentText(), QString("Alpha Transports"));
        QCOMPARE(w.control<QLabel>("lTelephone")->text(), QString("04 78 00 00 10"));
        QCOMPARE(w.control<QDateEdit>("dtpDebut")->date(), first);
        QCOMPARE(w.control<QDateEdit>("dtpFin")->date(), QDate::currentDate());
        // Only 1 and 6 are listed. Order 2 is before the month, 3 belongs to carrier 11, 4 is on
        // another site, and 5 is a pallet return.
        QCOMPARE(sortedIds(), QList<qint64>({1, 6}));
        // Three days before the first reaches order 2, which was delivered on first - 1. Changing
        // the date alone reloads the list.
        w.control<QDateEdit>("dtpDebut")->setDate(first.addDays(-3));
        QCOMPARE(sortedIds(), QList<qint64>({1, 2, 6}));
        // The loads must run without any message, and the joined text shows which one appeared if
        // a message did.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    void theSameDestinationAndWeightOverTwoYears()
    {
        OperationsFixture f;
        f.order(1, 10, transport(today(7), today(9), "69100", 120));
        f.order(2, 11, transport(monthsAgo(3), monthsAgo(3), "69100", 120));
        f.order(3, 12, transport(monthsAgo(12), monthsAgo(12), "69100", 120));
        // Thirty months is beyond the history window, while 12 months (order 3) is still inside
        // it.
        f.order(4, 11, transport(monthsAgo(30), monthsAgo(30), "69100", 120)); // too old
        f.order(5, 11, transport(monthsAgo(2), monthsAgo(2), "69100", 121));   // another weight
        f.order(6, 11, transport(monthsAgo(2), monthsAgo(2), "69200", 120));   // another destination
        TfTransFactverif w(f.context);
        // The history matches only 69100 at 120 kg, whatever the carrier (10, 11 or 12), and lists
        // oldest first: 12 months ago, then 3 months ago, then today.
        QCOMPARE(ids(*w.cdsPoidsEtDep), QList<qint64>({3, 2, 1}));
        // ids() restored the position, so this reads the record the window made current, which is
        // the last and most recent row.
        QCOMPARE(w.cdsPoidsEtDep->field("S_ID").asInt64(), qint64(1)); // the most recent is current
        QCOMPARE(w.control<QLabel>("lPoidsEtDep")->text(), QString("Derniers prix payés pour le 69100 par 120 Kg"));
        // The grid shows exactly the three rows of the set.
        QCOMPARE(w.control<platform::DataGrid>("DBGridPoidsEtDep")->model()->rowCount(), 3);
        // amounts with two decimals
        QCOMPARE(w.cdsPoidsEtDep->field("C_PRIX_CONVENU").displayText(), QString("110,00"));
    }

    void aDeliveryToASiteKeepsThePreviousClientHistory()
    {
        OperationsFixture f;
        // listed newest first: the client's transport, then the one to a site
        f.order(1, 10, transport(today(6), today(9), "38000", 50, "SITES", "Sit0000000001"));
        f.order(2, 10, transport(today(8), today(10), "69100", 120));
        // Order 3 has the default client, another carrier and another destination. It only joins
        // the client history.
        f.order(3, 11, transport(monthsAgo(5), monthsAgo(5), "75011", 80)); // same client, earlier
        TfTransFactverif w(f.context);
        // Order 2 (delivered at 10:00) comes before order 1 (delivered at 9:00), so it is the
        // current record on opening.
        QCOMPARE(w.cdsLivraisons->field("S_ID").asInt64(), qint64(2));
        QCOMPARE(ids(*w.cdsParClient), QList<qint64>({3, 2}));
        QCOMPARE(w.control<QLabel>("lParClient")->text(), QString("Derniers Prix payés par Nom Cli0000000030"));
        // This moves to the delivery to a site, which has another client id.
        w.cdsLivraisons->next();
        QCOMPARE(w.cdsLivraisons->field("S_ID").asInt64(), qint64(1));
        // Even with the site row current, the client history and its heading still show client
        // Cli0000000030.
        QCOMPARE(ids(*w.cdsParClient), QList<qint64>({3, 2}));
        QCOMPARE(w.control<QLabel>("lParClient")->text(), QString("Derniers Prix payés par Nom Cli0000000030"));
        // the destination history follows every transport
        QCOMPARE(ids(*w.cdsPoidsEtDep), QList<qint64>({1}));
    }

    void aRecordedRealCostIsWrittenToTheOrder()
    {
        OperationsFixture f;
        f.order(1, 10, transport(today(7), today(9), "69100", 120));
        f.order(2, 10, transport(today(6), today(8), "69100", 90));
        MessageRecorder messages;
        TfTransFactverif w(f.context);
        w.show();
        // The cost is entered through the DBGrid1 model, so the column is looked up by field name
        // rather than by position.
        const int column = w.control<platform::DataGrid>("DBGrid1")->columnOfField("C_PRIX_FACTURE");
        QVERIFY(column >= 0);
        // The name column is checked read-only so that only the cost can be edited in that grid.
        QVERIFY(w.control<platform::DataGrid>("DBGrid1")
                    ->columns()
                    .at(w.control<platform::DataGrid>("DBGrid1")->columnOfField("L_NOM"))
                    .readOnly);
        // Row 0 is order 1, delivered at 9:00 after order 2 at 8:00. The text is in French form,
        // and setData must accept it.
        QVERIFY(w.control<platform::DataGrid>("DBGrid1")->model()->setData(
            w.control<platform::DataGrid>("DBGrid1")->model()->index(0, column), "118,35"));
        w.cdsLivraisons->next(); // leaving the row posts it
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // Reads the stored value times 10000 as an integer so that the comparison is exact. A NULL
        // becomes -1. For example, 118,35 is stored as 118.35 and read back as 1183500.
        auto tenThousandths = [&](const char *column, int sId) {
            return f
                .scalar(QString("select coalesce(cast(%1 * 10000 as bigint), -1) from LIVRAISONS0 where S_ID = %2")
                            .arg(column)
                            .arg(sId))
                .toLongLong();
        };
        QCOMPARE(tenThousandths("C_PRIX_FACTURE", 1), 1183500LL);
        QCOMPARE(tenThousandths("C_PRIX_CONVENU", 1), 1100000LL);
        // Order 2 was never edited, so its real cost is still NULL.
        QCOMPARE(tenThousandths("C_PRIX_FACTURE", 2), -1LL);
    }

    // each list's "Détails" opens the order on its "Logistique" page
    void detailsOpenTheOrderWindow()
    {
        OperationsFixture f;
        f.order(7, 10, transport(today(7), today(9), "69100", 120));
        f.order(8, 11, transport(monthsAgo(3), monthsAgo(3), "69100", 120));
        NavigationRecorder navigation;
        MessageRecorder messages;
        TfTransFactverif w(f.context);
        w.control<QAction>("aShowDetailLivraison")->trigger();
        // first() moves the destination history to its oldest row, order 8 from three months ago.
        // This makes the second window differ from the other two.
        w.cdsPoidsEtDep->first();
        w.control<QAction>("aShowDetailsPoidsEtDep")->trigger();
        w.control<QAction>("aShowDetailParClient")->trigger();
        // Each of the three actions opens exactly one window.
        QCOMPARE(navigation.windows.size(), 3);
        const QList<qint64> expected{7, 8, 7}; // the client history stands on its most recent
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(navigation.windows.at(i).id, QString("livraison"));
            QCOMPARE(navigation.windows.at(i).args.value("S_ID").toLongLong(), expected.at(i));
            QCOMPARE(navigation.windows.at(i).args.value("page").toString(), QString("Logistique"));
        }
        QVERIFY(messages.texts.isEmpty());
    }

    void detailsOnAnEmptyListTellIt()
    {
        OperationsFixture f;
        NavigationRecorder navigation;
        MessageRecorder messages;
        TfTransFactverif w(f.context);
        for (QAction *details :
             {w.control<QAction>("aShowDetailLivraison"), w.control<QAction>("aShowDetailsPoidsEtDep"),
              w.control<QAction>("aShowDetailParClient")})
            details->trigger();
        // An empty fixture gives three identical messages, one per action, and no window is
        // opened.
        QCOMPARE(messages.texts, QStringList(3, "Aucun enregistrement à montrer"));
        QVERIFY(navigation.windows.isEmpty());
    }

    // every grid has its heading, also before a transport is current
    void theThreeGridsHaveTitles()
    {
        OperationsFixture f;
        TfTransFactverif w(f.context);
        // Each heading must exist and carry text even with no current transport.
        for (const char *name : {"lLivraisons", "lPoidsEtDep", "lParClient"}) {
            auto *heading = w.findChild<QLabel *>(name);
            QVERIFY2(heading && !heading->text().isEmpty(), name);
        }
        // Without a current transport the heading is generic. With one, it names the postal code
        // and weight, as in "pour le 69100 par 120 Kg".
        QCOMPARE(w.findChild<QLabel *>("lPoidsEtDep")->text(),
                 QString("Derniers prix payés pour la même destination et le même poids"));
        QCOMPARE(w.findChild<QLabel *>("lParClient")->text(), QString("Derniers prix payés par le même client"));
    }

    // a list that cannot be read says "Requète non exécutée :" and its reason, and the window goes on
    void aFailingLoadSaysRequeteNonExecutee()
    {
        OperationsFixture f;
        f.order(1, 10, transport(today(7), today(9), "69100", 120));
        TfTransFactverif w(f.context);
        // The first load succeeds, which shows that any later message comes from the broken
        // connection.
        QCOMPARE(ids(*w.cdsLivraisons), QList<qint64>({1}));
        MessageRecorder messages;
        // the database is gone
        const QString path = f.base.db().databaseName();
        f.base.db().setConnected(false);
        // Disconnecting and then pointing at a missing file makes the next reload fail.
        f.base.db().setDatabaseName(path + ".absente");
        // Moving the start back one day triggers a reload of the lists.
        w.control<QDateEdit>("dtpDebut")->setDate(w.control<QDateEdit>("dtpDebut")->date().addDays(-1));
        // The name is set back once the failing reload has run, so the fixture's database is found
        // again afterwards.
        f.base.db().setDatabaseName(path);
        QVERIFY(!messages.texts.isEmpty());
        // Every message, not only the first, must begin with the prefix.
        for (const QString &text : messages.texts)
            QVERIFY2(text.startsWith("Requète non exécutée :"), qPrintable(text));
    }
};
CADRELLE_TEST(TestEnregistrementCouts)

#include "tst_couts.moc"
