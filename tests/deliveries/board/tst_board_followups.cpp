/*
 * Qt Test cases that drive the deliveries board (TfLivraisons) and the carriers board through a
 * BoardFixture or CarriersFixture: each test seeds orders, opens the window, acts on named child
 * widgets by mouse, menu or radio button, then checks the current order, the listed ids, stored
 * statuses, and the messages, opened windows and printed reports the fixture records. The
 * anonymous helpers find controls by object name; they warn and return null rather than failing
 * the test. Each test class is registered with CADRELLE_TEST, and its moc output is included at
 * the end.
 */
#include "BoardFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "../carriers/CarriersFixture.h"
#include "deliveries/PrixConvenu.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using IdList = QList<qint64>;

namespace {

// Searches the whole child tree of w, since findChild is recursive by default, for the first T
// with that object name. On no match it prints the name in a warning and returns nullptr, and the
// test goes on.
template <typename T> T *get(const QObject &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// The board's card list, found by its object name.
platform::DBCardList *cards(const QWidget &board) { return get<platform::DBCardList>(board, "DBCtrlGrid1"); }

// Reads S_ID at the current row of the record set named "cdsLivraisons1", which is the board's
// current order.
qint64 currentOrder(const QWidget &board)
{
    return get<platform::RecordSet>(board, "cdsLivraisons1")->field("S_ID").asInt64();
}

// Only looks one level down in the grid popup: each top-level action that owns a submenu is
// scanned, and the first item whose text matches exactly is returned. The top-level actions' own
// texts are never compared.
QAction *suiviItem(const QWidget &board, const QString &text)
{
    auto *menu = get<QMenu>(board, "mmDBGrille");
    for (QAction *action : menu->actions())
        if (action->menu())
            for (QAction *item : action->menu()->actions())
                if (item->text() == text)
                    return item;
    // Reached when no submenu holds the text; the caller then gets nullptr.
    qWarning("no item %s", qPrintable(text));
    return nullptr;
}

} // namespace

// A card is one target: a click anywhere on it, on its text included, makes its order current; a double click
// anywhere opens it.
class TestBoardCardClicks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clickOnTheTextOfACardMakesItCurrent()
    {
        BoardFixture f;
        // Adds a fourth order, dated one day back, so that card index 3 exists; its R_NOM gives
        // the label a non-empty text to click on.
        f.order(120, "Alpha", "Prête", f.day(-1), {{"R_NOM", "Papeterie Blanc"}});
        TfLivraisons &w = f.open();
        platform::DBCardList *list = cards(w);
        QVERIFY(list->card(3));
        const IdList listed = f.listed();
        // On opening, the first listed order is current.
        QCOMPARE(currentOrder(w), listed.first());

        // the sender's name on the fourth card
        QLabel *name = list->card(3)->fieldLabel("R_NOM");
        QVERIFY(name && !name->text().isEmpty());
        // The click lands 3 pixels in from the label's left edge, on the text itself rather than
        // on the card background.
        QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(3, name->height() / 2));
        QCOMPARE(currentOrder(w), listed.at(3));
        QVERIFY(list->card(3)->isCurrent());
        // Only one card is marked current at a time.
        QVERIFY(!list->card(0)->isCurrent());
        // "Editer" acts on it
        QTest::mouseClick(get<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
        // The navigation recorder holds one request per window opened; "Editer" must pass the
        // clicked card's S_ID, not the first order's.
        QCOMPARE(f.navigation.windows.size(), 1);
        QCOMPARE(f.navigation.windows.last().args.value("S_ID").toLongLong(), listed.at(3));

        // a caption of the second card, then a double click on its date: opened, nothing selected
        QLabel *date = list->card(1)->fieldLabel("S_DATE_CREATION");
        // A double click both makes the second card current and opens it, so the request count
        // rises to 2. The label must not keep a word selected from the double click.
        QTest::mouseDClick(date, Qt::LeftButton, {}, QPoint(3, date->height() / 2));
        QCOMPARE(currentOrder(w), listed.at(1));
        QCOMPARE(f.navigation.windows.size(), 2);
        QCOMPARE(f.navigation.windows.last().args.value("S_ID").toLongLong(), listed.at(1));
        QVERIFY(!date->hasSelectedText());
    }
};
CADRELLE_TEST(TestBoardCardClicks)

// "Toutes Ramassées" changes every order of the list: it asks first, with their number.
class TestAllPickedUp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The user either declines or accepts the question.
    void asksWithTheNumberOfOrders_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("non") << false;
        QTest::newRow("oui") << true;
    }
    void asksWithTheNumberOfOrders()
    {
        QFETCH(bool, answer);
        BoardFixture f;
        TfLivraisons &w = f.open();
        const IdList listed = f.listed();
        // The default fixture lists three ready orders, which gives the 3 in the expected
        // question.
        QCOMPARE(listed.size(), 3);
        QStringList before;
        // Statuses are kept from before, so the "non" row can check that each order is unchanged.
        for (qint64 id : listed)
            before << f.status(id);
        // The fixture's message stub returns this answer to the question.
        f.messages.answer = answer;
        suiviItem(w, "Toutes Ramassées")->trigger();
        QCOMPARE(f.messages.texts, QStringList{"Marquer « Ramassée » les 3 livraisons de la liste ?"});
        for (int i = 0; i < listed.size(); ++i)
            QCOMPARE(f.status(listed.at(i)), answer ? QString("Ramassée") : before.at(i));
        // Accepting moves all three orders out of the ready group, which leaves the list empty;
        // declining keeps them listed.
        QCOMPARE(f.listed().isEmpty(), answer);
    }
};
CADRELLE_TEST(TestAllPickedUp)

// An order sent to the partner stays in sight: its own filter on both boards, the partner's number on its card.
class TestTransmittedOrdersOnBoards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boardHasTheirFilterAndShowsThePartnersNumber()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        // Order 109 is transmitted, so the default ready group leaves it out.
        QVERIFY(!f.listed().contains(109));
        for (int i = 0; i < f.listed().size(); ++i) // the ready orders were never sent: no partner number
            QVERIFY(!cards(w)->card(i)->findChild<QLabel *>("lPartenaire")->isVisible());

        auto *transmitted = get<QRadioButton>(w, "rbTransmises");
        QCOMPARE(transmitted->text(), QString("Transmise(s)"));
        // Clicking "rbTransmises" reloads the list with 109 alone.
        QTest::mouseClick(transmitted, Qt::LeftButton);
        QCOMPARE(f.listed(), IdList{109});
        platform::DBCard *card = cards(w)->card(0);
        QVERIFY(card->findChild<QLabel *>("lPartenaire")->isVisible());
        QCOMPARE(card->fieldLabel("S_ID_PARTENAIRE")->text(), QString("880109"));
        SaveScreenshot(w, "livraisons-transmises");

        f.chooseCarrier(BoardFixture::Express); // one carrier: only its transmitted orders
        QCOMPARE(f.listed(), IdList{});
        // Choosing "Alpha" brings 109 back, so the transmitted group follows the carrier choice
        // rather than ignoring it.
        f.chooseCarrier("Alpha");
        QCOMPARE(f.listed(), IdList{109});
    }

    void sentFromTheBoardTheOrderStaysInSight()
    {
        BoardFixture f;
        // The partner server hands out 5000 as its next number. The IDHost and IDPort parameters
        // point the board's TCP client at the server's local port, and the client is given to the
        // fixture before the board opens.
        PartnerThread partner([](PartnerOrderServer &server) { server.setNextNumber(5000); });
        setParameter(f.db, "IDHost", "127.0.0.1");
        setParameter(f.db, "IDPort", QString::number(partner.port()));
        TdmTcpClient tcp(&f.db.db());
        f.partner = &tcp;
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        // A successful send must show the confirmation, switch to the transmitted group, keep 101
        // current, and store 5000 as its partner number.
        QTest::mouseClick(get<QPushButton>(w, "btnSendTCP"), Qt::LeftButton);
        QCOMPARE(f.messages.texts, QStringList{"Odre de transpor envoyé"});
        QVERIFY(get<QRadioButton>(w, "rbTransmises")->isChecked());
        QVERIFY(f.listed().contains(101));
        QCOMPARE(currentOrder(w), qint64(101));
        // PageControl1 is set back to its first tab before the card is read.
        get<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);
        // The card is found from 101's place in the listed order, not from a fixed index.
        platform::DBCard *card = cards(w)->card(int(f.listed().indexOf(101)));
        QCOMPARE(card->fieldLabel("S_ID_PARTENAIRE")->text(), QString("5000"));
    }

    void carriersBoardHasTheirFilter()
    {
        CarriersFixture f;
        // Order 115 has status "TCPok" and partner number 5000; it must appear only under the
        // transmitted filter of the carriers board.
        f.order(115, "Alpha", "TCPok", f.day(-1), {{"S_ID_PARTENAIRE", 5000}, {"L_TYPE", "CLIENTS"}});
        TfLivraisonsTransporteurs &w = f.open();
        QVERIFY(!f.listed().contains(115)); // neither ready
        QTest::mouseClick(get<QRadioButton>(w, "rbCommandees"), Qt::LeftButton);
        QVERIFY(!f.listed().contains(115)); // nor ordered
        auto *transmitted = get<QRadioButton>(w, "rbTransmises");
        QCOMPARE(transmitted->text(), QString("Transmise(s)"));
        QTest::mouseClick(transmitted, Qt::LeftButton);
        QCOMPARE(f.listed(), IdList{115});
        // The carriers board uses the same card list name as the deliveries board.
        platform::DBCard *card = get<platform::DBCardList>(w, "DBCtrlGrid1")->card(0);
        QCOMPARE(card->fieldLabel("S_ID_PARTENAIRE")->text(), QString("5000"));
    }
};
CADRELLE_TEST(TestTransmittedOrdersOnBoards)

// A freight order whose computed price went stale asks before it prints.
class TestStalePriceOnPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void freightOrderAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("reports");
        // Declining prints nothing; accepting prints one report.
        QTest::newRow("ne pas imprimer") << false << 0;
        QTest::newRow("imprimer quand même") << true << 1;
    }
    void freightOrderAsksFirst()
    {
        QFETCH(bool, answer);
        QFETCH(int, reports);
        BoardFixture f;
        // priced at 461,08 for 1 200 kg, then weighed 1 250 kg
        f.db.exec("update LIVRAISONS0 set C_POIDS = 1200, C_PRIX_CONVENU = 461.08 where S_ID = 101");
        // The price base is read from the order as stored at 1 200 kg. The scope closes the
        // TcdsLivraisons2013 record set before the board opens.
        livraisons::BasePrix base;
        {
            TcdsLivraisons2013 order;
            order.SetUIBDatabase(&f.db.db());
            order.OpenLivraison(101);
            base = livraisons::BasePrix::De(order);
        }
        // Records 461.08 as computed on that base. The weight is then raised to 1 250 kg, so the
        // stored price no longer matches the current order.
        livraisons::NoterPrixCalcule(f.db.db(), 101, platform::Currency::fromDouble(461.08), base);
        f.db.exec("update LIVRAISONS0 set C_POIDS = 1250 where S_ID = 101");

        TfLivraisons &w = f.open();
        f.selectOrder(101);
        f.messages.answer = answer;
        f.printItem("Ordre d'Affrètement");
        QCOMPARE(f.messages.texts.size(), 1);
        // Number formatting may put a narrow no-break space (U+202F) or a no-break space (U+00A0)
        // between thousands. Both are turned into plain spaces, so "1 200" matches either form.
        const QString said = QString(f.messages.last()).replace(QChar(0x202F), ' ').replace(QChar(0xA0), ' ');
        QVERIFY2(said.startsWith("Le prix convenu (461,08) a été calculé avant ces changements :\n- le poids "
                                 "(1 200 kg → 1 250 kg)"),
                 qPrintable(said));
        QVERIFY(said.endsWith("Imprimer l'ordre d'affrètement avec ce prix ?"));
        QCOMPARE(f.navigation.reports, reports);
        // Printing the freight order marks it "Commandée"; declining leaves it "Prête".
        QCOMPARE(f.status(101), answer ? QString("Commandée") : QString("Prête"));

        // a fresh price prints without a word
        f.messages.clear();
        // Order 102 is printed through the same menu entry, and no question may be asked.
        f.selectOrder(102);
        f.printItem("Ordre d'Affrètement");
        QVERIFY(f.messages.texts.isEmpty());
        // The later steps go through the fixture, so w is only kept by reference.
        Q_UNUSED(w);
    }
};
CADRELLE_TEST(TestStalePriceOnPrint)

#include "tst_board_followups.moc"
