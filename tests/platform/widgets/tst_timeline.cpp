/*
 * Exercises TTimeLine, the horizontal day scale. The tests cover the labels and tick widgets it
 * builds on pHorizPlan for a start time and an hour count, how event blocks are placed, numbered
 * and dragged, the navigation buttons, and the host callbacks for mouse-up, drop and click.
 * Helpers in the anonymous namespace build a line with its buttons hidden and a plan 1440 pixels
 * wide, so one pixel stands for one minute. They also add events a given number of minutes after
 * the start. Tests find widgets by object name under pHorizPlan (lHoraire, ShapeHeure, PInfos…),
 * so those names are part of what is checked.
 */
#include "MessageRecorder.h"
#include "Mouse.h"
#include "TestRegistry.h"
#include "platform/widgets/TTimeLine.h"
#include "platform/widgets/TVisuelEvent.h"

#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <memory>

using Labels = QMap<int, QString>;

namespace
{

// Every start time and event date in these tests falls on this day; labels are expected to show it
// as 12/03/2014 and the following day as 13/03/2014.
const QDate day(2014, 3, 12);

// A time line as the tour planning shows it: no navigation buttons, a plan of the given width.
std::unique_ptr<TTimeLine> lineWithPlan(int planWidth, nbTimeByDay hours = nbTimeByDay::nb24, QTime start = QTime(0, 0))
{
    auto line = std::make_unique<TTimeLine>();
    line->setbPrevDayVisible(false);
    line->setbPrevTimeVisible(false);
    line->setbNextTimeVisible(false);
    line->setbNextdayVisible(false);
    // The plan ends up 4 pixels narrower than the line (724 gives a 720 plan in
    // layoutFollowsWidth), so adding 4 makes the plan exactly planWidth wide.
    line->resize(planWidth + 4, 95);
    line->show();
    line->setStartTime(QDateTime(day, start));
    line->setTimebyDay(hours);
    return line;
}

QString labelText(const TTimeLine &line, int i)
{
    auto *label = line.pHorizPlan->findChild<QLabel *>(QStringLiteral("lHoraire%1").arg(i));
    return label ? label->text() : QStringLiteral("<none>");
}

QStringList namesStartingWith(const TTimeLine &line, const QString &prefix)
{
    QStringList names;
    // Only direct children of the plan are looked at, in whatever order children() gives, so
    // callers sort before comparing.
    for (QObject *child : line.pHorizPlan->children())
        if (child->objectName().startsWith(prefix))
            names << child->objectName();
    return names;
}

QPixmap icon()
{
    // The 32×32 size matters: shiftDragResizes expects the event icon to keep it, and block
    // positions in placement are offset by half of it.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkGreen);
    return pixmap;
}

TVisuelEvent *addAt(TTimeLine &line, int minutesAfterStart, int top = 5)
{
    // The event time is the start plus minutesAfterStart*60 seconds; a negative count gives a time
    // before the start, which placement expects to be refused with nullptr.
    return line.addEventDay1({"7,ramasse"}, {"Date :12/03/2014"}, line.startTime().addSecs(minutesAfterStart * 60),
                             icon(), top);
}

} // namespace

class TestTimeLineScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labels_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<Labels>("expected");
        QTest::addColumn<bool>("nextDayShown");

        // Label 0 shows the start hour split over lines, and the date appears at the first label
        // of the day in view: label 0 for 00:00, label 1 for 07:00. For 07:00, label 17 is
        // midnight (7+17=24) and carries the next date. Label 24 repeats the start hour one day
        // later.
        QTest::newRow("00:00") << QTime(0, 0)
                               << Labels{{0, "0\nH\n12/03/2014"}, {1, "1H"}, {12, "12H"}, {23, "23H"}, {24, "0\nH"}}
                               << false;
        QTest::newRow("07:00") << QTime(7, 0)
                               << Labels{{0, "7\nH"}, {1, "8H\n12/03/2014"}, {2, "9H"}, {17, "0H\n\n13/03/2014"},
                                         {18, "1H"},  {24, "7\nH"}}
                               << true;
        // At 23:00, label 1 is midnight, so it carries both the start day and the next day.
        QTest::newRow("23:00") << QTime(23, 0)
                               << Labels{{0, "23\nH"}, {1, "0H\n12/03/2014\n\n13/03/2014"}, {2, "1H"}, {24, "23\nH"}}
                               << true;
    }

    // The scale built for a start, and the same scale relabelled after moving the start there.
    void labels()
    {
        QFETCH(QTime, start);
        QFETCH(Labels, expected);
        QFETCH(bool, nextDayShown);

        // built gets its start at construction, while moved starts at 05:00 and is moved with
        // SetTimeLime; both must end with identical labels.
        auto built = lineWithPlan(1440, nbTimeByDay::nb24, start);
        auto moved = lineWithPlan(1440, nbTimeByDay::nb24, QTime(5, 0));
        moved->SetTimeLime(QDateTime(day, start));
        for (TTimeLine *line : {built.get(), moved.get()}) {
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                QCOMPARE(labelText(*line, it.key()), it.value());
            // nextDay becomes true once any label from 0 to 24 mentions 13/03/2014; for 00:00 the
            // whole scale stays on 12/03.
            bool nextDay = false;
            for (int i = 0; i <= 24; ++i)
                nextDay = nextDay || labelText(*line, i).contains("13/03/2014");
            QCOMPARE(nextDay, nextDayShown);
        }
    }

    void ticks_data()
    {
        QTest::addColumn<nbTimeByDay>("hours");
        QTest::addColumn<int>("h");
        QTest::newRow("24 heures") << nbTimeByDay::nb24 << 24;
        QTest::newRow("25 heures") << nbTimeByDay::nb25 << 25;
    }

    void ticks()
    {
        QFETCH(nbTimeByDay, hours);
        QFETCH(int, h);
        // The line is first built with the other hour count and then switched, so any tick or
        // label left from the first scale would show up as an extra name.
        auto line = lineWithPlan(1440, nbTimeByDay::nb25 == hours ? nbTimeByDay::nb24 : nbTimeByDay::nb25);
        line->setTimebyDay(hours); // rebuilt from the other count: nothing of the old scale may stay

        // Compares the exact set of names with this prefix. Hour ticks and labels run from 0 to h,
        // half-hour ticks from 1 to h, and quarter-hour ticks from 1 to 4h (96 for 24 hours).
        const auto check = [&](const QString &prefix, int firstIndex, int lastIndex) {
            QStringList expected;
            for (int i = firstIndex; i <= lastIndex; ++i)
                expected << prefix + QString::number(i);
            QStringList found = namesStartingWith(*line, prefix);
            found.sort();
            expected.sort();
            QCOMPARE(found, expected);
        };
        check("lHoraire", 0, h);
        check("ShapeHeure", 0, h);
        check("ShapeDemiHeure", 1, h);
        check("ShapeQuartHeure", 1, 4 * h);
        // With 25 hours, the extra label 25 falls at 01:00 the next day; with 24 hours it must not
        // exist.
        QCOMPARE(labelText(*line, 25), h == 25 ? QString("1H") : QString("<none>"));
    }

    // Ticks are placed from the plan's width when built and again when the plan is resized.
    void layoutFollowsWidth()
    {
        auto line = lineWithPlan(1440);
        auto *hour12 = line->pHorizPlan->findChild<QWidget *>("ShapeHeure12");
        auto *hour24 = line->pHorizPlan->findChild<QWidget *>("ShapeHeure24");
        auto *label12 = line->pHorizPlan->findChild<QWidget *>("lHoraire12");
        // At one pixel per minute, the noon tick sits at 719 (720 minus one) and the 24 h tick at
        // 1436; each hour tick is a 1×30 widget.
        QCOMPARE(hour12->x(), 719);
        QCOMPARE(hour24->x(), 1436);
        QCOMPARE(label12->x(), 708);
        QCOMPARE(hour12->size(), QSize(1, 30));
        TVisuelEvent *noon = addAt(*line, 12 * 60);

        // Halving the plan halves the positions to 359, 716 and 353. The noon block moves from 704
        // to 344, which is 360 minus 16, half the 32-pixel icon.
        line->resize(720 + 4, 95);
        QCOMPARE(line->pHorizPlan->width(), 720);
        QCOMPARE(hour12->x(), 359);
        QCOMPARE(hour24->x(), 716);
        QCOMPARE(label12->x(), 353);
        QCOMPARE(noon->x(), 344);
    }

    void deleteKeepsEvents()
    {
        auto line = lineWithPlan(1440);
        addAt(*line, 60);
        // Only the scale widgets go; the PInfos1 block added before stays a child of the plan.
        line->deleteTimeLine();
        QVERIFY(namesStartingWith(*line, "lHoraire").isEmpty());
        QVERIFY(namesStartingWith(*line, "Shape").isEmpty());
        QCOMPARE(namesStartingWith(*line, "PInfos"), QStringList{"PInfos1"});
    }
};
CADRELLE_TEST(TestTimeLineScale)

class TestTimeLineEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("left");
        // With a 07:00 start on a 1440-pixel plan, the block's left edge is the minute offset
        // minus 16 (half the icon): 720-16=704 at 12 h, 1439-16=1423 at 23 h 59, and 1-16=-15 at
        // one minute. The start minute itself is expected at 2. Events at 24 h or before the start
        // are refused.
        QTest::newRow("au début") << 0 << true << 2;
        QTest::newRow("début + 1 min") << 1 << true << -15;
        QTest::newRow("début + 12 h") << 12 * 60 << true << 704;
        QTest::newRow("début + 23 h 59") << 24 * 60 - 1 << true << 1423;
        QTest::newRow("début + 24 h") << 24 * 60 << false << 0;
        QTest::newRow("avant le début") << -1 << false << 0;
    }

    void placement()
    {
        QFETCH(int, minutes);
        QFETCH(bool, added);
        QFETCH(int, left);
        auto line = lineWithPlan(1440, nbTimeByDay::nb24, QTime(7, 0));
        TVisuelEvent *block = addAt(*line, minutes, 50);
        QCOMPARE(block != nullptr, added);
        // A refused event leaves nbEvent unchanged.
        QCOMPARE(line->nbEvent, added ? 1 : 0);
        if (!added)
            return;
        QCOMPARE(block->pos(), QPoint(left, 50));
        // Tag keeps the event's offset in minutes from the line's start.
        QCOMPARE(block->Tag, minutes);
        QCOMPARE(block->sl_ID, QStringList{"7,ramasse"});
        QCOMPARE(block->iEvent->toolTip(), QString("Date :12/03/2014"));
        QCOMPARE(block->objectName(), QString("PInfos1"));
    }

    void blocksAreNumberedInOrder()
    {
        auto line = lineWithPlan(1440);
        addAt(*line, 10);
        addAt(*line, 24 * 60); // refused: does not take a number
        TVisuelEvent *second = addAt(*line, 20);
        // Accepted blocks are named PInfos1 and PInfos2 in order, matching nbEvent.
        QCOMPARE(second->objectName(), QString("PInfos2"));
        QCOMPARE(line->nbEvent, 2);
    }

    void navigationMovesStartAndLabels_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("first");
        QTest::newRow("<<") << "bPrevDay" << QDateTime(day.addDays(-1), QTime(7, 0)) << "7\nH";
        QTest::newRow("<") << "bPrevTime" << QDateTime(day, QTime(6, 0)) << "6\nH";
        QTest::newRow(">") << "bNextTime" << QDateTime(day, QTime(8, 0)) << "8\nH";
        QTest::newRow(">>") << "bNextday" << QDateTime(day.addDays(1), QTime(7, 0)) << "7\nH";
    }

    void navigationMovesStartAndLabels()
    {
        QFETCH(QString, button);
        QFETCH(QDateTime, start);
        QFETCH(QString, first);
        // A default TTimeLine keeps all four navigation buttons, unlike lineWithPlan.
        TTimeLine line;
        line.show();
        line.setStartTime(QDateTime(day, QTime(7, 0)));
        line.setTimebyDay(nbTimeByDay::nb24);
        TVisuelEvent *block = addAt(line, 60);
        const QPoint placed = block->pos();

        // << and >> move the start by a day, < and > by an hour. The labels are rebuilt from the
        // new start, and label 1 then carries the new date, while the event block stays at its
        // pixel position.
        QTest::mouseClick(line.findChild<QToolButton *>(button), Qt::LeftButton);
        QCOMPARE(line.startTime(), start);
        QCOMPARE(labelText(line, 0), first);
        QCOMPARE(labelText(line, 1),
                 QString::number(start.time().hour() + 1) + "H\n" + start.date().toString("dd/MM/yyyy"));
        QCOMPARE(block->pos(), placed);
    }

    void buttonsShowAndHide()
    {
        TTimeLine line;
        line.resize(921, 95);
        line.show();
        const int full = line.pHorizPlan->width();
        line.setbPrevDayVisible(false);
        QVERIFY(!line.bPrevDay->isVisible());
        // Hiding a button gives its width back to the plan.
        QCOMPARE(line.pHorizPlan->width(), full + line.bPrevDay->width());
        line.setbPrevDayVisible(true);
        QVERIFY(line.bPrevDayVisible());
        QCOMPARE(line.bPrevDay->toolTip(), QString("- 1 Jour"));
        QCOMPARE(line.bNextTime->toolTip(), QString("+ 1 Heure"));
    }
};
CADRELLE_TEST(TestTimeLineEvents)

class TestTimeLineDragging : public QObject
{
    Q_OBJECT

    struct MouseUp {
        // calls counts callback invocations; sender and shift keep the values of the last one.
        int calls = 0;
        QObject *sender = nullptr;
        Qt::KeyboardModifiers shift;
    };

    static void record(TTimeLine &line, MouseUp &up)
    {
        // The lambda captures up by reference, so up must outlive every mouse event sent to the
        // block; each test declares it before the block exists.
        line.VisuelEventMouveUP = [&up](QObject *sender, Qt::MouseButton, Qt::KeyboardModifiers shift, int, int) {
            ++up.calls;
            up.sender = sender;
            up.shift = shift;
        };
    }

private Q_SLOTS:
    void releaseWithoutMoveCallsMouseUp()
    {
        auto line = lineWithPlan(1440);
        MouseUp up;
        record(*line, up);
        TVisuelEvent *block = addAt(*line, 600);
        const QPoint placed = block->pos();
        mouse::press(block->iEvent, QPoint(10, 10));
        // Pressing puts the block into reposition mode. Release ends it and calls the host once
        // even without a move, with the icon as sender.
        QVERIFY(block->inReposition);
        mouse::release(block->iEvent, QPoint(10, 10));
        QVERIFY(!block->inReposition);
        QCOMPARE(up.calls, 1);
        QCOMPARE(up.sender, block->iEvent);
        QCOMPARE(block->pos(), placed);
    }

    void dragMovesAlongTheLineOnly()
    {
        auto line = lineWithPlan(1440);
        MouseUp up;
        record(*line, up);
        TVisuelEvent *block = addAt(*line, 600);
        const QPoint placed = block->pos();
        mouse::press(block->iEvent, QPoint(10, 10));
        mouse::drag(block->iEvent, QPoint(40, 25)); // 30 right, 15 down
        mouse::drag(block->iEvent, QPoint(20, 10)); // the block followed: 10 more to the right
        mouse::release(block->iEvent, QPoint(20, 10));
        // Only the horizontal part of the drag is applied, 30+10=40 pixels to the right, and the
        // top is unchanged.
        QCOMPARE(block->pos(), placed + QPoint(40, 0));
        QCOMPARE(block->Tag, 600); // the host reads the new place itself
        QCOMPARE(up.calls, 1);
    }

    void shiftDragResizes()
    {
        auto line = lineWithPlan(1440);
        MouseUp up;
        record(*line, up);
        TVisuelEvent *block = addAt(*line, 600);
        const QPoint placed = block->pos();
        mouse::press(block->iEvent, QPoint(10, 10));
        mouse::drag(block->iEvent, QPoint(50, 45), Qt::ShiftModifier);
        mouse::release(block->iEvent, QPoint(50, 45), Qt::ShiftModifier);
        // With Shift held, the drag resizes the block to the pointer's position in icon
        // coordinates (50,45) instead of moving it. The icon keeps 32×32 and the modifier reaches
        // the host.
        QCOMPARE(block->size(), QSize(50, 45));
        QCOMPARE(block->iEvent->size(), QSize(32, 32));
        QCOMPARE(block->pos(), placed);
        QCOMPARE(up.calls, 1);
        QCOMPARE(up.shift, Qt::KeyboardModifiers(Qt::ShiftModifier));
    }

    void moveWithoutPressDoesNothing()
    {
        auto line = lineWithPlan(1440);
        TVisuelEvent *block = addAt(*line, 600);
        const QPoint placed = block->pos();
        // Without a prior press the block is not in reposition mode, so the move is ignored.
        mouse::drag(block->iEvent, QPoint(40, 10));
        QCOMPARE(block->pos(), placed);
    }

    void dropOnThePlanReachesTheHost()
    {
        auto line = lineWithPlan(1440);
        QPoint dropped(-1, -1);
        QObject *sender = nullptr;
        // The host receives the plan as sender and the drop point in plan coordinates.
        line->HorizPlanOnDragDrop = [&](QObject *s, QObject *, int x, int y) {
            sender = s;
            dropped = QPoint(x, y);
        };
        QMimeData data;
        data.setText("7");
        QDragEnterEvent enter(QPoint(720, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line->pHorizPlan, &enter);
        // The plan must accept the drag on entering for the drop to be taken.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(720, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line->pHorizPlan, &drop);
        QCOMPARE(sender, line->pHorizPlan);
        QCOMPARE(dropped, QPoint(720, 20));
    }

    void clickOnOwnSurfaceOnly()
    {
        // MessageRecorder collects the messages shown while it lives; the click on the line's own
        // surface is expected to show exactly one.
        MessageRecorder messages;
        TTimeLine line;
        line.show();
        int clicks = 0;
        line.OnClick = [&clicks](QObject *) { ++clicks; };
        // A click on the plan does not reach OnClick; only a click on the line itself at (1,1),
        // outside the plan, does.
        QTest::mouseClick(line.pHorizPlan, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(clicks, 0);
        QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks, 1);
        QCOMPARE(messages.texts, QStringList{"click interne du timeline"});
    }
};
CADRELLE_TEST(TestTimeLineDragging)

#include "tst_timeline.moc"
