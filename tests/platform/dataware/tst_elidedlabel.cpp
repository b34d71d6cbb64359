/*
 * Checks ElidedLabel, a label that keeps its full text but shows it cut short with an ellipsis
 * when it does not fit, exposing that full text as a tooltip only while cut. TestElidedLabel sizes
 * labels against the text's own pixel width to test the boundary, compares painted pixels with
 * plain QLabels, and checks tooltips, markup and layouts that squeeze the label. TestCardElision
 * binds a card list to the clients set and checks that a field label on a card elides a long value
 * and drops its tooltip when the value becomes short.
 */
#include "Clients.h"
#include "TestRegistry.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/ElidedLabel.h"
#include "platform/desktop/Desktop.h"

#include <QHBoxLayout>
#include <QTest>

using namespace platform;

namespace
{
// Wide enough to be cut at the 100, 120 and 150 pixel widths used below.
const QString kLong = QStringLiteral("Électroménager Chevalier et Fils, Saint-Quentin-Fallavier");
const QString kShort = QStringLiteral("Lyon");
const QString kLongName = QStringLiteral("Électroménager Chevalier Fils"); // as long as the record set keeps
} // namespace

class TestElidedLabel : public QObject
{
    Q_OBJECT

    static int textWidth(const QWidget &w, const QString &text) { return w.fontMetrics().horizontalAdvance(text); }
    // A label on screen at the given width (a hidden widget learns of its size only when it is shown).
    static void show(ElidedLabel &label, int width)
    {
        // The width is fixed before showing, so the first resize the label sees already has this
        // width.
        label.setFixedWidth(width);
        label.show();
    }

private Q_SLOTS:
    void textThatDoesNotFitEndsWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("room"); // width given to the label, beyond the text's own width
        QTest::addColumn<bool>("elided");
        QTest::newRow("long, narrow") << kLong << -120 << true;
        // Two pixels short of the text is enough to force the ellipsis.
        QTest::newRow("one letter too many") << kLong << -2 << true;
        // One spare pixel means the whole text fits, so nothing is cut.
        QTest::newRow("just wide enough") << kLong << 1 << false;
        QTest::newRow("short, wide") << kShort << 40 << false;
        // An empty text never elides and never gets a tooltip.
        QTest::newRow("empty") << QString() << 10 << false;
    }
    void textThatDoesNotFitEndsWithAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(int, room);
        QFETCH(bool, elided);
        ElidedLabel label;
        label.setText(text);
        show(label, textWidth(label, text) + room);
        QCOMPARE(label.text(), text); // the whole text is kept
        QCOMPARE(label.isElided(), elided);
        if (elided) {
            QVERIFY(label.shownText().endsWith(QStringLiteral("…")));
            // chopped(1) removes the ellipsis; what remains must be a prefix of the full text.
            QVERIFY(text.startsWith(label.shownText().chopped(1)));
            QVERIFY(textWidth(label, label.shownText()) <= label.width());
            QCOMPARE(label.toolTip(), text);
        } else {
            QCOMPARE(label.shownText(), text);
            QCOMPARE(label.toolTip(), QString());
        }
    }

    void paintsTheShortenedText()
    {
        ElidedLabel elided, plain;
        elided.setText(kLong);
        elided.setFixedSize(150, 20);
        plain.setText(elided.shownText());
        plain.setFixedSize(150, 20);
        QVERIFY(elided.shownText() != kLong);
        // A pixel-for-pixel match shows that the label paints its shortened text and nothing more.
        QCOMPARE(elided.grab().toImage(), plain.grab().toImage());
    }

    void tooltipFollowsTheWidthAndTheText()
    {
        ElidedLabel label;
        label.setText(kLong);
        show(label, 100);
        QCOMPARE(label.toolTip(), kLong);
        // Widening the label past the text clears the tooltip.
        label.setFixedWidth(textWidth(label, kLong) + 10);
        QCOMPARE(label.toolTip(), QString());
        label.setFixedWidth(100);
        // Changing to a text that fits also clears it, at the same width.
        label.setText(kShort);
        QCOMPARE(label.toolTip(), QString());
    }

    void tooltipOfItsOwnerIsKept()
    {
        ElidedLabel label;
        label.setToolTip(QStringLiteral("Code postal"));
        label.setText(kLong);
        show(label, 100);
        // A tooltip set by the owner is not overwritten by the full text.
        QCOMPARE(label.toolTip(), QStringLiteral("Code postal"));
    }

    void markupIsShownAsWritten()
    {
        ElidedLabel label;
        QLabel written;
        written.setTextFormat(Qt::PlainText);
        for (QLabel *l : {static_cast<QLabel *>(&label), &written})
            l->setFixedSize(200, 20);
        label.setText(QStringLiteral("<b>Dupont</b>"));
        written.setText(label.text());
        // Matching a plain-text QLabel shows the tags are drawn as written, not rendered as bold.
        QCOMPARE(label.grab().toImage(), written.grab().toImage());
    }

    void layoutMayGiveItLessThanItsText()
    {
        QWidget box;
        auto *row = new QHBoxLayout(&box);
        auto *label = new ElidedLabel;
        label->setText(kLong);
        row->addWidget(label);
        box.resize(120, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The layout may give the label less than its text needs, and the label then elides.
        QVERIFY(label->width() < 120);
        QVERIFY(label->isElided());
        QCOMPARE(label->toolTip(), kLong);
    }
};
CADRELLE_TEST(TestElidedLabel)

// The bound labels of a card list elide their record's value and follow it as it changes.
class TestCardElision : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(frenchLocale()); }

    void boundValueTooWideForItsCard()
    {
        auto set = clients();
        DBCardList list;
        // Each card shows a caption and the NOM field, and the stretch lets that field take the
        // remaining width.
        list.setCardBuilder([](DBCard &card) {
            card.addCaption("Client :", 0, 0);
            card.addField("NOM", 0, 1);
            card.grid()->setColumnStretch(1, 1);
        });
        list.setDataSource(set.get());
        list.resize(200, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        set->edit();
        set->field("NOM").setAsString(kLongName);
        set->post();
        QCoreApplication::processEvents();
        auto *name = qobject_cast<ElidedLabel *>(list.card(0)->fieldLabel("NOM"));
        QVERIFY(name);
        // The card stays within the viewport instead of widening to fit the long value.
        QVERIFY(list.card(0)->width() <= list.viewport()->width()); // the card did not grow to the value
        QCOMPARE(name->text(), kLongName);
        QVERIFY(name->shownText().endsWith(QStringLiteral("…")));
        QCOMPARE(name->toolTip(), kLongName);

        set->edit();
        set->field("NOM").setAsString(kShort);
        set->post();
        QCOMPARE(name->text(), kShort);
        QCOMPARE(name->toolTip(), QString());
        // The second card's value, Martin, fits, so it has no tooltip.
        QCOMPARE(list.card(1)->fieldLabel("NOM")->toolTip(), QString()); // "Martin" fits
    }
};
CADRELLE_TEST(TestCardElision)

#include "tst_elidedlabel.moc"
