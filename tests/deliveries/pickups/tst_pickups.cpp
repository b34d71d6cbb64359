/*
 * Drives the pickups window TfEnlevements end to end over PickupFixture. PickupWindow adds the
 * window and shortcuts for the listed S_IDs, choosing a period, and locating a row. Tests seed
 * LIVRAISONS0, open the window, act through its named controls, then check both the record set and
 * the database columns. They cover which pickups each list shows, a new pickup's defaults,
 * stamping on collection, the grid's carrier and turnover handling, the company searches and
 * refresh. The last test only saves screenshots of a demo database when an environment variable
 * names a folder.
 */
#include "PickupFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "deliveries/ui/TfEnlevements.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/money/Currency.h"
#include "session/AppValues.h"
#include "platform/widgets/TFloatingWindow.h"
#include "reference/TCDSEntreprises.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using IdList = QList<qint64>;
using platform::Currency;
using platform::DataNavigator;

namespace {

// The window exists only after open, so tests seed the database first. shown, period and select
// all use the window and need open to have run.
struct PickupWindow : PickupFixture {
    std::unique_ptr<TfEnlevements> window;

    TfEnlevements &open()
    {
        window = std::make_unique<TfEnlevements>(context());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("pickups window not exposed");
        return *window;
    }
    // Destroys the window before the fixture's database and values it was opened on.
    ~PickupWindow() { window.reset(); }

    IdList shown() const { return listed(*window->CDSEnlevement1); }

    // Picks a period as the calendar does: the date, then the calendar's click.
    void period(const QDate &from, const QDate &to)
    {
        // Both dates are set before the end calendar's clicked signal is emitted, so the reload it
        // triggers sees both bounds.
        window->control<QDateEdit>("dtpDebut")->setDate(from);
        window->control<QDateEdit>("dtpFin")->setDate(to);
        emit window->control<QDateEdit>("dtpFin")->calendarWidget()->clicked(to);
    }

    // Moves the pickup set to the row with this S_ID; returns false when the list doesn't hold it.
    bool select(int id)
    {
        return window->CDSEnlevement1->locate("S_ID", id);
    }
};

} // namespace

class TestPickupsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window opens on the ready list with both dates on today, yet 10 (yesterday) and 12
    // (three days back, another client) are shown. The ready list therefore ignores the period: 11
    // is in progress and 13 is not a pickup. EC_* fields come from the client company with id
    // R_ID. The client button and floating window stay hidden outside editing.
    void opensOnReadyPickupsOfEveryClient()
    {
        PickupWindow f;
        f.pickup(10, "Prête", f.day(-1));
        f.pickup(11, "En cours", f.day(0));
        f.pickup(12, "Prête", f.day(-3), {}, "Cli0000000002", 4);
        OrderRow(13, 1, "Alpha", "Prête", f.day(0)).insert(f.db); // a carrier's order, no pickup
        TfEnlevements &w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Enlèvements"));
        QVERIFY(w.control<QRadioButton>("rbPrete")->isChecked());
        QCOMPARE(w.control<QDateEdit>("dtpDebut")->date(), f.today);
        QCOMPARE(w.control<QDateEdit>("dtpFin")->date(), f.today);
        QCOMPARE(f.shown(), (IdList{10, 12}));
        QVERIFY(f.select(12));
        QCOMPARE(w.CDSEnlevement1->field("EC_NOM").asString(), QStringLiteral("Textiles Garnier"));
        QCOMPARE(w.CDSEnlevement1->field("EC_VILLE").asString(), QStringLiteral("Strasbourg"));
        QCOMPARE(w.CDSEnlevement1->field("EC_ID").asInteger(), 4);
        QVERIFY(!w.control<QPushButton>("bComptes")->isVisible());
        QVERIFY(!w.control<TFloatingWindow>("flEntreprises")->isVisible());
        // Switching to the in-progress list reloads at once.
        QTest::mouseClick(w.control<QRadioButton>("rbEncours"), Qt::LeftButton);
        QCOMPARE(f.shown(), (IdList{11}));
        QVERIFY(f.messages.texts.isEmpty());
    }

    // Whatever the list, a pickup whose client company was deleted is still shown, with an empty name.
    void pickupOfADeletedClientIsStillListed()
    {
        // Company 99 doesn't exist, yet pickup 20 still appears; its client code still comes from
        // the pickup row.
        PickupWindow f;
        f.pickup(20, "Prête", f.day(0), {}, "Cli0000000099", 99);
        f.pickup(21, "Prête", f.day(0));
        TfEnlevements &w = f.open();
        QCOMPARE(f.shown(), (IdList{20, 21}));
        QVERIFY(f.select(20));
        QVERIFY(w.CDSEnlevement1->field("EC_NOM").asString().isEmpty());
        QCOMPARE(w.CDSEnlevement1->field("R_ID_COURANT").asString(), QStringLiteral("Cli0000000099"));
    }

    // Collected pickups are filtered by S_DATE_ENLEVEMENT, with both bounding days included whole.
    // For -5..-1, 31 (-5 at 00:00), 32 and 33 (-1 at 23:59) show, while 30 and 34 fall outside.
    // Ready 35 never shows there. Problems are filtered by S_DATE_CREATION instead: -5..-1 gives
    // 41 and 42, and -6..0 adds 40 and 43.
    void datedListsKeepTheirPeriodBoundsIncluded()
    {
        PickupWindow f;
        // collected: before the period, on its first day, inside, on its last day late, after it
        f.pickup(30, "Ramassée", f.day(-9), {{"S_DATE_ENLEVEMENT", f.day(-6, 18)}});
        f.pickup(31, "Ramassée", f.day(-9), {{"S_DATE_ENLEVEMENT", f.day(-5, 0)}});
        f.pickup(32, "Ramassée", f.day(-9), {{"S_DATE_ENLEVEMENT", f.day(-3, 10)}});
        f.pickup(33, "Ramassée", f.day(-9), {{"S_DATE_ENLEVEMENT", f.day(-1, 23, 59)}});
        f.pickup(34, "Ramassée", f.day(-9), {{"S_DATE_ENLEVEMENT", f.day(0, 6)}});
        f.pickup(35, "Prête", f.day(-3), {{"S_DATE_ENLEVEMENT", f.day(-3)}});
        // problems: by their creation, whatever their pickup date
        f.pickup(40, "Problème", f.day(-6, 20), {{"S_DATE_ENLEVEMENT", f.day(-3)}});
        f.pickup(41, "Problème", f.day(-5, 7));
        f.pickup(42, "Problème", f.day(-1, 22), {{"S_DATE_ENLEVEMENT", f.day(-9)}});
        f.pickup(43, "Problème", f.day(0, 8));
        TfEnlevements &w = f.open();
        QTest::mouseClick(w.control<QRadioButton>("rbRamassees"), Qt::LeftButton);
        // The period starts as today only, so only 34, collected today at 06:00, shows.
        QCOMPARE(f.shown(), (IdList{34})); // today only
        f.period(f.today.addDays(-5), f.today.addDays(-1));
        QCOMPARE(f.shown(), (IdList{31, 32, 33}));
        QTest::mouseClick(w.control<QRadioButton>("rbProbleme"), Qt::LeftButton);
        QCOMPARE(f.shown(), (IdList{41, 42}));
        f.period(f.today.addDays(-6), f.today);
        QCOMPARE(f.shown(), (IdList{40, 41, 42, 43}));
        QVERIFY(f.messages.texts.isEmpty());
    }

    void newPickupStartsReadyTodayAtTheSite()
    {
        PickupWindow f;
        // After restarting the sequence at 499, the test expects the new pickup's S_ID to be 500.
        f.db.exec("ALTER SEQUENCE GEN_LIVRAISONS_ID RESTART WITH 499");
        TfEnlevements &w = f.open();
        // Insert fills the defaults checked below: ready status, and creation at today's midnight.
        // It also sets the pickup type name, the client account type, the site company's name
        // rather than its address, and site 1. Editing shows the client button and the floating
        // window.
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Insert);
        TCDSEnlevement &p = *w.CDSEnlevement1;
        QCOMPARE(p.state(), platform::RecordSet::State::Insert);
        QCOMPARE(p.field("S_SUIVI").asString(), QStringLiteral("Prête"));
        QCOMPARE(p.field("S_DATE_CREATION").asDateTime(), f.today.startOfDay());
        QCOMPARE(p.field("T_NOM").asString(), QStringLiteral("Enlèvement"));
        QCOMPARE(p.field("R_TYPE").asString(), QStringLiteral("CLIENTS"));
        QCOMPARE(p.field("R_NOM").asString(), QStringLiteral("Cadrelle Lyon")); // the company, not the address
        QCOMPARE(p.field("S_ID_SITE").asInteger(), 1);
        QVERIFY(w.control<QPushButton>("bComptes")->isVisible());
        QVERIFY(w.control<TFloatingWindow>("flEntreprises")->isVisible());

        // the client, from the floating window
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "garn");
        // Three letters of a name find one company. OK copies it into the pickup, hides the
        // floating window and clears the search text.
        QCOMPARE(w.cdsEntreprises->recordCount(), 1);
        QTest::mouseClick(w.control<QPushButton>("btnOK"), Qt::LeftButton);
        QVERIFY(!w.control<TFloatingWindow>("flEntreprises")->isVisible());
        QVERIFY(w.control<QLineEdit>("eNomComptes")->text().isEmpty());
        QCOMPARE(p.field("EC_NOM").asString(), QStringLiteral("Textiles Garnier"));
        p.field("C_NOMBRE_COLIS").setAsInteger(3);
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Post);
        QVERIFY(!w.control<QPushButton>("bComptes")->isVisible());
        // After posting, the row holds the generated id. S_ID_COMPTE is the company id as text and
        // S_ID_COMPTE_TYPE the category name. S_DATE_ENLEVEMENT stays null because the status
        // isn't collected.
        QCOMPARE(p.field("S_ID").asInteger(), 500);
        QCOMPARE(f.column(500, "T_NOM").toString(), QStringLiteral("Enlèvement"));
        QCOMPARE(f.column(500, "R_ID_COURANT").toString(), QStringLiteral("Cli0000000002"));
        QCOMPARE(f.column(500, "R_ID").toInt(), 4);
        QCOMPARE(f.column(500, "S_ID_COMPTE").toString(), QStringLiteral("4"));
        QCOMPARE(f.column(500, "S_ID_COMPTE_TYPE").toString(), QStringLiteral("Clients"));
        QCOMPARE(f.column(500, "R_NOM").toString(), QStringLiteral("Cadrelle Lyon"));
        QCOMPARE(f.column(500, "S_ID_SITE").toInt(), 1);
        QCOMPARE(f.column(500, "S_SUIVI").toString(), QStringLiteral("Prête"));
        QCOMPARE(f.column(500, "C_NOMBRE_COLIS").toInt(), 3);
        QCOMPARE(f.column(500, "S_DATE_CREATION").toDateTime(), f.today.startOfDay());
        QVERIFY(f.column(500, "S_DATE_ENLEVEMENT").isNull());
        QVERIFY(f.messages.texts.isEmpty());
    }

    // Only the collected status stamps the pickup date on save; every other status leaves it null.
    void savingAsCollectedStampsToday_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("stamped");
        QTest::newRow("Ramassée") << "Ramassée" << true;
        QTest::newRow("Prête") << "Prête" << false;
        QTest::newRow("En cours") << "En cours" << false;
        QTest::newRow("Problème") << "Problème" << false;
    }
    void savingAsCollectedStampsToday()
    {
        QFETCH(QString, status);
        QFETCH(bool, stamped);
        PickupWindow f;
        // A creation time of 09:17 lets the last check show that saving doesn't reset
        // S_DATE_CREATION to midnight.
        f.pickup(50, "Prête", f.day(-2, 9, 17));
        TfEnlevements &w = f.open();
        QVERIFY(f.select(50));
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Edit);
        QVERIFY(w.control<QPushButton>("bComptes")->isVisible());
        w.CDSEnlevement1->field("S_SUIVI").setAsString(status);
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Post);
        QCOMPARE(f.column(50, "S_SUIVI").toString(), status);
        const QVariant collected = f.column(50, "S_DATE_ENLEVEMENT");
        if (stamped)
            QCOMPARE(collected.toDateTime(), f.today.startOfDay()); // today, without time
        else
            QVERIFY(collected.isNull());
        // the day left alone keeps its time of creation
        QCOMPARE(f.column(50, "S_DATE_CREATION").toDateTime(), f.day(-2, 9, 17));
    }

    // The grid's cells go through the store: a carrier typed in is still written as "Enlèvement", an amount
    // of 0 shows empty and is written as null, any other is exact.
    void writesTheCarrierAndTheTurnoverSoundly()
    {
        // Pickup 60 has a zero turnover, pickup 61 a four-decimal one.
        PickupWindow f;
        f.pickup(60, "Prête", f.day(0), {{"S_CA", 0}, {"S_MONNAIE_CA", "€"}});
        f.pickup(61, "Prête", f.day(0), {{"S_CA", QVariant::fromValue(12.3457)}, {"S_MONNAIE_CA", "€"}});
        TfEnlevements &w = f.open();
        TCDSEnlevement &p = *w.CDSEnlevement1;
        QVERIFY(f.select(60));
        // A zero amount reads as null and the grid cell shows empty.
        QVERIFY(p.field("S_CA").isNull());
        const int caColumn = w.control<platform::DataGrid>("DBEnlevement")->columnOfField("S_CA");
        QCOMPARE(
            w.control<platform::DataGrid>("DBEnlevement")->model()->index(p.currentRow(), caColumn).data().toString(),
            QString());
        p.edit();
        // A carrier typed into T_NOM is still written as the pickup type, and S_CA stays null on
        // post.
        p.field("T_NOM").setAsString("Alpha");
        p.field("C_POIDS").setAsInteger(40);
        QVERIFY(p.post());
        QCOMPARE(f.column(60, "T_NOM").toString(), QStringLiteral("Enlèvement"));
        QVERIFY(f.column(60, "S_CA").isNull());
        QCOMPARE(f.column(60, "C_POIDS").toInt(), 40);

        QVERIFY(f.select(61));
        // 12.3457 keeps four decimals in the field, but the grid shows it rounded to two with a
        // comma: 12,35.
        QCOMPARE(p.field("S_CA").asCurrency(), Currency::parse("12,3457"));
        QCOMPARE(
            w.control<platform::DataGrid>("DBEnlevement")->model()->index(p.currentRow(), caColumn).data().toString(),
            QStringLiteral("12,35"));
        p.edit();
        p.field("S_CA").setAsCurrency(Currency::parse("1234,5678"));
        QVERIFY(p.post());
        // Multiplying by 10000 and casting to bigint checks all four decimals of 1234,5678 reached
        // the database: 12345678.
        QCOMPARE(f.db.scalar("select cast(S_CA * 10000 as bigint) from LIVRAISONS0 where S_ID = 61").toLongLong(),
                 12345678LL);
        p.edit();
        // An empty Currency is written as null.
        p.field("S_CA").setAsCurrency(Currency());
        QVERIFY(p.post());
        QVERIFY(f.column(61, "S_CA").isNull());
        QVERIFY(f.messages.texts.isEmpty());
    }

    // The name search starts at the third character: "Fr" finds nothing, "Fro" finds the two
    // clients whose names start that way, and backspace back to "Fr" empties the result.
    void nameSearchStartsAtTheThirdCharacter()
    {
        PickupWindow f;
        TfEnlevements &w = f.open();
        w.ShowCompanies();
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "Fr");
        QVERIFY(!w.cdsEntreprises->isActive() || w.cdsEntreprises->isEmpty());
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "o");
        QCOMPARE(w.cdsEntreprises->recordCount(), 2); // Fromagerie Perrin, Fromages Perrier
        QTest::keyClick(w.control<QLineEdit>("eNomComptes"), Qt::Key_Backspace);
        QVERIFY(w.cdsEntreprises->isEmpty());
        // the other categories are searched on request
        w.control<QComboBox>("cbTypeComptes")->setCurrentText("Transporteurs");
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "alp");
        QCOMPARE(w.cdsEntreprises->recordCount(), 0); // "Fr" + "alp"
        w.control<QLineEdit>("eNomComptes")->clear();
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "alp");
        QCOMPARE(w.cdsEntreprises->recordCount(), 1);
    }

    void codeSearchRunsHalfASecondAfterTheLastKey()
    {
        PickupWindow f;
        TfEnlevements &w = f.open();
        w.ShowCompanies();
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "Tex");
        QCOMPARE(w.cdsEntreprises->recordCount(), 1);
        // Typing the code with 100 ms between keys leaves the tKey timer pending, and the name
        // text "Tex" is untouched. Once the timer stops, the name field is cleared and the code
        // search finds 3 rows. Those are the three clients, all containing 000; the carrier's code
        // also holds 000 but isn't searched.
        QTest::keyClicks(w.control<QLineEdit>("eNumCompte"), "000", Qt::NoModifier, 100);
        QVERIFY(w.control<QTimer>("tKey")->isActive());
        QCOMPARE(w.control<QLineEdit>("eNomComptes")->text(), QStringLiteral("Tex")); // not yet searched
        QTRY_VERIFY_WITH_TIMEOUT(!w.control<QTimer>("tKey")->isActive(), 2000);
        QVERIFY(w.control<QLineEdit>("eNomComptes")->text().isEmpty());
        QCOMPARE(w.cdsEntreprises->recordCount(), 3); // every client code holds 000
    }

    // "Comptes" changes the client of a pickup being edited; cancelling the edit closes the floating window.
    void comptesChangesTheClientOfAPickup()
    {
        // The client button only works while a pickup is being edited. Cancelling the edit closes
        // the floating window and hides the button. A second edit picks client 0002 by code, with
        // QTRY waiting for the delayed search, and posting writes its code and id.
        PickupWindow f;
        f.pickup(70, "Prête", f.day(0));
        TfEnlevements &w = f.open();
        QVERIFY(f.select(70));
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Edit);
        QTest::mouseClick(w.control<QPushButton>("bComptes"), Qt::LeftButton);
        QVERIFY(w.control<TFloatingWindow>("flEntreprises")->isVisible());
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Cancel);
        QVERIFY(!w.control<TFloatingWindow>("flEntreprises")->isVisible());
        QVERIFY(!w.control<QPushButton>("bComptes")->isVisible());

        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Edit);
        QTest::mouseClick(w.control<QPushButton>("bComptes"), Qt::LeftButton);
        QTest::keyClicks(w.control<QLineEdit>("eNumCompte"), "0002");
        QTRY_COMPARE_WITH_TIMEOUT(w.cdsEntreprises->recordCount(), 1, 2000);
        QTest::mouseClick(w.control<QPushButton>("btnOK"), Qt::LeftButton);
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Post);
        QCOMPARE(f.column(70, "R_ID_COURANT").toString(), QStringLiteral("Cli0000000002"));
        QCOMPARE(f.column(70, "R_ID").toInt(), 4);
        QCOMPARE(w.CDSEnlevement1->field("EC_NOM").asString(), QStringLiteral("Textiles Garnier"));
    }

    // Delete removes pickup 80 from both the list and the database; 81 stays to show that only the
    // selected row goes.
    void deletedPickupLeavesTheDatabase()
    {
        PickupWindow f;
        f.pickup(80, "Prête", f.day(0));
        f.pickup(81, "Prête", f.day(0));
        TfEnlevements &w = f.open();
        QVERIFY(f.select(80));
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Delete);
        QCOMPARE(f.shown(), (IdList{81}));
        QVERIFY(!f.column(80, "S_ID").isValid());
        QVERIFY(f.column(81, "S_ID").isValid());
    }

    void cancellingANewPickupLeavesTheListAsItWas()
    {
        PickupWindow f;
        for (int id : {95, 96, 97})
            f.pickup(id, "Prête", f.day(0));
        TfEnlevements &w = f.open();
        // Inserting adds a fourth grid row at index 3 and moves to it. Cancelling removes it,
        // hides the floating window and writes nothing to LIVRAISONS0.
        w.control<platform::DataGrid>("DBEnlevement")->setFocus();
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Insert);
        QCOMPARE(w.control<platform::DataGrid>("DBEnlevement")->model()->rowCount(), 4);
        QCOMPARE(w.control<platform::DataGrid>("DBEnlevement")->currentIndex().row(), 3);
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Cancel);
        QCOMPARE(f.shown(), (IdList{95, 96, 97}));
        QCOMPARE(w.control<platform::DataGrid>("DBEnlevement")->model()->rowCount(), 3);
        QVERIFY(!w.control<TFloatingWindow>("flEntreprises")->isVisible());
        QCOMPARE(f.db.count("LIVRAISONS0"), 3);
    }

    // A row written after the window opened appears once BitBtn1 is clicked.
    void refreshReadsTheDatabaseAgain()
    {
        PickupWindow f;
        TfEnlevements &w = f.open();
        QCOMPARE(f.shown(), (IdList{}));
        f.pickup(90, "Prête", f.day(0));
        QTest::mouseClick(w.control<QPushButton>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(f.shown(), (IdList{90}));
    }

    // Builds its own demo database, values and locale instead of using the fixture. WaitForTimer
    // lets the delayed company search run before the third shot.
    void pictures()
    {
        if (qEnvironmentVariable("CADRELLE_SHOTS").isEmpty())
            QSKIP("CADRELLE_SHOTS names no folder");
        QLocale::setDefault(platform::frenchLocale());
        AppValues values;
        values.aID_Sites = 1;
        TestDatabase db(TestDatabase::Demo);
        MessageRecorder messages;
        TfEnlevements w(WorkContext{.database = &db.db(), .values = &values});
        w.resize(1024, 560);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(SaveScreenshot(w, "enlevements-pretes"));
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addDays(-40));
        w.control<QRadioButton>("rbRamassees")->setChecked(true);
        QVERIFY(SaveScreenshot(w, "enlevements-ramassees"));
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Insert);
        QTest::keyClicks(w.control<QLineEdit>("eNomComptes"), "Fro");
        QVERIFY(WaitForTimer(w, "tKey")); // the companies found for the typed name
        QVERIFY(SaveScreenshot(w, "enlevements-nouveau"));
        w.control<platform::DataNavigator>("dbnvgr2")->click(DataNavigator::Cancel);
        QLocale::setDefault(QLocale::system());
    }
};
CADRELLE_TEST(TestPickupsWindow)

#include "tst_pickups.moc"
