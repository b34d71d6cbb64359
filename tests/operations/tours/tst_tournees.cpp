/*
 * Tests the tour planning in three classes. TourBlocks checks how a driver's stops of a day are
 * read and grouped into blocks, TourWindow drives the planning window with mouse and keys, and
 * TourSheet checks the rows and layout of the printed tour sheet. Most tests build a ToursFixture
 * database, add stages with `stage`, open TfGestionDesTournees on the fixture's day through
 * showOn, then act on it. They check the result in the database through `f.column` and in the
 * window's record sets. The helpers in the anonymous namespace find a line's blocks, resize the
 * plan to a known width, open a stage's panel and send a drop, so each test stays a short sequence
 * of actions and checks.
 */
#include "ToursFixture.h"

#include "../../platform/widgets/Mouse.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "app/TfMain.h"
#include "operations/FeuilleTournee.h"
#include "operations/Tournees.h"
#include "operations/ui/TfGestionDesTournees.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"
#include "platform/recordset/RecordSet.h"
#include "platform/report/ReportRenderer.h"
#include "platform/widgets/TFloatingPanel.h"
#include "platform/widgets/TKysDateTimePicker.h"
#include "platform/widgets/TTimeLine.h"
#include "platform/widgets/TVisuelEvent.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

using operations::Passage;

namespace
{

// The blocks of a line in one pass (pickups at top 50, deliveries at top 5), from left to right.
QList<TVisuelEvent *> blocks(TTimeLine &line, Passage passage)
{
    // A block's pass is known only from its vertical position on the plan. A block at any other
    // top is returned by neither pass.
    const int top = passage == Passage::Ramasse ? 50 : 5;
    QList<TVisuelEvent *> found;
    // Only blocks placed directly on the plan are counted; widgets nested inside a block are not.
    for (TVisuelEvent *b : line.pHorizPlan->findChildren<TVisuelEvent *>(Qt::FindDirectChildrenOnly))
        if (b->y() == top)
            found << b;
    // Tag holds the block's minute from the line's start: 08:00 gives 480 and 08:20 gives 500.
    // Sorting on it therefore orders the blocks from left to right, whatever their order among the
    // plan's children.
    std::sort(found.begin(), found.end(), [](TVisuelEvent *a, TVisuelEvent *b) { return a->Tag < b->Tag; });
    return found;
}

// Gives the ids of every block on the line, both passes together, in the plan's child order.
// Callers that need an order sort the list themselves.
QStringList allIds(TTimeLine &line)
{
    QStringList ids;
    for (TVisuelEvent *b : line.pHorizPlan->findChildren<TVisuelEvent *>(Qt::FindDirectChildrenOnly))
        ids << b->sl_ID;
    return ids;
}

// The window on the fixture's day, shown and laid out.
void showOn(TfGestionDesTournees &w, const QDate &day)
{
    // The window is shown first so that its layout and driver lines exist before the date changes.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A new date alone does not rebuild the lines (aRebuildFollowsTheChosenDay checks this), so
    // the refresh button is clicked next, and the pending events are run so that the rebuild and
    // the layout are done before the test looks.
    w.control<QDateEdit>("dtpTournee")->setDate(day);
    QTest::mouseClick(w.control<QPushButton>("bRefreshChauffeur"), Qt::LeftButton);
    QApplication::processEvents();
}

// Widens the window until the driver lines' plans are `width` pixels wide.
bool planWidth(TfGestionDesTournees &w, int width)
{
    // Each try adds the missing pixels to the window's width, runs the layout and measures again,
    // at most four times. Example: a plan 1300 wide asked to be 1440 makes the window 140 wider.
    for (int attempt = 0; attempt < 4; ++attempt) {
        TTimeLine *line = w.timeLines().value(0);
        // With no available driver there is no line to measure, so the width cannot be reached.
        if (!line)
            return false;
        const int missing = width - line->pHorizPlan->width();
        if (missing == 0)
            return true;
        w.resize(w.width() + missing, w.height());
        QApplication::processEvents();
    }
    // The last resize is measured here, because the loop returns true only on a measurement made
    // before a resize.
    return w.timeLines().value(0)->pHorizPlan->width() == width;
}

// Double-clicks the stage's row of the stage list.
bool openStage(TfGestionDesTournees &w, int id)
{
    // The stage list sits on the first tab. The grid must be shown there for visualRect to give a
    // cell on screen.
    w.control<QTabWidget>("pcVues")->setCurrentIndex(0);
    // locate also makes the row current. It fails when the current filter hides the stage, for
    // example an assigned stage under rbR_NonAffectee, which is why some tests switch to
    // rbR_Toutes first.
    if (!w.CdsVueTournee->locate("S_ID", id))
        return false;
    QApplication::processEvents();
    // This is the current row's cell in the second column, the one the clicks below aim at.
    const QRect cell =
        w.control<platform::DataGrid>("dbLivEtapes")
            ->visualRect(
                w.control<platform::DataGrid>("dbLivEtapes")->model()->index(w.CdsVueTournee->currentRow(), 1));
    // the first click of a double click, then the second
    QTest::mouseClick(w.control<platform::DataGrid>("dbLivEtapes")->viewport(), Qt::LeftButton, {}, cell.center());
    // The double click opens the floating stage panel. Its visibility is returned so that a test
    // can require that the panel opened.
    QTest::mouseDClick(w.control<platform::DataGrid>("dbLivEtapes")->viewport(), Qt::LeftButton, {}, cell.center());
    return w.control<TFloatingPanel>("fpEtape")->isVisible();
}

// Drops the assignment icon on a driver's line.
void dropOnLine(TTimeLine &line, QObject *source = nullptr)
{
    // The drop never uses a source.
    Q_UNUSED(source);
    // The stage that is assigned comes from the open stage panel, not from this payload:
    // aDropWithoutAStageOrFromElsewhereAssignsNothing shows that a drop with no panel open assigns
    // nothing.
    QMimeData data;
    data.setText("drop");
    // The drag enter is sent before the drop, at the same point inside the plan, the order in
    // which a real drag delivers them.
    QDragEnterEvent enter(QPoint(300, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line.pHorizPlan, &enter);
    QDropEvent drop(QPointF(300, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line.pHorizPlan, &drop);
}

// Reads S_ID row by row from the list's record set in its order, so the result reflects the
// current filter and sort, not the grid's scrolling.
QStringList listedStages(TfGestionDesTournees &w)
{
    QStringList ids;
    const int field = w.CdsVueTournee->field("S_ID").index();
    for (int row = 0; row < w.CdsVueTournee->rowCount(); ++row)
        ids << w.CdsVueTournee->valueAt(row, field).toString();
    return ids;
}

// Delivery is always one hour after pickup. The default day is the fixture's chosen day, so a stop
// at 08:00 has its delivery block at 09:00.
operations::EtapeTournee stop(qint64 id, const QTime &time, const QDate &day = QDate(2025, 3, 12))
{
    operations::EtapeTournee e;
    e.id = id;
    e.enlevement = QDateTime(day, time);
    e.livraison = QDateTime(day, time).addSecs(3600);
    return e;
}

// A key found in both maps takes the value from `more`, as ToursFixture::stage does with its extra
// columns.
QVariantMap plus(QVariantMap map, const QVariantMap &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

} // namespace

// How a driver's stops of a day become the blocks of his time line.
class TourBlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the stops' pickup times, numbered from 1 in order, and the blocks expected as
    // "time=ids".
    void stopsWithinAQuarterOfAnHourShareABlock_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("expected"); // per block: its time, then "=" and its stages
        // 08:10 lies within a quarter of an hour of the block's start at 08:00. 08:20 lies 20
        // minutes after it and opens a second block.
        QTest::newRow("08:00 08:10 08:20")
            << QStringList{"08:00", "08:10", "08:20"} << QStringList{"08:00=1,2", "08:20=3"};
        QTest::newRow("exactly 15 minutes joins") << QStringList{"08:00", "08:15"} << QStringList{"08:00=1,2"};
        QTest::newRow("15 minutes and one more starts anew")
            << QStringList{"08:00", "08:16"} << QStringList{"08:00=1", "08:16=2"};
        // 08:28 is only 14 minutes after 08:14 but 28 minutes after the block's start at 08:00, so
        // it begins a new block.
        QTest::newRow("measured from the block's start, not the last stop")
            << QStringList{"08:00", "08:14", "08:28"} << QStringList{"08:00=1,2", "08:28=3"};
        // 00:10 lies within a quarter of an hour of the chosen day's midnight, so its block is
        // shown at 00:00 instead of 00:10. 09:00 keeps its own time.
        QTest::newRow("just after midnight: the day's first block")
            << QStringList{"00:10", "09:00"} << QStringList{"00:00=1", "09:00=2"};
        QTest::newRow("one stop") << QStringList{"17:45"} << QStringList{"17:45=1"};
        // An empty list of stops gives no block at all.
        QTest::newRow("no stop") << QStringList{} << QStringList{};
    }

    void stopsWithinAQuarterOfAnHourShareABlock()
    {
        QFETCH(QStringList, times);
        QFETCH(QStringList, expected);
        QList<operations::EtapeTournee> stops;
        for (const QString &t : times)
            stops << stop(stops.size() + 1, QTime::fromString(t, "HH:mm"));
        QStringList got;
        for (const operations::BlocTournee &b :
             operations::GrouperEtapes(stops, QDate(2025, 3, 12), Passage::Ramasse)) {
            // Every block must fall on the day passed in, which the fixture puts in the past, so a
            // block dated today would fail here.
            QCOMPARE(b.debut.date(), QDate(2025, 3, 12));
            QStringList ids;
            for (const QString &id : b.ids) {
                // In a pickup grouping each block id is "stage,ramasse"; only the stage number is
                // kept for the comparison.
                QVERIFY(id.endsWith(",ramasse"));
                ids << id.section(',', 0, 0);
            }
            got << b.debut.toString("HH:mm") + "=" + ids.join(',');
        }
        QCOMPARE(got, expected);
    }

    void deliveriesAreMarkedAsSuch()
    {
        // The stop picks up at 08:00, so its delivery is at 09:00. The delivery block must start
        // at 09:00 and carry the ",livraison" suffix.
        const auto blocs = operations::GrouperEtapes({stop(7, QTime(8, 0))}, QDate(2025, 3, 12), Passage::Livraison);
        QCOMPARE(blocs.size(), 1);
        QCOMPARE(blocs[0].debut, QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
        QCOMPARE(blocs[0].ids, QStringList{"7,livraison"});
    }

    // The two pickups, ten minutes apart, share one block, and that block's hint describes both
    // stops in turn.
    void aBlockHintDescribesEachStop()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(8, 10), f.at(12, 0), ToursFixture::of(1, "Jojo"));
        const auto stops = operations::EtapesDuJour(f.base.db(), 1, f.day, Passage::Ramasse);
        const auto blocs = operations::GrouperEtapes(stops, f.day, Passage::Ramasse);
        QCOMPARE(blocs.size(), 1);
        const QStringList hint = blocs[0].infos;
        QCOMPARE(hint.size(), 12); // six lines a stop
        QCOMPARE(hint[0], "Date :12/03/2025 08:00");
        QCOMPARE(hint[1], "Client    : Cli0000000020 Fromagerie Perrin");
        QCOMPARE(hint[2], "Ramasse   : Quai 1-Lyon-France");
        QCOMPARE(hint[3], "Livraison : Client 1-Annecy-France");
        QCOMPARE(hint[4], "Logist    : 2-palette(s)-300 Kg-Vins");
        QCOMPARE(hint[5], QString(20, '-'));
        QCOMPARE(hint[6], "Date :12/03/2025 08:10");
    }

    // The stop has no packaging set, and "Colis/Pal" stands in its place in the summary.
    void theGoodsSummaryNamesAMissingPackaging()
    {
        operations::EtapeTournee e;
        e.nombreColis = "3";
        e.poids = "45";
        e.nature = "Textile";
        QCOMPARE(operations::ResumeLogistique(e), "3-Colis/Pal-45 Kg-Textile");
    }

    // Only stage 1 is read, in both passes. Stage 2 is left out even of the pickup pass because it
    // is delivered the next day, and stage 3 is left out even of the delivery pass because it was
    // picked up the day before, so both ends must fall on the day.
    void onlyTheDriversStopsOfTheDayAreRead()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(9, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(10, 0), f.at(9, 0, 1), ToursFixture::of(1, "Jojo"));   // delivered the next day
        f.stage(3, f.at(23, 0, -1), f.at(7, 0), ToursFixture::of(1, "Jojo"));  // picked up the day before
        f.stage(4, f.at(8, 30), f.at(9, 30), ToursFixture::of(2, "Max"));      // another driver
        f.stage(5, f.at(8, 0, 1), f.at(9, 0, 1), ToursFixture::of(1, "Jojo")); // the next day
        for (Passage passage : {Passage::Ramasse, Passage::Livraison}) {
            const auto stops = operations::EtapesDuJour(f.base.db(), 1, f.day, passage);
            QCOMPARE(stops.size(), 1);
            QCOMPARE(stops[0].id, qint64(1));
        }
    }
};

// The planning window on a real database.
class TourWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The registry must know the window, one menu item must open it, and the registry's factory
    // must build a TfGestionDesTournees from the fixture's context.
    void theMenuEntryIsShownAndOpensTheWindow()
    {
        const session::WindowEntry *entry =
            session::WindowRegistry::instance().find(session::windows::GestionDesTournees);
        QVERIFY(entry);
        const QList<MenuItemPlace> items = MenuItemsOpening(session::windows::GestionDesTournees);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].bar, MenuBar::Administrator);
        QCOMPARE(items[0].row.path, "Varizudidu/Gestion des tournées");
        QVERIFY(items[0].row.visible && items[0].row.enabled);
        ToursFixture f;
        std::unique_ptr<QWidget> w(entry->create(f.context, {}));
        QVERIFY(qobject_cast<TfGestionDesTournees *>(w.get()));
        QCOMPARE(w->windowTitle(), "Gestion des tournées.");
    }

    // Triggering the menu item of the main window opens exactly one sub-window, and that window is
    // deleted when it closes.
    void theMainWindowShowsTheEntry()
    {
        ShellFixture shell;
        shell.values.aID_Sites = 1;
        MessageRecorder messages;
        TfMain main(shell.values);
        main.context() = shell.context();
        QAction *item = main.findItem(main.workingMenu(), "Varizudidu", "Gestion des tournées");
        QVERIFY(item && item->isVisible() && item->isEnabled());
        item->trigger();
        const QList<QMdiSubWindow *> subs = main.workArea()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QVERIFY(qobject_cast<TfGestionDesTournees *>(subs.first()->widget()));
        QVERIFY(subs.first()->widget()->testAttribute(Qt::WA_DeleteOnClose));
    }

    // Stages 3, 4 and 5 are never listed: they are delivered, picked up, or of another carrier.
    // Stage 6 has an empty nickname and counts as unassigned. The list is sorted by pickup time: 6
    // at 07:30, 1 at 08:00, 7 a month later.
    void theListHoldsTheMainCarriersOpenStages()
    {
        ToursFixture f;
        MessageRecorder messages;
        f.stage(1, f.at(8, 0), f.at(11, 0));
        f.stage(2, f.at(9, 0), f.at(12, 0), ToursFixture::of(1, "Jojo"));
        f.stage(3, f.at(7, 0), f.at(12, 0), {{"S_SUIVI", "Livrée"}});
        f.stage(4, f.at(7, 0), f.at(12, 0), {{"S_SUIVI", "Ramassée"}});
        f.stage(5, f.at(7, 0), f.at(12, 0), {{"T_NOM", "Beta Fret"}});
        f.stage(6, f.at(7, 30), f.at(12, 0), {{"D_SURNOM", ""}});
        f.stage(7, f.at(6, 0, 30), f.at(12, 0, 30)); // a month later: the list is not limited to a day
        TfGestionDesTournees w(f.context);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.control<QRadioButton>("rbR_NonAffectee")->isChecked());
        // The default filter lists only the unassigned stages, so stage 2, which has a driver, is
        // missing.
        QCOMPARE(listedStages(w), (QStringList{"6", "1", "7"}));
        QTest::mouseClick(w.control<QRadioButton>("rbR_Affectee"), Qt::LeftButton);
        QCOMPARE(listedStages(w), QStringList{"2"});
        QTest::mouseClick(w.control<QRadioButton>("rbR_Toutes"), Qt::LeftButton);
        QCOMPARE(listedStages(w), (QStringList{"6", "1", "2", "7"}));
        QVERIFY(w.CdsVueTournee->locate("S_ID", 1));
        // The list's computed columns join the client's and the places' fields, which the
        // following lines check for stage 1.
        QCOMPARE(w.CdsVueTournee->field("Clients").asString(), "Fromagerie Perrin Annecy France");
        QCOMPARE(w.CdsVueTournee->field("ramasse").asString(), "Quai 1 1 rue du Port Lyon");
        QCOMPARE(w.CdsVueTournee->field("livraison").asString(), "Client 1 1 avenue Carnot Annecy");
        QCOMPARE(w.CdsVueTournee->field("logistique").asString(), "2 palette(s) 300 kg  Vins ");
        QCOMPARE(w.CdsVueTournee->field("S_ID_LIVRAISONS").asInteger(), 1001);
        QVERIFY(messages.texts.isEmpty());
    }

    // All four drivers are read, but only the three marked available at opening get a line, each
    // tagged with its driver's id.
    void theFirstThreeDriversHaveALine()
    {
        ToursFixture f;
        TfGestionDesTournees w(f.context);
        QCOMPARE(w.CdsVueChauffeur->recordCount(), 4);
        QList<int> ids;
        for (TTimeLine *line : w.timeLines()) {
            ids << line->ID;
            QCOMPARE(line->Tag, line->ID);
            QVERIFY(!line->bPrevDayVisible() && !line->bNextdayVisible());
            // Before a day is chosen, the lines start at today's midnight and not at the fixture's
            // day.
            QCOMPARE(line->startTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
            QCOMPARE(line->parentWidget()->height(), 95);
        }
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
    }

    // Pickups at 08:00 and 08:10 share a block; 08:20 is 20 minutes after that block's start and
    // makes a second one. The deliveries at 11:00 and 11:05 share a block, and 14:00 stands alone.
    void threeCloseStopsMakeTwoBlocksOnTheChosenDay()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(8, 10), f.at(11, 5), ToursFixture::of(1, "Jojo"));
        f.stage(3, f.at(8, 20), f.at(14, 0), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        TTimeLine *line = w.timeLineOf(1);
        QVERIFY(line);
        QCOMPARE(line->startTime(), QDateTime(f.day, QTime(0, 0)));
        const auto pickups = blocks(*line, Passage::Ramasse);
        QCOMPARE(pickups.size(), 2);
        QCOMPARE(pickups[0]->Tag, 8 * 60);
        QCOMPARE(pickups[0]->sl_ID, (QStringList{"1,ramasse", "2,ramasse"}));
        QCOMPARE(pickups[1]->Tag, 8 * 60 + 20);
        QCOMPARE(pickups[1]->sl_ID, QStringList{"3,ramasse"});
        // The shared block's tooltip describes each of its stops, stage 2 included.
        QVERIFY(pickups[0]->iEvent->toolTip().contains("Ramasse   : Quai 2-Lyon-France"));
        const auto deliveries = blocks(*line, Passage::Livraison);
        QCOMPARE(deliveries.size(), 2);
        QCOMPARE(deliveries[0]->sl_ID, (QStringList{"1,livraison", "2,livraison"}));
        QCOMPARE(deliveries[1]->Tag, 14 * 60);
        // Driver 2 has no stage, so his line has no block.
        QVERIFY(blocks(*w.timeLineOf(2), Passage::Ramasse).isEmpty());
    }

    // Stage 2 is delivered the next day, so neither of its blocks is shown; only stage 1's pickup
    // and delivery remain.
    void aStageDeliveredTheNextDayIsNotOnTheLine()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(10, 0), f.at(9, 0, 1), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        const QStringList ids = allIds(*w.timeLineOf(1));
        QCOMPARE(ids.size(), 2);
        QVERIFY(!ids.contains("2,ramasse") && !ids.contains("2,livraison"));
    }

    // At a plan width of 1440 one pixel is one minute, so x 720 on the plan is noon.
    void aBlockDroppedAtTheMiddleGetsNoon()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(15, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(8, 5), f.at(16, 0), ToursFixture::of(1, "Jojo"));
        f.stage(3, f.at(6, 0), f.at(13, 0), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QVERIFY(planWidth(w, 1440));
        TTimeLine *line = w.timeLineOf(1);
        // The 06:00 block sorts first, so the second pickup block holds stages 1 and 2 at 08:00
        // and 08:05.
        TVisuelEvent *block = blocks(*line, Passage::Ramasse).value(1);
        QVERIFY(block);
        QCOMPARE(block->sl_ID, (QStringList{"1,ramasse", "2,ramasse"}));
        const QPoint grip(16, 16);
        // The grip's position is mapped into the plan, and the distance left to x 720 is how far
        // the mouse must move.
        const int travel = 720 - block->iEvent->mapTo(line->pHorizPlan, grip).x();
        mouse::press(block->iEvent, grip);
        mouse::drag(block->iEvent, grip + QPoint(travel, 0));
        // The block follows the mouse before release, with its grip exactly at noon.
        QCOMPARE(block->iEvent->mapTo(line->pHorizPlan, grip).x(), 720);
        mouse::release(block->iEvent, grip);

        // The release writes the new pickup time to every stage of the block. Stage 3, in the
        // other block, and the deliveries keep their times.
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(12, 0));
        QCOMPARE(f.column(2, "S_DATE_ENLEVEMENT").toDateTime(), f.at(12, 0));
        QCOMPARE(f.column(3, "S_DATE_ENLEVEMENT").toDateTime(), f.at(6, 0)); // another block
        QCOMPARE(f.column(1, "S_DATE_LIVRAISON").toDateTime(), f.at(15, 0)); // the other end stays
        // The moved block's tooltip is rebuilt with the new time.
        QVERIFY(block->iEvent->toolTip().startsWith("Date :12/03/2025 12:00\nClient : Cli0000000020"));
        QVERIFY(block->iEvent->toolTip().contains("Livraisons : Client 2-Annecy-France"));
        // the stage list is read again: the list shows the new time
        w.control<QRadioButton>("rbR_Toutes")->click();
        // After the filter is switched, the list shows the new pickup time.
        QVERIFY(w.CdsVueTournee->locate("S_ID", 2));
        QCOMPARE(w.CdsVueTournee->field("S_DATE_ENLEVEMENT").asDateTime(), f.at(12, 0));
    }

    // At one minute per pixel, x 1080 is 18:00. Moving a delivery block changes only
    // S_DATE_LIVRAISON and leaves the pickup at 08:00.
    void aDeliveryBlockMovesTheDeliveries()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(15, 0), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QVERIFY(planWidth(w, 1440));
        TTimeLine *line = w.timeLineOf(1);
        TVisuelEvent *block = blocks(*line, Passage::Livraison).value(0);
        QVERIFY(block);
        const QPoint grip(16, 16);
        const int travel = 1080 - block->iEvent->mapTo(line->pHorizPlan, grip).x(); // 18:00
        mouse::press(block->iEvent, grip);
        mouse::drag(block->iEvent, grip + QPoint(travel, 0));
        mouse::release(block->iEvent, grip);
        QCOMPARE(f.column(1, "S_DATE_LIVRAISON").toDateTime(), f.at(18, 0));
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(8, 0));
    }

    // At a width of 1000 a pixel is 1.44 minutes, so 08:07 (487 minutes, about pixel 338.2) is no
    // whole pixel. A click that does not move the block must still leave 08:07 in the database.
    void aClickOnABlockChangesNothing()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 7), f.at(15, 0), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QVERIFY(planWidth(w, 1000)); // a width where the block's middle is not its exact minute
        TVisuelEvent *block = blocks(*w.timeLineOf(1), Passage::Ramasse).value(0);
        QVERIFY(block);
        mouse::click(block->iEvent, QPoint(5, 16));
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(8, 7));
    }

    // The drop on driver 2's line assigns the stage whose panel is open, and writes both his id
    // and his nickname.
    void anAssignedStageLeavesTheUnassignedList()
    {
        ToursFixture f;
        MessageRecorder messages;
        f.stage(1, f.at(8, 0), f.at(11, 0));
        f.stage(2, f.at(9, 0), f.at(12, 0));
        // a nickname with a quote reaches the database as it is
        f.base.exec("update CHAUFFEURS set SURNOM = 'D''Artagnan' where ID = 2");
        // The fixture's connection is closed after its own exec, as the fixture's constructor does
        // after its update.
        f.base.db().disconnect();
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QCOMPARE(listedStages(w), (QStringList{"1", "2"}));
        // Opening stage 2 fills the panel from the list row. The driver label is empty because the
        // stage is free.
        QVERIFY(openStage(w, 2));
        QCOMPARE(w.control<TFloatingPanel>("fpEtape")->TitleCaption(), "Etape n°2");
        QCOMPARE(w.control<QLabel>("lID6EtapeFP")->text(), "2");
        QCOMPARE(w.control<QLabel>("lClient")->text(), "Client : Fromagerie Perrin Annecy France");
        QCOMPARE(w.control<TKysDateTimePicker>("KysDTPRamasse")->DateTime(), f.at(9, 0));
        QCOMPARE(w.control<TKysDateTimePicker>("KysDTPLivraison")->DateTime(), f.at(12, 0));
        QCOMPARE(w.control<QLabel>("lRamasse")->text(), "Quai 2 2 rue du Port Lyon");
        QCOMPARE(w.control<QLabel>("lR_HORAIRES")->text(), "6h-20h");
        QCOMPARE(w.control<QWidget>("pRamasse")->toolTip(), "Quai 2 2 rue du Port  69007 Lyon France ");
        QCOMPARE(w.control<QLabel>("lDriver")->text(), "");

        // The drop assigns the stage whose panel is open, stage 2, and then closes the panel.
        dropOnLine(*w.timeLineOf(2));
        QCOMPARE(f.column(2, "D_ID").toInt(), 2);
        QCOMPARE(f.column(2, "D_SURNOM").toString(), "D'Artagnan");
        QVERIFY(f.column(1, "D_ID").isNull()); // the other stage stays free
        QVERIFY(w.control<TFloatingPanel>("fpEtape")->isHidden());
        QVERIFY(messages.texts.isEmpty());
        // its driver's line shows it on the chosen day
        QCOMPARE(blocks(*w.timeLineOf(2), Passage::Ramasse).value(0)->sl_ID, QStringList{"2,ramasse"});

        // Stage 2 has now left the unassigned list, and the assigned filter lists it with the
        // quoted nickname.
        QTest::mouseClick(w.control<QRadioButton>("rbR_NonAffectee"), Qt::LeftButton);
        QCOMPARE(listedStages(w), QStringList{"1"});
        QTest::mouseClick(w.control<QRadioButton>("rbR_Affectee"), Qt::LeftButton);
        QCOMPARE(listedStages(w), QStringList{"2"});
        QCOMPARE(w.CdsVueTournee->field("D_SURNOM").asString(), "D'Artagnan");
    }

    // The trigger refuses every update of stage 2 and any change of a pickup time. The three write
    // paths react differently: an assignment and a panel time each show one "erreur: " message,
    // while a block move passes without a message.
    void refusedWritesAreShownOrPassedOver()
    {
        ToursFixture f;
        MessageRecorder messages;
        f.stage(1, f.at(8, 0), f.at(15, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(9, 0), f.at(12, 0));
        f.base.exec("create exception E_REFUS 'écriture refusée'");
        // The trigger raises the exception before the update, so the stage's row keeps its old
        // values.
        f.base.exec("create trigger T_REFUS for LIVRAISONS_ETAPES before update as begin "
                    "if (new.ID = 2 or new.S_DATE_ENLEVEMENT is distinct from old.S_DATE_ENLEVEMENT) then "
                    "exception E_REFUS; end");
        f.base.db().disconnect();
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        // an assignment refused: its message, the stage stays free, the window goes on
        QVERIFY(openStage(w, 2));
        // Stage 2's panel is open, so this drop tries to assign it and meets the trigger.
        dropOnLine(*w.timeLineOf(1));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith("erreur: "));
        QVERIFY(messages.last().contains("écriture refusée"));
        QVERIFY(f.column(2, "D_ID").isNull());
        // a time refused from the panel: its message
        messages.clear();
        // Stage 1 has a driver, so only the rbR_Toutes filter lists it and lets openStage find its
        // row.
        w.control<QRadioButton>("rbR_Toutes")->click();
        QVERIFY(openStage(w, 1));
        w.control<TKysDateTimePicker>("KysDTPRamasse")->kysTimePicker->setTime(QTime(7, 0));
        QTest::mouseClick(w.control<TKysDateTimePicker>("KysDTPRamasse")->kysButton, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.last().startsWith("erreur: "));
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(8, 0));
        // a block move refused: passed over without a word
        messages.clear();
        QVERIFY(planWidth(w, 1440));
        TTimeLine *line = w.timeLineOf(1);
        TVisuelEvent *block = blocks(*line, Passage::Ramasse).value(0);
        QVERIFY(block);
        // The drag moves the block 100 pixels to the right, a change of pickup time that the
        // trigger refuses.
        mouse::press(block->iEvent, QPoint(16, 16));
        mouse::drag(block->iEvent, QPoint(116, 16));
        mouse::release(block->iEvent, QPoint(16, 16));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(8, 0));
    }

    // A drop assigns nothing unless a stage panel is open. The first drop comes before any panel
    // has opened, the second after the panel was closed with bAnnulerEtape.
    void aDropWithoutAStageOrFromElsewhereAssignsNothing()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        dropOnLine(*w.timeLineOf(1)); // no stage panel open
        QVERIFY(f.column(1, "D_ID").isNull());
        QVERIFY(openStage(w, 1));
        QTest::mouseClick(w.control<QPushButton>("bAnnulerEtape"), Qt::LeftButton);
        QVERIFY(w.control<TFloatingPanel>("fpEtape")->isHidden());
        dropOnLine(*w.timeLineOf(1)); // the panel was closed
        QVERIFY(f.column(1, "D_ID").isNull());
    }

    // A picker writes its date and time only when its button is clicked, and only to the stage
    // shown in the panel. The list's row for that stage is updated as well.
    void thePickersSetTheShownStagesTimes()
    {
        ToursFixture f;
        MessageRecorder messages;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(9, 0), f.at(12, 0));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        w.control<QRadioButton>("rbR_Toutes")->click();
        QVERIFY(openStage(w, 1));
        QCOMPARE(w.control<QLabel>("lDriver")->text(), "Jojo");
        w.control<TKysDateTimePicker>("KysDTPRamasse")->kysTimePicker->setTime(QTime(7, 40));
        QTest::mouseClick(w.control<TKysDateTimePicker>("KysDTPRamasse")->kysButton, Qt::LeftButton);
        QCOMPARE(f.column(1, "S_DATE_ENLEVEMENT").toDateTime(), f.at(7, 40));
        w.control<TKysDateTimePicker>("KysDTPLivraison")->kysDatePicker->setDate(f.day.addDays(1));
        w.control<TKysDateTimePicker>("KysDTPLivraison")->kysTimePicker->setTime(QTime(10, 15));
        QTest::mouseClick(w.control<TKysDateTimePicker>("KysDTPLivraison")->kysButton, Qt::LeftButton);
        QCOMPARE(f.column(1, "S_DATE_LIVRAISON").toDateTime(), f.at(10, 15, 1));
        QCOMPARE(f.column(2, "S_DATE_ENLEVEMENT").toDateTime(), f.at(9, 0)); // the other stage is untouched
        QVERIFY(w.CdsVueTournee->locate("S_ID", 1));
        QCOMPARE(w.CdsVueTournee->field("S_DATE_ENLEVEMENT").asDateTime(), f.at(7, 40));
        QCOMPARE(w.CdsVueTournee->field("S_DATE_LIVRAISON").asDateTime(), f.at(10, 15, 1));
        QVERIFY(messages.texts.isEmpty());
    }

    // bModifier asks for the stage window with the order's id, 1000 plus the stage's id (1003
    // here), and the stage's own id.
    void modifierOpensTheStageWindow()
    {
        ToursFixture f;
        NavigationRecorder navigation;
        f.stage(3, f.at(8, 0), f.at(11, 0));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QVERIFY(openStage(w, 3));
        QTest::mouseClick(w.control<QPushButton>("bModifier"), Qt::LeftButton);
        QCOMPARE(navigation.windows.size(), 1);
        QCOMPARE(navigation.windows[0].id, QString(session::windows::Etape));
        QCOMPARE(navigation.windows[0].args.value("S_ID").toLongLong(), 1003);
        QCOMPARE(navigation.windows[0].args.value("ID").toLongLong(), 3);
    }

    // Clicking the dispo cell toggles a driver's availability, but the lines change only when
    // bRefreshChauffeur rebuilds them. After the rebuild Nico has a line with his stage, and
    // Jojo's line is gone.
    void theAvailabilityBoxChoosesTheLines()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(4, "Nico"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        w.control<QTabWidget>("pcVues")->setCurrentIndex(1);
        QApplication::processEvents();
        const int column = w.control<platform::DataGrid>("dbgrdChauffeurs")->columnOfField("dispo");
        auto click = [&](int row) {
            const QRect cell =
                w.control<platform::DataGrid>("dbgrdChauffeurs")
                    ->visualRect(w.control<platform::DataGrid>("dbgrdChauffeurs")->model()->index(row, column));
            QTest::mouseClick(w.control<platform::DataGrid>("dbgrdChauffeurs")->viewport(), Qt::LeftButton, {},
                              cell.center());
        };
        click(3); // Nico on
        click(0); // Jojo off
        QVERIFY(w.CdsVueChauffeur->locate("ID", 4));
        QVERIFY(w.CdsVueChauffeur->field("dispo").asBoolean());
        // The toggles are already in the record set, while the window still shows the three lines
        // from opening.
        QCOMPARE(w.timeLines().size(), 3); // nothing changes before the rebuild
        QTest::mouseClick(w.control<QPushButton>("bRefreshChauffeur"), Qt::LeftButton);
        QList<int> ids;
        for (TTimeLine *line : w.timeLines())
            ids << line->ID;
        QCOMPARE(ids, (QList<int>{2, 3, 4}));
        QCOMPARE(blocks(*w.timeLineOf(4), Passage::Ramasse).value(0)->sl_ID, QStringList{"1,ramasse"});
        // a key on the current cell toggles too
        w.control<platform::DataGrid>("dbgrdChauffeurs")
            ->setCurrentIndex(w.control<platform::DataGrid>("dbgrdChauffeurs")->model()->index(1, column));
        // Space on the current cell toggles Max off. The Tab that follows only moves the focus and
        // leaves him off.
        QTest::keyClick(w.control<platform::DataGrid>("dbgrdChauffeurs"), Qt::Key_Space);
        QVERIFY(w.CdsVueChauffeur->locate("ID", 2));
        QVERIFY(!w.CdsVueChauffeur->field("dispo").asBoolean());
        QTest::keyClick(w.control<platform::DataGrid>("dbgrdChauffeurs"), Qt::Key_Tab);
        QVERIFY(w.CdsVueChauffeur->locate("ID", 2));
        QVERIFY(!w.CdsVueChauffeur->field("dispo").asBoolean());
    }

    // A new date takes effect only at the next rebuild. After it, the line starts at the new day's
    // midnight and shows stage 2 instead of stage 1.
    void aRebuildFollowsTheChosenDay()
    {
        ToursFixture f;
        f.stage(1, f.at(8, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(9, 0, 1), f.at(11, 0, 1), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QCOMPARE(allIds(*w.timeLineOf(1)), (QStringList{"1,ramasse", "1,livraison"}));
        w.control<QDateEdit>("dtpTournee")->setDate(f.day.addDays(1));
        QCOMPARE(allIds(*w.timeLineOf(1)).size(), 2); // until the next rebuild
        QTest::mouseClick(w.control<QPushButton>("bRefreshChauffeur"), Qt::LeftButton);
        QStringList ids = allIds(*w.timeLineOf(1));
        ids.sort();
        QCOMPARE(ids, (QStringList{"2,livraison", "2,ramasse"}));
        QCOMPARE(w.timeLineOf(1)->startTime(), QDateTime(f.day.addDays(1), QTime(0, 0)));
    }

    // Runs on the demonstration data with today's date, checks that the lines have blocks and
    // photos, then saves a screenshot with the first listed stage's panel open.
    void picture()
    {
        TestDatabase base(TestDatabase::Demo);
        AppValues values;
        values.aID_Sites = 1;
        WorkContext context{.database = &base.db(), .values = &values};
        MessageRecorder messages;
        TfGestionDesTournees w(context);
        w.resize(1280, 760);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.control<QRadioButton>("rbR_Toutes")->click();
        QVERIFY(w.CdsVueTournee->recordCount() > 0);
        int shown = 0;
        for (TTimeLine *line : w.timeLines())
            shown += int(allIds(*line).size());
        QVERIFY(shown > 0);                   // the demonstration's drivers have stops today
        for (TTimeLine *line : w.timeLines()) // and their photos
            QVERIFY(!line->parentWidget()->findChild<QLabel *>("iPhoto")->pixmap().isNull());
        w.CdsVueTournee->first();
        QVERIFY(openStage(w, w.CdsVueTournee->field("S_ID").asInteger()));
        QApplication::processEvents();
        QVERIFY(SaveScreenshot(w, "gestion-des-tournees"));
        QVERIFY(messages.texts.isEmpty());
    }
};

// A driver's tour sheet.
class TourSheet : public QObject
{
    Q_OBJECT

private:
    // Renders the report and collects the texts of all pages in page order, so a sheet can be
    // compared as one list.
    static QStringList sheetTexts(platform::report::Report &report)
    {
        const auto document = platform::report::renderReport(report);
        QStringList texts;
        for (int page = 0; page < document.pageCount(); ++page)
            texts << document.pageTexts(page);
        return texts;
    }

private Q_SLOTS:
    // Stage 2's delivery and stage 1's pickup both fall at 09:00 and share that row. The sheet has
    // three rows: 07:00 with a pickup only, 09:00 with both, 11:00 with a delivery only.
    void aPickupAndADeliveryAtTheSameTimeShareARow()
    {
        ToursFixture f;
        f.stage(1, f.at(9, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(7, 0), f.at(9, 0), ToursFixture::of(1, "Jojo"));
        const auto rows = operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day);
        QList<QTime> times;
        for (const auto &row : rows)
            times << row.vDatetime.time();
        QCOMPARE(times, (QList<QTime>{QTime(7, 0), QTime(9, 0), QTime(11, 0)}));
        const auto &nine = rows[1];
        // A pickup cell names the client and the pickup place, then under a dashed line lists the
        // deliveries that follow from it, each with its stage id and goods summary.
        QCOMPARE(nine.Ramasses, QString("Cli0000000020 Fromagerie Perrin\n"
                                        "Ramasse :Quai 1\n"
                                        "1 rue du Port\n"
                                        "69007 Lyon France\n"
                                        "6h-20h\n"
                                        "-------------------------\n"
                                        "          Livraisons :\n"
                                        "          1 Client 1-Annecy-France\n"
                                        "             2-palette(s)-300 Kg-Vins"));
        QCOMPARE(nine.Livraisons, QString("Cli0000000020 Fromagerie Perrin\n"
                                          "Livraison :Client 2\n"
                                          "2 avenue Carnot\n"
                                          "74000 Annecy France\n"
                                          "-------------------------\n"
                                          "          Ramasse :\n"
                                          "          2 Quai 2-Lyon-France\n"
                                          "             2-palette(s)-300 Kg-Vins"));
        QVERIFY(rows[0].Livraisons.isEmpty());
        QVERIFY(rows[2].Ramasses.isEmpty());
    }

    // Two pickups at 09:00 make a single row with one "Ramasse :" header, that of stage 1, and
    // both deliveries listed under it, even though stage 2 has another client code. The deliveries
    // at 11:00 and 12:00 add two more rows.
    void stopsAtOneTimeMakeOneRow()
    {
        ToursFixture f;
        f.stage(1, f.at(9, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(9, 0), f.at(12, 0), plus(ToursFixture::of(1, "Jojo"), {{"P_ID_COURANT", "Cli0000000005"}}));
        const auto rows = operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day);
        QCOMPARE(rows.size(), 3); // 09:00, 11:00, 12:00
        QCOMPARE(rows[0].vDatetime, f.at(9, 0));
        QVERIFY(rows[0].Ramasses.startsWith("Cli0000000020 Fromagerie Perrin\nRamasse :Quai 1\n"));
        QVERIFY(rows[0].Ramasses.contains("          1 Client 1-Annecy-France\n"));
        QVERIFY(rows[0].Ramasses.contains("          2 Client 2-Annecy-France\n"));
        QCOMPARE(rows[0].Ramasses.count("Ramasse :"), 1);
    }

    // The stage of the next day and another driver's stage at the same times are both left off
    // Jojo's sheet.
    void theSheetHoldsTheDriversStopsOfThatDayOnly()
    {
        ToursFixture f;
        f.stage(1, f.at(9, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(9, 0, 1), f.at(11, 0, 1), ToursFixture::of(1, "Jojo")); // the next day
        f.stage(3, f.at(9, 0), f.at(11, 0), ToursFixture::of(2, "Max"));        // another driver, same times
        const auto rows = operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day);
        QCOMPARE(rows.size(), 2);
        for (const auto &row : rows) {
            QCOMPARE(row.vDatetime.date(), f.day);
            QVERIFY(!(row.Ramasses + row.Livraisons).contains("Quai 2"));
            QVERIFY(!(row.Ramasses + row.Livraisons).contains("Quai 3"));
        }
    }

    // The sheet is A4 in portrait, and its first text is the driver's nickname followed by the
    // day.
    void theSheetIsTitledWithTheDriverAndTheDay()
    {
        ToursFixture f;
        f.stage(1, f.at(9, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        auto report =
            operations::FeuilleTournee(operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day), "Jojo", f.day);
        QCOMPARE(report->page.size.id(), QPageSize::A4);
        QCOMPARE(report->page.orientation, QPageLayout::Portrait);
        const QStringList texts = sheetTexts(*report);
        QCOMPARE(texts.value(0), "Jojo 12/03/2025");
        QVERIFY(texts.contains("09:00"));
        QVERIFY(texts.contains("11:00"));
    }

    // Every box framed on all sides is a cell, so the 09:00 and 11:00 rows give six. Within a row
    // the three cells share their top and height, and each cell's right edge is the next one's
    // left edge.
    void theThreeCellsOfARowLineUp()
    {
        ToursFixture f;
        f.stage(1, f.at(9, 0), f.at(11, 0),
                plus(ToursFixture::of(1, "Jojo"), {{"R_INFOS_1", "Quai 4"}, {"R_INFOS_2", "Sonner"}}));
        auto report =
            operations::FeuilleTournee(operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day), "Jojo", f.day);
        const auto document = platform::report::renderReport(*report);
        QCOMPARE(document.pageCount(), 1);
        QList<QRectF> frames;
        for (const auto &object : document.pages[0].objects)
            if (object.kind == platform::report::PlacedObject::Box && object.frame.sides == platform::report::AllSides)
                frames << object.rect;
        QCOMPARE(frames.size(), 6); // two rows of three cells
        for (int row = 0; row < 2; ++row) {
            const QRectF a = frames[3 * row], b = frames[3 * row + 1], c = frames[3 * row + 2];
            QCOMPARE(a.top(), b.top());
            QCOMPARE(a.height(), b.height());
            QCOMPARE(b.height(), c.height());
            QCOMPARE(a.width(), 77.0);
            QCOMPARE(b.width(), 36.0);
            QCOMPARE(c.width(), 77.0);
            QCOMPARE(a.right(), b.left());
            QCOMPARE(b.right(), c.left());
        }
        // R_INFOS_1 and R_INFOS_2 lengthen the pickup text, and its row must grow to fit it.
        QVERIFY(frames[0].height() > 30); // the pickup text of eleven lines makes the row grow
    }

    // The print action on Jojo's line sends the report to the navigation recorder. Two prints in a
    // row must give equal texts, with 09:00 appearing once, so nothing carries over from the first
    // print.
    void twoPrintsInARowGiveTheSameSheet()
    {
        ToursFixture f;
        NavigationRecorder navigation;
        QList<QStringList> sheets;
        navigation.onReport = [&](platform::report::Report &report) { sheets << sheetTexts(report); };
        f.stage(1, f.at(9, 0), f.at(11, 0), ToursFixture::of(1, "Jojo"));
        f.stage(2, f.at(7, 0), f.at(9, 0), ToursFixture::of(1, "Jojo"));
        TfGestionDesTournees w(f.context);
        showOn(w, f.day);
        QAction *print = nullptr;
        for (QAction *a : w.timeLineOf(1)->parentWidget()->findChildren<QAction *>())
            if (a->text() == "Imprimer")
                print = a;
        QVERIFY(print);
        print->trigger();
        print->trigger();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0], sheets[1]);
        QCOMPARE(sheets[0].count("09:00"), 1);
        QCOMPARE(sheets[0].value(0), "Jojo 12/03/2025");
    }

    // The page is rendered and checked before the folder test, so the render is checked even when
    // no folder is set and the test skips.
    void picture()
    {
        ToursFixture f;
        f.stage(1, f.at(7, 30), f.at(9, 0), plus(ToursFixture::of(1, "Jojo"), {{"R_INFOS_1", "Quai 4, hayon"}}));
        f.stage(2, f.at(7, 30), f.at(10, 30), ToursFixture::of(1, "Jojo"));
        // An empty packaging makes the summary fall back to "Colis/Pal", which then shows in the
        // picture.
        f.stage(3, f.at(9, 0), f.at(13, 0), plus(ToursFixture::of(1, "Jojo"), {{"C_COLIS_PAL", ""}}));
        f.stage(4, f.at(14, 0), f.at(16, 15), ToursFixture::of(1, "Jojo"));
        auto report =
            operations::FeuilleTournee(operations::LignesFeuilleTournee(f.base.db(), "Jojo", f.day), "Jojo", f.day);
        const QImage page = platform::report::renderReport(*report).pageImage(0, 100);
        QVERIFY(!page.isNull());
        const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
        if (folder.isEmpty())
            QSKIP("CADRELLE_SHOTS names no folder");
        QDir().mkpath(folder);
        QVERIFY(page.save(folder + "/feuille-de-tournee.png"));
    }
};

// Registers the three test classes with the test runner.
CADRELLE_TEST(TourBlocks)
CADRELLE_TEST(TourWindow)
CADRELLE_TEST(TourSheet)

#include "tst_tournees.moc"
