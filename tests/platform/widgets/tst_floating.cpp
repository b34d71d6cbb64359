/*
 * Tests three widgets: a floating window that draws its own title bar and boxes, a panel with a
 * draggable title, and a date-time picker with a confirm button. Mouse input goes through the
 * mouse helpers so drags can carry Shift, and geometry is compared in parent coordinates. The
 * floating window tests cover its minimum size, rolling up along the title side, the close and
 * expand boxes with hover state and callbacks, moving by the title bar, and the active flag
 * following focus.
 */
#include "Mouse.h"
#include "TestRegistry.h"
#include "platform/widgets/TFloatingPanel.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TKysDateTimePicker.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace
{

// A floating window inside a host window, with one edit in its client area.
struct Host {
    QWidget window;
    TFloatingWindow *fw;
    QLineEdit *edit;
    QStringList events;

    // fw and edit are created with parents, so window owns and deletes them; events records
    // callback names in firing order.
    Host() : fw(new TFloatingWindow(&window)), edit(new QLineEdit(fw))
    {
        window.resize(600, 400);
        fw->setCaption("Sites");
        fw->setGeometry(20, 20, 220, 150);
        (new QVBoxLayout(fw))->addWidget(edit);
        fw->OnShow = [this](QObject *) { events << "OnShow"; };
        fw->OnHide = [this](QObject *) { events << "OnHide"; };
        fw->OnExpand = [this](QObject *) { events << "OnExpand"; };
        window.show();
    }
};

QPoint centre(const QRect &r)
{
    return r.center();
}

} // namespace

class TestFloatingWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void narrowestWithTitleOnTop_data()
    {
        QTest::addColumn<bool>("ctl3D");
        QTest::addColumn<int>("flatHeight");
        // The rolled-up height is the 16-pixel title plus a border on each side: 18 with a 1-pixel
        // flat border, 20 with a 2-pixel 3D one.
        QTest::newRow("bord simple") << false << 18;
        QTest::newRow("bord 3D") << true << 20;
    }

    void narrowestWithTitleOnTop()
    {
        QFETCH(bool, ctl3D);
        QFETCH(int, flatHeight);
        Host host;
        host.fw->setCtl3D(ctl3D);
        host.fw->resize(50, 5);
        // Width never goes below 105, and the asked height of 5 rises to the title height.
        QCOMPARE(host.fw->size(), QSize(105, flatHeight));

        // Dragged by its right edge, it stops at 105 pixels; by its left edge, its right edge stays put.
        host.fw->setGeometry(20, 20, 220, 150);
        // A press at x 219 grabs the right edge of the 220-wide window; dragging it to 0 asks for
        // width 1, which is held at 105.
        mouse::press(host.fw, QPoint(219, 75));
        mouse::drag(host.fw, QPoint(0, 75));
        mouse::release(host.fw, QPoint(0, 75));
        QCOMPARE(host.fw->geometry(), QRect(20, 20, 105, 150));
        // x 0 is now the left edge; dragging right would shrink the width below 105, so nothing
        // moves.
        mouse::press(host.fw, QPoint(0, 75));
        mouse::drag(host.fw, QPoint(200, 75));
        mouse::release(host.fw, QPoint(200, 75));
        QCOMPARE(host.fw->geometry(), QRect(20, 20, 105, 150));
        mouse::press(host.fw, QPoint(0, 75));
        mouse::drag(host.fw, QPoint(-30, 75));
        mouse::release(host.fw, QPoint(-30, 75));
        // Dragging left by 30 moves the left edge from 20 to -10 and widens the window to 135, so
        // the right edge stays at 125.
        QCOMPARE(host.fw->geometry(), QRect(-10, 20, 135, 150));
    }

    void rollUpAndRestoreHeight()
    {
        Host host;
        // Thickness of the rolled-up window: the 16-pixel title plus a border on each side.
        const int flat = 2 * host.fw->borderWidth() + 16;
        mouse::click(host.fw, centre(host.fw->rExpandButton));
        QVERIFY(!host.fw->Expanded());
        QCOMPARE(host.fw->height(), flat);
        // The expanded height is kept in saveHeight and restored on the second click.
        QCOMPARE(host.fw->saveHeight, 150);
        QVERIFY(!host.edit->isVisible());
        mouse::click(host.fw, centre(host.fw->rExpandButton));
        QVERIFY(host.fw->Expanded());
        QCOMPARE(host.fw->size(), QSize(220, 150));
        QVERIFY(host.edit->isVisible());
        // OnExpand fires both when rolling up and when unrolling.
        QCOMPARE(host.events, (QStringList{"OnExpand", "OnExpand"}));
    }

    void rollUpWithTitleOnTheLeftKeepsWidth()
    {
        Host host;
        host.fw->setTitleBarPosition(TTitleBarPosition::tbLeft);
        // With the title on the left, the left contents margin covers the border plus the 16-pixel
        // title.
        QCOMPARE(host.fw->contentsMargins().left(), host.fw->borderWidth() + 16);
        host.fw->setExpanded(false);
        // Rolling up with a left title shrinks the width instead and keeps the height.
        QCOMPARE(host.fw->size(), QSize(2 * host.fw->borderWidth() + 16, 150));
        host.fw->setExpanded(true);
        QCOMPARE(host.fw->size(), QSize(220, 150));
    }

    void titleOnTheLeftRaisesTooSmallSizes()
    {
        Host host;
        host.fw->resize(60, 20);
        host.fw->setTitleBarPosition(TTitleBarPosition::tbLeft);
        // Moving the title to the left raises the 60 × 20 size to 105 × 33.
        QCOMPARE(host.fw->size(), QSize(105, 33));
        host.fw->resize(10, 10);
        // After that, the width floor is only the title strip, while the height floor stays at 33.
        QCOMPARE(host.fw->size(), QSize(2 * host.fw->borderWidth() + 16, 33));
    }

    void closeBoxHides()
    {
        Host host;
        host.fw->Show();
        QVERIFY(host.fw->isVisible());
        mouse::hover(host.fw, centre(host.fw->rCloseButton));
        // Hover state follows plain mouse moves, before any click.
        QVERIFY(host.fw->isOverCloseButton);
        mouse::click(host.fw, centre(host.fw->rCloseButton));
        QVERIFY(!host.fw->isVisible());
        // Hiding clears the hover flag, so the box does not show as hovered when the window comes
        // back.
        QVERIFY(!host.fw->isOverCloseButton);
        // Show fires OnShow and the close box fires OnHide; no OnExpand occurs.
        QCOMPARE(host.events, (QStringList{"OnShow", "OnHide"}));
    }

    void withoutButtonsTheBoxesAreGone()
    {
        Host host;
        host.fw->setShowButtons(false);
        // Without buttons, both box rectangles are empty.
        QVERIFY(host.fw->rCloseButton.isEmpty());
        QVERIFY(host.fw->rExpandButton.isEmpty());
        // A click near the top-right corner, where the boxes would be, neither hides the window
        // nor rolls it up.
        mouse::click(host.fw, QPoint(host.fw->width() - 8, 9));
        QVERIFY(host.fw->isVisible());
        QVERIFY(host.fw->Expanded());
    }

    // The box under the mouse is painted lime green, the other in the title's text colour.
    void hoverColour()
    {
        Host host;
        mouse::hover(host.fw, centre(host.fw->rExpandButton));
        QVERIFY(host.fw->isOverExpandButton);
        QVERIFY(!host.fw->isOverCloseButton);
        const QImage image = host.fw->grab().toImage();
        const QRect close = host.fw->rCloseButton;
        QCOMPARE(image.pixelColor(close.topLeft() + QPoint(5, 5)) == QColor(0x00, 0xFF, 0x00), false);
        const QRect expand = host.fw->rExpandButton;
        QCOMPARE(image.pixelColor(expand.topLeft()), QColor(0x00, 0xFF, 0x00));
        // Moving away clears the expand hover.
        mouse::hover(host.fw, QPoint(100, 100));
        QVERIFY(!host.fw->isOverExpandButton);
    }

    void titleBarMovesTheWindow()
    {
        Host host;
        // A press at (40, 8) is on the title bar; dragging by (30, 20) moves the window from (20,
        // 20) to (50, 40) without resizing it.
        mouse::press(host.fw, QPoint(40, 8));
        mouse::drag(host.fw, QPoint(70, 28));
        mouse::release(host.fw, QPoint(70, 28));
        QCOMPARE(host.fw->geometry(), QRect(50, 40, 220, 150));
    }

    void activeFollowsFocus()
    {
        Host host;
        QLineEdit outside(&host.window);
        outside.move(400, 300);
        outside.show();
        // The host is made the active window so the setFocus calls below actually move focus.
        QApplication::setActiveWindow(&host.window);
        host.edit->setFocus();
        // active turns on when focus enters a child of fw and off when focus moves to a widget
        // outside it.
        QVERIFY(host.fw->active);
        outside.setFocus();
        QVERIFY(!host.fw->active);
    }
};
CADRELLE_TEST(TestFloatingWindow)

class TestFloatingPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleDragsAndShiftResizes()
    {
        QWidget window;
        window.resize(600, 400);
        TFloatingPanel panel(&window);
        panel.move(10, 10);
        window.show();
        // A new panel's title defaults to "FloatingPanel".
        QCOMPARE(panel.LTitle->text(), QString("FloatingPanel"));
        panel.setTitleCaption("Etape n°12");
        QCOMPARE(panel.LTitle->text(), QString("Etape n°12"));

        mouse::press(panel.LTitle, QPoint(20, 5));
        mouse::drag(panel.LTitle, QPoint(50, 25));
        mouse::release(panel.LTitle, QPoint(50, 25));
        // Dragging the title label by (30, 20) moves the panel from (10, 10) to (40, 30), and
        // inReposition is cleared on release.
        QCOMPARE(panel.pos(), QPoint(40, 30));
        QVERIFY(!panel.inReposition);

        mouse::press(panel.pTitle, QPoint(100, 5));
        // With Shift held, dragging pTitle resizes instead of moving: the release point in pTitle
        // coordinates, shifted by pTitle's offset, becomes the panel's size.
        mouse::drag(panel.pTitle, QPoint(300, 150), Qt::ShiftModifier);
        mouse::release(panel.pTitle, QPoint(300, 150), Qt::ShiftModifier);
        QCOMPARE(panel.pos(), QPoint(40, 30));
        QCOMPARE(panel.size(), QSize(300 + panel.pTitle->x(), 150 + panel.pTitle->y()));
        // The title label follows the new width, 6 pixels narrower than the panel.
        QCOMPARE(panel.LTitle->width(), panel.width() - 6);
    }
};
CADRELLE_TEST(TestFloatingPanel)

class TestKysDateTimePicker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttonJoinsDateAndTime()
    {
        TKysDateTimePicker picker;
        picker.show();
        const QDateTime pickup(QDate(2026, 12, 14), QTime(8, 30));
        // SetDateTime splits the value between the date editor and the time editor.
        picker.SetDateTime(pickup);
        QCOMPARE(picker.kysDatePicker->date(), pickup.date());
        QCOMPARE(picker.kysTimePicker->time(), pickup.time());
        QObject *sender = nullptr;
        QDateTime seen;
        picker.OnKysButtonClick = [&](QObject *s) {
            sender = s;
            seen = picker.DateTime();
        };
        picker.kysDatePicker->setDate(QDate(2026, 12, 15));
        picker.kysTimePicker->setTime(QTime(17, 45));
        // Editing the parts leaves DateTime unchanged until the button joins them.
        QCOMPARE(picker.DateTime(), pickup); // nothing changes before the button
        // The click calls OnKysButtonClick with the picker as sender, and the handler already sees
        // the joined value.
        QTest::mouseClick(picker.kysButton, Qt::LeftButton);
        QCOMPARE(sender, &picker);
        QCOMPARE(seen, QDateTime(QDate(2026, 12, 15), QTime(17, 45)));
        // The date editor displays the date as dd/MM/yyyy.
        QCOMPARE(picker.kysDatePicker->text(), QString("15/12/2026"));
    }

    void partsDoNotOverlap()
    {
        TKysDateTimePicker picker;
        picker.show();
        QVERIFY(!picker.kysDatePicker->geometry().intersects(picker.kysTimePicker->geometry()));
        QVERIFY(!picker.kysDatePicker->geometry().intersects(picker.kysButton->geometry()));
        QVERIFY(picker.rect().contains(picker.kysButton->geometry()));
        // The date editor is at least as wide as its size hint asks.
        QVERIFY(picker.kysDatePicker->width() >= picker.kysDatePicker->sizeHint().width());
    }
};
CADRELLE_TEST(TestKysDateTimePicker)

#include "tst_floating.moc"
