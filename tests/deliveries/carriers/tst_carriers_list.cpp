/*
 * Tests for the carriers' delivery board, TfLivraisonsTransporteurs, on the orders the fixture
 * seeds. Each test builds its own CarriersFixture, opens the window and works its controls: the
 * carrier search box, the status group buttons, the invoiced radio buttons, the period start date,
 * the locate edit and the grid header. It then compares the listed order ids with the expected
 * ones. listedSorted() is used where only the set of orders matters, and listed() where the grid's
 * row order is being checked. Several tests also require that the message recorder stays empty,
 * and print the recorded texts if it does not.
 */
#include "CarriersFixture.h"
#include "TestRegistry.h"

#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/RecordSetModel.h"

#include <QBrush>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

using Filtre = TfLivraisonsTransporteurs::Filtre;

// What the window lists: the carrier search, the status groups, the invoiced choice and the period.
class TestCarriersList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks the state the window starts in: the "Prêtes" group, invoiced "toutes", the simple tab
    // and the period frame hidden.
    void opensOnEveryCarriersReadyOrders()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        QCOMPARE(w.windowTitle(), QString("Livraisons par transporteurs"));
        QVERIFY(w.control<QButtonGroup>("filtres")->button(TfLivraisonsTransporteurs::Pretes)->isChecked());
        QVERIFY(w.control<QRadioButton>("rbFactureToutes")->isChecked());
        QCOMPARE(w.control<QTabWidget>("PageControl1")->currentWidget(), w.control<QWidget>("tsSimple"));
        // The period frame is hidden for the ready group; the "dated" column of
        // eachGroupListsItsOrders shows which groups display it.
        QVERIFY(!w.control<QFrame>("pDates")->isVisible());
        // "Prête", "Commandée" and "CdeTCP" of every carrier of the site; no collection, no other site
        QCOMPARE(f.listedSorted(), (IdList{101, 102, 103, 112, 114}));
        // QVERIFY2 prints every recorded message, one per line, so a failing run shows what the
        // window said.
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // The search box fills the carrier list, makes its first carrier current and narrows the
    // orders to that carrier.
    void searchListsTheCarriersAndTheirOrders()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // "Alp" is three characters long, which is enough to start a carrier search.
        f.search("Alp");
        // both carriers found, newest company first; the first is current and its orders listed
        QCOMPARE(f.carriersListed(), (QStringList{"Alpes Fret", "Alpha"}));
        QCOMPARE(w.CurrentCarrier(), QString("Alpes Fret"));
        QCOMPARE(f.listedSorted(), IdList{114});
        // Clicking another carrier in the list reloads the orders for that carrier alone: 101 and
        // 103 for "Alpha", where "Alpes Fret" had 114.
        f.clickCarrier("Alpha");
        QCOMPARE(w.CurrentCarrier(), QString("Alpha"));
        QCOMPARE(f.listedSorted(), (IdList{101, 103}));
        // by company code too
        f.search("0000000019");
        QCOMPARE(f.carriersListed(), QStringList{CarriersFixture::Express});
        QCOMPARE(f.listedSorted(), IdList{102});
        // fewer than three characters: no carrier, every carrier's orders again
        f.search("Al");
        QVERIFY(f.carriersListed().isEmpty());
        QCOMPARE(f.listedSorted(), (IdList{101, 102, 103, 112, 114}));
    }

    // A quote in a typed name is a character like any other.
    void searchTextIsBoundNotPasted()
    {
        // A search typed with a quote must reach the carrier query as text and find the carrier
        // whose name contains it.
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.search("s d'O");
        QCOMPARE(f.carriersListed(), QStringList{CarriersFixture::Express});
        QCOMPARE(f.listedSorted(), IdList{102});
        // This text contains quotes and an "or" clause. It must match no carrier, leave no current
        // carrier and raise no message.
        f.search("x' or '1'='1");
        QVERIFY(f.carriersListed().isEmpty());
        QVERIFY(!w.HasCurrentCarrier());
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // Each row gives a group as an int (QFETCH needs a registered column type), a search text, the
    // expected sorted ids and whether the period frame shows.
    void eachGroupListsItsOrders_data()
    {
        QTest::addColumn<int>("filtre");
        QTest::addColumn<QString>("search");
        QTest::addColumn<IdList>("expected");
        QTest::addColumn<bool>("dated");
        QTest::newRow("ramassées, tous") << int(Filtre::Ramassees) << "" << IdList{104, 111} << false;
        QTest::newRow("ramassées, Alpha") << int(Filtre::Ramassees) << "Alpha" << IdList{104, 111} << false;
        QTest::newRow("commandées, tous") << int(Filtre::Commandees) << "" << IdList{103, 110, 112} << false;
        // A search that finds a carrier with no ordered deliveries gives an empty list, not every
        // carrier's orders.
        QTest::newRow("commandées, Zeta") << int(Filtre::Commandees) << "Zeta" << IdList{} << false;
        QTest::newRow("livrées, tous") << int(Filtre::Livrees) << "" << IdList{105, 106, 113} << true;
        // In the delivered group the search narrows the list: "Zeta" keeps 113 of the three
        // delivered orders.
        QTest::newRow("livrées, Zeta") << int(Filtre::Livrees) << "Zeta" << IdList{113} << true;
        // In the "toutes" group the search text does not narrow anything: the "Zeta" search still
        // lists all eleven orders.
        QTest::newRow("toutes, quel que soit le transporteur")
            << int(Filtre::Toutes) << "Zeta" << IdList{101, 102, 103, 104, 105, 106, 110, 111, 112, 113, 114} << true;
    }
    void eachGroupListsItsOrders()
    {
        QFETCH(int, filtre);
        QFETCH(QString, search);
        QFETCH(IdList, expected);
        QFETCH(bool, dated);
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // The start date is set before the search and the group, so the reload that choosing the
        // group triggers already uses the ten-day period.
        w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-10));
        f.search(search);
        f.chooseFiltre(Filtre(filtre));
        QCOMPARE(f.listedSorted(), expected);
        // The frame's visibility follows the group: delivered and "toutes" show the period, ready,
        // collected and ordered do not.
        QCOMPARE(w.control<QFrame>("pDates")->isVisible(), dated);
    }

    // Complaints follow the search box, not the carrier list: a text that finds no carrier lists nothing.
    void complaintsUseOneCarrierOnlyWithASearchText_data()
    {
        // The complaints group is filtered by the search text itself. An empty text lists every
        // complaint; any text that finds no carrier lists none.
        QTest::addColumn<QString>("search");
        QTest::addColumn<IdList>("expected");
        QTest::newRow("rien de cherché") << "" << IdList{106, 110, 111};
        QTest::newRow("Alpha trouvé") << "Alpha" << IdList{106, 111};
        QTest::newRow("aucun transporteur trouvé") << "Omega" << IdList{};
        // Unlike the other groups, where two characters bring back every carrier's orders, a
        // two-character search here lists no complaint.
        QTest::newRow("deux caractères") << "Al" << IdList{};
    }
    void complaintsUseOneCarrierOnlyWithASearchText()
    {
        QFETCH(QString, search);
        QFETCH(IdList, expected);
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-10));
        // Here the group is chosen before the search, the reverse of eachGroupListsItsOrders, so
        // it is the search change that reloads the complaints.
        f.chooseFiltre(Filtre::Reclamations);
        f.search(search);
        QCOMPARE(f.listedSorted(), expected);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // The start date bounds the dated groups. Moving it back five days brings in complaint 110,
    // which the default period leaves out.
    void periodBoundsTheDatedGroups()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.chooseFiltre(Filtre::Reclamations);
        QCOMPARE(f.listedSorted(), IdList{106}); // created today
        w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-5));
        // QDateEdit::setDate does not emit editingFinished, so the test emits it itself, as
        // leaving the edit would, to make the window reload.
        emit w.control<QDateEdit>("dtpDebut")->editingFinished();
        QCOMPARE(f.listedSorted(), (IdList{106, 110}));
    }

    // The invoiced choice filters the delivered group. Choosing another group puts it back on
    // "toutes".
    void invoicedChoiceAppliesToDeliveredOrdersAndResetsWithTheGroup()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        f.chooseFiltre(Filtre::Livrees);
        QCOMPARE(f.listedSorted(), (IdList{105, 106, 113}));
        // "non" keeps the non-invoiced deliveries 105 and 106; "oui" keeps only 113.
        QTest::mouseClick(w.control<QRadioButton>("rbFactureNon"), Qt::LeftButton);
        QCOMPARE(f.listedSorted(), (IdList{105, 106}));
        QTest::mouseClick(w.control<QRadioButton>("rbFactureOui"), Qt::LeftButton);
        QCOMPARE(f.listedSorted(), IdList{113});
        // another group starts again from "toutes"
        f.chooseFiltre(Filtre::Toutes);
        QVERIFY(w.control<QRadioButton>("rbFactureToutes")->isChecked());
        // Coming back to the delivered group lists all three orders again, which shows the earlier
        // "oui" did not carry over.
        f.chooseFiltre(Filtre::Livrees);
        QCOMPARE(f.listedSorted(), (IdList{105, 106, 113}));
    }

    // Five delivered orders, 120 to 124, dated forty days back, are added after opening. The "ten
    // last" group still lists them.
    void lastTenAreTheNewestNumbers()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        for (int id = 120; id < 125; ++id)
            f.order(id, "Zeta", "Livrée", f.day(-40));
        // The ten highest numbers are listed whatever their date: 124 down to 120, then 114 down
        // to 110 from the seeded data.
        f.chooseFiltre(Filtre::DixDernieres);
        // listed() keeps the grid order, so the test also checks the descending order by number.
        QCOMPARE(f.listed(), (IdList{124, 123, 122, 121, 120, 114, 113, 112, 111, 110}));
        QVERIFY(!w.control<QFrame>("pDates")->isVisible());
    }

    void openedWithArguments()
    {
        CarriersFixture f;
        // The same arguments as the accounting menu item's. "Livrée(s)" selects the delivered
        // group and "non" the invoiced choice before the first load.
        TfLivraisonsTransporteurs &w = f.open({{"status", "Livrée(s)"}, {"invoiced", "non"}});
        QCOMPARE(w.filtre(), Filtre::Livrees);
        QCOMPARE(w.facture(), QString("non"));
        QVERIFY(w.control<QFrame>("pDates")->isVisible());
        // Opened this way, the window lists the delivered, non-invoiced orders 105 and 106, as
        // clicking "non" does.
        QCOMPARE(f.listedSorted(), (IdList{105, 106}));
    }

    // Each row gives the text typed in the locate edit, the order expected to be current
    // afterwards and the expected message (empty means none).
    void locateFindsTheNumberOrSaysSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("message");
        QTest::newRow("listée") << "112" << qint64(112) << "";
        // Spaces around the number are ignored.
        QTest::newRow("espaces autour") << " 103 " << qint64(103) << "";
        // Order 104 is collected, so it is not in the ready list. The current order stays 101 and
        // a "not found" message is shown.
        QTest::newRow("pas dans la liste") << "104" << qint64(101) << "Enregistrement non trouvé";
        QTest::newRow("pas un numéro") << "abc" << qint64(101) << "Enregistrement non trouvé";
    }
    void locateFindsTheNumberOrSaysSo()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, current);
        QFETCH(QString, message);
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // 101 is made current first, so a failed locate can be seen to leave the current order
        // where it was.
        f.selectOrder(101);
        QTest::keyClicks(w.control<QLineEdit>("eLocateID"), typed);
        QTest::mouseClick(w.control<QPushButton>("btnLocateID"), Qt::LeftButton);
        QCOMPARE(w.CurrentOrderId(), current);
        // An empty expected message means the recorder must hold no text at all.
        QCOMPARE(f.messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The Return key in the locate edit searches as the button does. On an empty list it still
    // reports the number as not found.
    void locateOnAnEmptyListSaysSo()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // "Omega" finds no carrier, so the complaints group lists nothing, as the complaints test
        // shows.
        f.search("Omega");
        f.chooseFiltre(Filtre::Reclamations);
        QVERIFY(f.listed().isEmpty());
        QTest::keyClicks(w.control<QLineEdit>("eLocateID"), "101");
        QTest::keyClick(w.control<QLineEdit>("eLocateID"), Qt::Key_Return);
        QCOMPARE(f.messages.texts, QStringList{"Enregistrement non trouvé"});
    }

    // Orders sent to the partner stand out in the simple view.
    void partnerOrdersShowOnSilver()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        // Column 2 is "Clients" in the simple grid's header order checked in
        // simpleViewColumnsAndSorting.
        QAbstractItemModel *model = w.control<platform::DataGrid>("dbgrdLivraisons")->model();
        const QList<qint64> ids = f.listed();
        for (int row = 0; row < ids.size(); ++row) {
            // An invalid QVariant means the model sets no background for that cell.
            const QVariant background = model->index(row, 2).data(Qt::BackgroundRole);
            // Order 112 is the seeded order sent to the partner; its Clients cell is painted RGB
            // 192,192,192.
            if (ids[row] == 112)
                QCOMPARE(background.value<QBrush>().color(), QColor(192, 192, 192));
            else
                QVERIFY2(!background.isValid(), qPrintable(QString::number(ids[row])));
        }
    }

    // The simple grid has seven titled columns. Clicking "Ramasses" sorts by the pickup name;
    // clicking "Details" leaves the order unchanged.
    void simpleViewColumnsAndSorting()
    {
        CarriersFixture f;
        TfLivraisonsTransporteurs &w = f.open();
        QStringList titles;
        QAbstractItemModel *model = w.control<platform::DataGrid>("dbgrdLivraisons")->model();
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Date", "ID", "Clients", "Ramasses", "Livraisons", "Transporteurs", "Details"}));
        // Clicks 5 pixels inside the section's left edge, halfway down the header, in the header
        // viewport's own coordinates.
        auto clickTitle = [&](int column) {
            QHeaderView *header = w.control<platform::DataGrid>("dbgrdLivraisons")->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        clickTitle(3); // "Ramasses": on the pickup party's name
        QStringList pickups;
        // Reads each row's R_NOM from the dataset in the order it now holds after the header
        // click.
        for (int row = 0; row < f.listed().size(); ++row)
            pickups << w.cdsLivraisons->valueAt(row, w.cdsLivraisons->field("R_NOM").index()).toString();
        QStringList sorted = pickups;
        // The expected order uses locale-aware comparison, not code-point order.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QString::localeAwareCompare(a, b) < 0;
        });
        QCOMPARE(pickups, sorted);
        const IdList before = f.listed();
        clickTitle(6); // "Details" does not sort
        // The row order is the same as before the click on "Details".
        QCOMPARE(f.listed(), before);
    }

    void detailedViewShowsACardPerOrder()
    {
        CarriersFixture f;
        // The price columns of order 101 are set in the database before opening, so its card reads
        // them on the first load.
        f.db.exec("update LIVRAISONS0 set C_PORT_AVANCE = 150.5, C_MONNAIE_PORT_AVANCE = '€', C_PRIX_CONVENU = 99.25, "
                  "C_MONNAIE_CONVENU = '$' where S_ID = 101");
        TfLivraisonsTransporteurs &w = f.open();
        // Switching to the details tab gives one card per listed order.
        w.control<QTabWidget>("PageControl1")->setCurrentWidget(w.control<QWidget>("tsDetails"));
        QCOMPARE(w.control<platform::DBCardList>("DBCtrlGrid1")->cardCount(), f.listed().size());
        // Cards follow the list order, so order 101's card is found at 101's position in listed().
        platform::DBCard *card = w.control<platform::DBCardList>("DBCtrlGrid1")->card(f.listed().indexOf(101));
        QVERIFY(card);
        QStringList captions;
        for (QLabel *label : card->findChildren<QLabel *>())
            captions << label->text();
        QVERIFY(captions.contains("Prix Client :"));
        QVERIFY(captions.contains("Coût Affrêtté :"));
        // The card shows the customer price and chartered cost captions but no real-cost caption.
        QVERIFY(!captions.contains("Coût réel :"));
        // 150.5 is shown with two decimals and a comma separator.
        QCOMPARE(card->fieldLabel("C_PORT_AVANCE")->text(), QString("150,50"));
        QCOMPARE(card->fieldLabel("C_MONNAIE_CONVENU")->text(), QString("$"));
    }
};
CADRELLE_TEST(TestCarriersList)

#include "tst_carriers_list.moc"
