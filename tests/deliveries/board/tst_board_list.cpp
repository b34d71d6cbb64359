/*
 * Qt Test cases for the list on the deliveries board. They cover which orders each status group,
 * carrier and period show, and in what order; what a card and a grid row display; how the status
 * menu and "Toutes Ramassées" change stored orders; sorting by column title; the dates window;
 * locating by number; blank date pickers; the edit buttons; and rereading the list when the window
 * is activated. Each test builds its own BoardFixture with seeded orders and opens TfLivraisons
 * through it. Each then reaches controls with w.control<T>(name) and checks f.listed(), stored
 * columns, and the messages and navigation requests the fixture records.
 */
#include "BoardFixture.h"
#include "TestRegistry.h"

#include "platform/widgets/TFloatingWindow.h"
#include "platform/widgets/TwmzDBDateTimePicker.h"

#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QScrollBar>

using IdList = QList<qint64>;

// The test slots share no state: each builds and opens its own fixture, so slots and data rows do
// not depend on one another's order.
class TestBoardList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On opening, the board must show: its title; the ready group checked; the favourite carriers
    // in the combo; both period dates on today; orders 102, 101, 103 in that order, with the card
    // count, grid row count and count label agreeing; and the period and telephone panels hidden.
    void startsOnReadyOrdersOfAllFavouriteCarriers()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Livraisons 2011"));
        QVERIFY(w.control<QRadioButton>("rbPretes")->isChecked());
        QStringList carriers;
        for (int i = 0; i < w.control<QComboBox>("cbTransporteur")->count(); ++i)
            carriers << w.control<QComboBox>("cbTransporteur")->itemText(i);
        // favourites by name, without the collection by the client
        QCOMPARE(carriers, (QStringList{"Tous les transporteurs", "Alpha", BoardFixture::Express}));
        QCOMPARE(w.control<QDateEdit>("dtpDebut")->date(), f.today);
        QCOMPARE(w.control<QDateEdit>("dtpFin")->date(), f.today);
        QCOMPARE(f.listed(), (IdList{102, 101, 103}));
        QCOMPARE(w.control<platform::DBCardList>("DBCtrlGrid1")->cardCount(), 3);
        QCOMPARE(w.control<platform::DataGrid>("DBGrid2")->model()->rowCount(), 3);
        QCOMPARE(w.control<QLabel>("lNombre")->text(), QStringLiteral("3 livraison(s)"));
        // isVisibleTo(&w) asks whether the panel would show along with the window, whether or not
        // the window itself is on screen.
        QVERIFY(!w.control<QFrame>("pDates")->isVisibleTo(&w));
        QVERIFY(!w.control<QFrame>("pTelephone")->isVisibleTo(&w));
        QVERIFY(f.messages.texts.isEmpty());
    }

    void statusGroupListsItsOrders_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<int>("fromDays"); // start of the period, days before today
        QTest::addColumn<IdList>("expected");
        QTest::addColumn<bool>("periodShown");

        // The all-carriers entry uses the board's own constant, so the rows do not depend on its
        // text.
        const QString all = TfLivraisons::TousLesTransporteurs;
        const QString express = BoardFixture::Express;
        // Expected ids are in the board's display order, not by id. For example, the ready orders
        // for Alpha come as 101 then 103.
        QTest::newRow("prêtes, un transporteur") << "rbPretes"
                                                 << "Alpha" << 0 << IdList{101, 103} << false;
        QTest::newRow("prêtes, nom avec apostrophe") << "rbPretes" << express << 0 << IdList{102} << false;
        QTest::newRow("commandées, tous") << "rbCommandees" << all << 0 << IdList{103, 110} << false;
        QTest::newRow("commandées, un transporteur") << "rbCommandees" << express << 0 << IdList{110} << false;
        QTest::newRow("ramassées, tous") << "rbramassees" << all << 0 << IdList{111, 104} << false;
        QTest::newRow("ramassées, un transporteur") << "rbramassees" << express << 0 << IdList{} << false;
        QTest::newRow("livrées aujourd'hui, tous") << "rbLivrees" << all << 0 << IdList{105, 106} << true;
        QTest::newRow("livrées, un transporteur") << "rbLivrees"
                                                  << "Alpha" << 0 << IdList{105, 106} << true;
        QTest::newRow("livrées, autre transporteur") << "rbLivrees" << express << 0 << IdList{} << true;
        // With fromDays 0 the period is today only, so only 106 is listed. Ten days back adds 111
        // and 110, and with Express only 110 is left.
        QTest::newRow("réclamations du jour") << "rbReclamations" << all << 0 << IdList{106} << true;
        QTest::newRow("réclamations sur dix jours") << "rbReclamations" << all << 10 << IdList{111, 106, 110} << true;
        QTest::newRow("réclamations, un transporteur") << "rbReclamations" << express << 10 << IdList{110} << true;
        QTest::newRow("toutes du jour") << "rbToutes" << all << 0 << IdList{109, 106, 105} << true;
        // "rbToutes" ignores the carrier: Express gives the same ids as all carriers.
        QTest::newRow("toutes ignorent le transporteur") << "rbToutes" << express << 0 << IdList{109, 106, 105} << true;
        QTest::newRow("toutes sur dix jours")
            << "rbToutes" << express << 10 << IdList{111, 109, 106, 105, 104, 103, 101, 110, 102} << true;
    }
    void statusGroupListsItsOrders()
    {
        QFETCH(QString, group);
        QFETCH(QString, carrier);
        QFETCH(int, fromDays);
        QFETCH(IdList, expected);
        QFETCH(bool, periodShown);
        BoardFixture f;
        TfLivraisons &w = f.open();
        // The carrier is chosen before the group, so the group click reloads with both filters
        // applied.
        f.chooseCarrier(carrier);
        QTest::mouseClick(w.findChild<QRadioButton *>(group), Qt::LeftButton);
        // Only rows with a positive start move dtpDebut back; the end date stays today.
        if (fromDays > 0) {
            w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-fromDays));
            QTest::keyClick(w.control<QDateEdit>("dtpDebut"), Qt::Key_Return); // closing the picker reloads
        }
        QCOMPARE(f.listed(), expected);
        QCOMPARE(w.control<platform::DBCardList>("DBCtrlGrid1")->cardCount(), expected.size());
        QCOMPARE(w.control<QFrame>("pDates")->isVisibleTo(&w), periodShown);
        // The messages are joined into the failure text, so any unexpected one shows up in the
        // output.
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void carrierShowsItsTelephone()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        f.chooseCarrier(BoardFixture::Express); // the quote in the name is bound, not spliced into the SQL
        QVERIFY(w.control<QFrame>("pTelephone")->isVisibleTo(&w));
        // The telephone label follows the chosen carrier's stored number and changes as soon as
        // the choice does.
        QCOMPARE(w.control<QLabel>("lTelephone")->text(), QStringLiteral("05 61 00 00 19"));
        f.chooseCarrier("Alpha");
        QCOMPARE(w.control<QLabel>("lTelephone")->text(), QStringLiteral("04 72 00 00 18"));
        f.chooseCarrier(TfLivraisons::TousLesTransporteurs);
        QVERIFY(!w.control<QFrame>("pTelephone")->isVisibleTo(&w));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void cardShowsTheOrder()
    {
        BoardFixture f;
        // Fills order 101 with a parcel count, weight, price, currency and town, so each card
        // label can be checked against a known value.
        f.db.exec("update LIVRAISONS0 set P_TYPE = 'Clients', C_NOMBRE_COLIS = 4, C_POIDS = 1250, "
                  "C_PRIX_CONVENU = 310.5, C_MONNAIE_CONVENU = '€', L_VILLE = 'Annecy' where S_ID = 101");
        TfLivraisons &w = f.open();
        platform::DBCard *card = w.control<platform::DBCardList>("DBCtrlGrid1")->card(f.listed().indexOf(101));
        QVERIFY(card);
        QCOMPARE(card->fieldLabel("S_ID")->text(), QStringLiteral("101"));
        QCOMPARE(card->fieldLabel("S_SUIVI")->text(), QStringLiteral("Prête"));
        QCOMPARE(card->fieldLabel("R_NOM")->text(), QStringLiteral("Carrières du Jura"));
        QCOMPARE(card->fieldLabel("L_VILLE")->text(), QStringLiteral("Annecy"));
        QCOMPARE(card->fieldLabel("C_POIDS")->text(), QStringLiteral("1250"));
        // The price is shown with a decimal comma and two decimals: 310.5 becomes "310,50".
        QCOMPARE(card->fieldLabel("C_PRIX_CONVENU")->text(), QStringLiteral("310,50"));
        // Order 101 was created two days back, and the card shows that date as dd/MM/yyyy.
        QCOMPARE(card->fieldLabel("S_DATE_CREATION")->text(), f.today.addDays(-2).toString("dd/MM/yyyy"));
        // Column 4 of the grid joins the parcel count and the weight: 4 and 1250 give "4
        // Palette(s)/colis-1250 kgs".
        const QModelIndex details =
            w.control<platform::DataGrid>("DBGrid2")->model()->index(f.listed().indexOf(101), 4);
        QCOMPARE(details.data().toString(), QStringLiteral("4 Palette(s)/colis-1250 kgs"));
    }

    // The blocks of every card keep the least width their own captions and fixed values ask for (it is measured on
    // the first card and kept for the others), so that they line up from one card to the next.
    void everyCardKeepsTheLeastWidthOfItsBlocks()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        // Switching to the ordered group and back rebuilds the cards twice, so widths set on the
        // first build cannot carry over unchecked.
        w.control<QRadioButton>("rbCommandees")->click(); // cards built again, and more of them
        w.control<QRadioButton>("rbPretes")->click();
        auto *cards = w.control<platform::DBCardList>("DBCtrlGrid1");
        QVERIFY(cards->cardCount() >= 2);
        for (int c = 0; c < cards->cardCount(); ++c) {
            QList<QWidget *> blocks; // the three parties, the logistics, the dates, the prices
            for (QWidget *child : cards->card(c)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (child->layout())
                    blocks << child;
            // Each card has exactly six direct children with a layout. Only the first four are
            // checked: the three parties and the logistics.
            QCOMPARE(blocks.size(), 6);
            for (int b = 0; b < 4; ++b) {
                // Activating the layout first makes minimumSize reflect the block's current
                // contents.
                blocks[b]->layout()->activate();
                const int least = blocks[b]->layout()->minimumSize().width();
                // The party blocks must also fit the sample "00000 Nantes"; the logistics block (b
                // = 3) has no sample. For example, a layout minimum of 90 and a sample of 110 give
                // an expected width of 110.
                const int sample = b < 3 ? blocks[b]->fontMetrics().horizontalAdvance(QStringLiteral("00000 Nantes")) : 0;
                QCOMPARE(blocks[b]->minimumWidth(), qMax(least, sample));
            }
        }
    }

    void rightClickOnACardOpensTheMenuForItsOrder()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        // The first listed order, 102, is current before the right click.
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(102));
        QLabel *name =
            w.control<platform::DBCardList>("DBCtrlGrid1")->card(f.listed().indexOf(101))->fieldLabel("R_NOM");
        // A mouse-reason context menu event is sent straight to the name label on 101's card, with
        // its local and global positions at the label's centre.
        QContextMenuEvent click(QContextMenuEvent::Mouse, name->rect().center(),
                                name->mapToGlobal(name->rect().center()));
        QCoreApplication::sendEvent(name, &click);
        // The right click makes the card's order current before the menu appears, so the menu's
        // actions apply to 101.
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(101));
        QVERIFY(w.control<QMenu>("mmDBGrille")->isVisible());
        // The menu is hidden so it does not stay open after the test.
        w.control<QMenu>("mmDBGrille")->hide();
    }

    void statusMenuChangesTheCurrentOrder_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<IdList>("remaining");
        // Only "Ramassée" stamps a pickup date. "Commandée" is the one status that keeps 101 in
        // the ready list.
        QTest::newRow("ramassée") << "Ramassée" << true << IdList{102, 103};
        QTest::newRow("livrée") << "Livrée" << false << IdList{102, 103};
        QTest::newRow("commandée") << "Commandée" << false << IdList{102, 101, 103};
        QTest::newRow("réclamation") << "R_Cdée" << false << IdList{102, 103};
    }
    void statusMenuChangesTheCurrentOrder()
    {
        QFETCH(QString, status);
        QFETCH(bool, stamped);
        QFETCH(IdList, remaining);
        BoardFixture f;
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        // One second earlier than now, so a stamp stored without milliseconds still compares as
        // not earlier than this bound.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        f.menuItem(w.control<QMenu>("mSuivi"), status)->trigger();
        QCOMPARE(f.status(101), status);
        QCOMPARE(!f.column(101, "S_DATE_ENLEVEMENT").isNull(), stamped);
        if (stamped)
            QVERIFY(f.column(101, "S_DATE_ENLEVEMENT").toDateTime() >= before);
        QVERIFY(f.column(101, "S_DATE_LIVRAISON").isNull()); // no status sets the delivery date
        // The list is read again after the change, so 101 leaves it except for the "Commandée"
        // row.
        QCOMPARE(f.listed(), remaining);                     // the list was read again
        QCOMPARE(f.status(102), QStringLiteral("Prête"));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // Order 103 already has a pickup date two days back. "Toutes Ramassées" keeps that date and
    // stamps the current time only on 101 and 102.
    void allPickedUpKeepsAnExistingPickupDate()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        QCOMPARE(f.listed(), (IdList{102, 101, 103}));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        f.menuItem(w.control<QMenu>("mSuivi"), QStringLiteral("Toutes Ramassées"))->trigger();
        for (int id : {101, 102, 103})
            QCOMPARE(f.status(id), QStringLiteral("Ramassée"));
        QVERIFY(f.column(101, "S_DATE_ENLEVEMENT").toDateTime() >= before);
        QVERIFY(f.column(102, "S_DATE_ENLEVEMENT").toDateTime() >= before);
        QCOMPARE(f.column(103, "S_DATE_ENLEVEMENT").toDateTime().date(), f.today.addDays(-2));
        QVERIFY(f.listed().isEmpty());
        QCOMPARE(f.status(110), QStringLiteral("R_Cdée")); // orders not listed are left alone
        // the only message is the question asked first
        QCOMPARE(f.messages.texts, QStringList{"Marquer « Ramassée » les 3 livraisons de la liste ?"});
    }

    void titleClickSortsTheList_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<IdList>("expected");
        // Section 1 sorts by the sender's name, and a second click reverses the order; section 0
        // sorts by date. Section 4, the details, leaves the opening order 102, 101, 103.
        QTest::newRow("ramasses par nom") << 1 << 1 << IdList{102, 103, 101};
        QTest::newRow("ramasses, second clic") << 1 << 2 << IdList{101, 103, 102};
        QTest::newRow("date") << 0 << 1 << IdList{103, 101, 102};
        QTest::newRow("details ne trie pas") << 4 << 1 << IdList{102, 101, 103};
    }
    void titleClickSortsTheList()
    {
        QFETCH(int, section);
        QFETCH(int, clicks);
        QFETCH(IdList, expected);
        BoardFixture f;
        TfLivraisons &w = f.open();
        // The grid tab is made current so its header has a real geometry to click on.
        w.control<QTabWidget>("PageControl1")->setCurrentWidget(w.control<platform::DataGrid>("DBGrid2"));
        QHeaderView *header = w.control<platform::DataGrid>("DBGrid2")->horizontalHeader();
        // Clicks land in the middle of the section's title, in viewport coordinates.
        const QPoint title(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                           header->height() / 2);
        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(f.listed(), expected);
    }

    void datesWindowCorrectsTheCurrentOrder()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        f.selectOrder(102);
        QVERIFY(!w.control<TFloatingWindow>("fwDate")->isVisible());
        // The "dates" item of the grid popup shows the floating window fwDate for the current
        // order.
        f.menuItem(w.control<QMenu>("mmDBGrille"), QStringLiteral("dates"))->trigger();
        QVERIFY(w.control<TFloatingWindow>("fwDate")->isVisible());
        QCOMPARE(w.control<TFloatingWindow>("fwDate")->Caption(), QStringLiteral("Gestion des dates"));
        // Order 102 was created yesterday and has no delivery date, so its delivery picker is
        // blank.
        QCOMPARE(w.control<TwmzDBDateTimePicker>("dtpDateCreation")->date(), f.today.addDays(-1));
        QVERIFY(w.control<TwmzDBDateTimePicker>("dtpDateLivraison")->isBlank());
        w.control<TwmzDBDateTimePicker>("dtpDateLivraison")->setDate(f.today.addDays(3));
        // Hiding the window stores the picked delivery date, three days ahead; the status stays as
        // it was.
        w.control<TFloatingWindow>("fwDate")->Hide();
        QCOMPARE(f.column(102, "S_DATE_LIVRAISON").toDateTime().date(), f.today.addDays(3));
        QCOMPARE(f.status(102), QStringLiteral("Prête"));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // A list narrower than its cards (the cards go on two rows on a narrow board, and a list squeezed further
    // scrolls sideways): choosing another card, or another status group, scrolls up or down but never sideways.
    void sidewaysScrollStaysWhereTheUserLeftIt()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        w.layout()->setSizeConstraint(QLayout::SetNoConstraint); // narrower than its bars ask: the cards overflow
        w.setMinimumSize(0, 0);
        // The window is made 150 pixels narrower than the cards' minimum size hint, so the card
        // list must scroll sideways.
        w.resize(w.control<platform::DBCardList>("DBCtrlGrid1")->widget()->minimumSizeHint().width() - 150, 420);
        QScrollBar *sideways = w.control<platform::DBCardList>("DBCtrlGrid1")->horizontalScrollBar();
        // The layout settles only once events are processed, so the check retries until the
        // sideways range is over 40.
        QTRY_VERIFY2(sideways->maximum() > 40, qPrintable(QString::number(sideways->maximum())));
        sideways->setValue(4); // (a card wider than the view used to be centred: half the range)
        const int left = sideways->value();
        platform::DBCard *other = w.control<platform::DBCardList>("DBCtrlGrid1")->card(f.listed().indexOf(101));
        // The click lands at the top middle of 101's card and makes it current.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(other->width() / 2, 4));
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(101));
        QCOMPARE(sideways->value(), left);
        // Changing the status group rebuilds the cards, and the sideways position must still
        // survive it.
        QTest::mouseClick(w.control<QRadioButton>("rbToutes"), Qt::LeftButton);
        QCOMPARE(sideways->value(), left);
        QTest::mouseClick(w.control<QRadioButton>("rbPretes"), Qt::LeftButton);
        QCOMPARE(sideways->value(), left);
    }

    // An order without a delivery date: its picker's calendar opens on today, and opening it writes nothing.
    // "Localiser ID", as the board by carrier has it: the typed number becomes current, or the board says why not
    void locateFindsTheNumberOrSaysSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("returnKey");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("message");
        // Typed text is trimmed, so " 102 " finds 102. Order 104 is not in the ready list, and
        // "abc" is not a number; both leave 101 current and show the same message.
        QTest::newRow("listé, bouton") << "102" << false << qint64(102) << "";
        QTest::newRow("listé, Entrée, espaces") << " 102 " << true << qint64(102) << "";
        QTest::newRow("pas dans la liste") << "104" << false << qint64(101) << "Enregistrement non trouvé";
        QTest::newRow("pas un numéro") << "abc" << true << qint64(101) << "Enregistrement non trouvé";
    }
    void locateFindsTheNumberOrSaysSo()
    {
        QFETCH(QString, typed);
        QFETCH(bool, returnKey);
        QFETCH(qint64, current);
        QFETCH(QString, message);
        BoardFixture f;
        TfLivraisons &w = f.open();
        // Order 101 is made current first, so a failed search can be seen to leave it unchanged.
        f.selectOrder(101);
        auto *box = w.findChild<QLineEdit *>("eLocateID");
        auto *button = w.findChild<QPushButton *>("btnLocateID");
        QVERIFY(box && button && button->isVisible());
        QCOMPARE(button->text(), QString("Localiser ID"));
        QTest::keyClicks(box, typed);
        if (returnKey)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), current);
        QCOMPARE(f.messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void blankDatePickerOpensOnToday_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pickerName");
        // A NULL date and a stored 30/12/1899 both show as blank. The pickup picker is checked
        // with NULL.
        QTest::newRow("livraison nulle") << "null" << "dtpDateLivraison";
        QTest::newRow("livraison au 30/12/1899") << "'1899-12-30 00:00:00'" << "dtpDateLivraison";
        QTest::newRow("ramasse nulle") << "null" << "dtpDateRamasse";
    }
    void blankDatePickerOpensOnToday()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pickerName);
        BoardFixture f;
        // Orders 101 and 102 get the same stored value in both date columns. The final check
        // compares 102's two columns, so equal text means the delivery date was not written.
        f.db.exec("update LIVRAISONS0 set S_DATE_LIVRAISON = " + stored + ", S_DATE_ENLEVEMENT = " + stored +
                  " where S_ID in (101, 102)");
        TfLivraisons &w = f.open();
        f.selectOrder(102);
        f.menuItem(w.control<QMenu>("mmDBGrille"), QStringLiteral("dates"))->trigger();
        auto *picker = w.control<TFloatingWindow>("fwDate")->findChild<TwmzDBDateTimePicker *>(pickerName);
        QVERIFY(picker);
        QVERIFY(picker->isBlank());
        // The click on the arrow needs an exposed window. If it is not exposed, the test only
        // warns and goes on.
        if (!QTest::qWaitForWindowExposed(picker))
            qWarning("date picker not exposed");
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2)); // its arrow
        QCalendarWidget *calendar = picker->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), f.today.year());
        QCOMPARE(calendar->monthShown(), f.today.month());
        w.RefreshList(); // the board reads its list again (back from another window) while the calendar is open
        // After the reread, the open calendar must still show today's month, not move elsewhere.
        QCOMPARE(calendar->yearShown(), f.today.year());
        QCOMPARE(calendar->monthShown(), f.today.month());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        // and again, on another order without a date
        f.selectOrder(101);
        f.menuItem(w.control<QMenu>("mmDBGrille"), QStringLiteral("dates"))->trigger();
        QVERIFY(picker->isBlank());
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(calendar->yearShown(), f.today.year());
        QCOMPARE(calendar->monthShown(), f.today.month());
        QTest::keyClick(calendar, Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        // Back on 102, its picker is still blank, so opening the calendar on 101 wrote nothing to
        // it.
        f.selectOrder(102);
        QVERIFY(picker->isBlank());
        w.control<TFloatingWindow>("fwDate")->Hide();
        QCOMPARE(f.column(102, "S_DATE_LIVRAISON").toString(), f.column(102, "S_DATE_ENLEVEMENT").toString());
        QCOMPARE(f.status(102), QStringLiteral("Prête")); // nothing written
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void editWaitsForAnOrder()
    {
        BoardFixture f;
        // the orders the navigation was asked to open; 0 for a new order
        const auto opened = [&f] {
            IdList ids;
            for (const NavigationRecorder::Request &request : std::as_const(f.navigation.windows)) {
                // Only requests for the Livraison window count. A request without S_ID is read as
                // 0, a new order.
                if (request.id != session::windows::Livraison)
                    continue;
                ids << request.args.value("S_ID", 0).toLongLong();
            }
            return ids;
        };
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        QTest::mouseClick(w.control<QPushButton>("BitBtn2"), Qt::LeftButton);
        f.menuItem(w.control<QMenu>("mmDBGrille"), QStringLiteral("Détails"))->trigger();
        // "BitBtn2" and the "Détails" item both open the current order, 101.
        QCOMPARE(opened(), (IdList{101, 101}));
        QTest::mouseClick(w.control<QPushButton>("BitBtn1"), Qt::LeftButton);
        // "BitBtn1" asks for a new order, so its request carries no S_ID and is read as 0.
        QCOMPARE(opened(), (IdList{101, 101, 0}));
        const QRect cell = w.control<platform::DataGrid>("DBGrid2")->visualRect(
            w.control<platform::DataGrid>("DBGrid2")->model()->index(f.listed().indexOf(101), 1));
        // A double click on column 1 of 101's row in the grid also opens 101.
        QTest::mouseDClick(w.control<platform::DataGrid>("DBGrid2")->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(opened(), (IdList{101, 101, 0, 101}));

        // Alpha, then the picked-up group, then Express leaves the list empty. Editing then only
        // shows the message and opens no fifth window.
        f.chooseCarrier("Alpha");
        QTest::mouseClick(w.control<QRadioButton>("rbramassees"), Qt::LeftButton);
        f.chooseCarrier(BoardFixture::Express); // nothing picked up for this carrier
        QVERIFY(f.listed().isEmpty());
        QTest::mouseClick(w.control<QPushButton>("BitBtn2"), Qt::LeftButton);
        QCOMPARE(f.messages.texts, QStringList{"Il n'y a pas d'enregistrement à modifier"});
        QCOMPARE(opened().size(), 4);
    }

    void activationReadsTheListAgain()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        f.order(112, "Alpha", "Prête", f.day(0)); // from another workstation
        // A WindowActivate event sent straight to the board makes it read its list again. The
        // check retries while the reload is processed, and 112, dated today, comes first.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QTRY_COMPARE(f.listed(), (IdList{112, 102, 101, 103}));
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(101)); // the current order stays current
    }
};
CADRELLE_TEST(TestBoardList)

#include "tst_board_list.moc"
