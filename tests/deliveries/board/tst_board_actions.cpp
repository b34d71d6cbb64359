/*
 * Qt Test cases that drive the deliveries board (TfLivraisons) through its print menu, its partner
 * send button and the main window's menu, then check the orders' columns in the database, the
 * recorded messages and what the print module held. Each test builds its own BoardFixture or
 * ShellFixture, so no state passes between tests. With BoardFixture, a shown report goes to the
 * navigation recorder, which runs onReport instead of opening a preview; one test installs
 * session::ProgramNavigation to get the real modal preview and puts the recorder back afterwards.
 * The transmission tests write IDHost and IDPort parameters into the test database so that
 * TdmTcpClient connects to a local server that the test controls.
 */
#include "BoardFixture.h"
#include "Screenshots.h"
#include "TestRegistry.h"

#include "ShellFixture.h"
#include "app/TfMain.h"
#include "deliveries/tcp/TdmTcpClient.h"
#include "platform/Error.h"
#include "platform/desktop/ui/StopWindows.h"
#include "platform/office/OdtDocument.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportPreview.h"
#include "session/ui/ProgramNavigation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using IdList = QList<qint64>;

// Print menu cases: each one selects an order on the compact page, triggers an item of ppImprimer
// as a user would, and compares the S_ID list recordPrint took while the report was shown.
class TestBoardPrinting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no carrier chosen the menu shows five items; choosing a carrier adds the two messaging
    // items, and a carrier with nothing listed gets no menu at all.
    void printMenuOffersMessagingForOneCarrier()
    {
        BoardFixture f;
        TfLivraisons &w = f.open();
        const QStringList always{"Ordre d'Affrètement", "Ordre d'Affrètement+En-tête", "Enveloppe Fret",
                                 "Etiquettes 1/2 A4", "Etiquettes A4"};
        QTest::mouseClick(w.control<QPushButton>("SpeedButton1"), Qt::LeftButton);
        QVERIFY(w.control<QMenu>("ppImprimer")->isVisible());
        // The comparison is element by element, so it also fixes the menu's order among the
        // visible items.
        QCOMPARE(f.visiblePrintItems(), always);
        w.control<QMenu>("ppImprimer")->hide();

        f.chooseCarrier("Alpha");
        QTest::mouseClick(w.control<QPushButton>("SpeedButton1"), Qt::LeftButton);
        // The messaging items must come before the five others, not merely be present.
        QCOMPARE(f.visiblePrintItems(), QStringList({"Ordre de Messagerie", "Bordereau de Messagerie"}) + always);
        w.control<QMenu>("ppImprimer")->hide();

        // Express's orders, 102 (Prête) and 110 (R_Cdée), are not in this list, so it is empty
        // once Express is chosen.
        QTest::mouseClick(w.control<QRadioButton>("rbramassees"), Qt::LeftButton);
        f.chooseCarrier(BoardFixture::Express); // an empty list: no menu
        QTest::mouseClick(w.control<QPushButton>("SpeedButton1"), Qt::LeftButton);
        QVERIFY(!w.control<QMenu>("ppImprimer")->isVisible());
    }

    // Ready orders 101 and 102 become Commandée once printed; 103 is already Commandée and keeps
    // that status when its freight order is printed again.
    void freightOrderOrdersAReadyOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("after");
        QTest::newRow("prête") << 101 << "Ordre d'Affrètement"
                               << "Commandée";
        QTest::newRow("prête, en-tête") << 102 << "Ordre d'Affrètement+En-tête"
                                        << "Commandée";
        QTest::newRow("commandée") << 103 << "Ordre d'Affrètement"
                                   << "Commandée";
    }
    void freightOrderOrdersAReadyOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, item);
        QFETCH(QString, after);
        BoardFixture f;
        QString title;
        // Setting onReport replaces the lambda that startPrint installed, so this one has to call
        // recordPrint itself; TITRE is read while the report is shown, because the print record
        // sets are closed by the time printItem returns.
        f.navigation.onReport = [&](platform::report::Report &) {
            f.recordPrint();
            title = f.print->cdsStaticPrint->field("TITRE").asString();
        };
        TfLivraisons &w = f.open();
        f.selectOrder(order);
        f.printItem(item);
        QCOMPARE(f.printedOrders, IdList{order});
        // Only the plain freight order carries the title "Ordre de transport"; the header variant
        // is expected to leave TITRE empty.
        QCOMPARE(title, item == "Ordre d'Affrètement" ? QStringLiteral("Ordre de transport") : QString());
        QCOMPARE(f.status(order), after);
        // After the status is written the list is read again, and the board has to land back on
        // the order that was printed rather than on the first row.
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(order)); // list read again, same order
        QCOMPARE(w.cdsLivraisons1->field("S_SUIVI").asString(), after);
        QVERIFY(!f.print->cdsLivraisons20131->isActive()); // print record sets closed
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // Through the real preview: only printing or exporting passes the order to the carrier.
    void previewMovesTheOrderOnlyWhenPrinted_data()
    {
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("after");
        QTest::newRow("fermé sans imprimer") << false << "Prête";
        QTest::newRow("exporté en PDF") << true << "Commandée";
    }
    // Two rows: closing the preview without printing leaves 101 Prête, while exporting a PDF moves
    // it to Commandée.
    void previewMovesTheOrderOnlyWhenPrinted()
    {
        QFETCH(bool, exported);
        QFETCH(QString, after);
        BoardFixture f;
        WorkContext context = f.context();
        session::ProgramNavigation program(context); // the real preview
        // setNavigation returns the navigation it replaces, here the fixture's recorder, which is
        // put back as soon as printItem returns so that the fixture's own recorder is in place
        // again.
        session::Navigation *recorder = session::setNavigation(&program);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("fret.pdf");
        QString statusWhileOpen;
        bool seen = false;
        // the preview is modal: act in it from the event loop it runs
        std::function<void()> act = [&] {
            // Scans every top-level widget for a visible ReportPreview; the last one that matches
            // is kept.
            platform::report::ReportPreview *preview = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<platform::report::ReportPreview *>(w); p && p->isVisible())
                    preview = p;
            // The preview may not be up yet when this runs, so act schedules itself again every 20
            // ms; it captures itself by reference, which holds because the test stays on the stack
            // until printItem returns.
            if (!preview) {
                QTimer::singleShot(20, act);
                return;
            }
            seen = true;
            if (exported) {
                // The status is read while the preview is still open, so the test can tell whether
                // the export or the closing of the preview moved the order.
                QVERIFY(preview->exportPdfTo(pdf));
                statusWhileOpen = f.status(101);
            }
            // Closing through aFermer ends the preview's modal loop, which is what lets printItem
            // return.
            preview->findChild<QAction *>("aFermer")->trigger();
        };
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        // Queued before printItem, because printItem does not return while the modal preview runs;
        // the timer fires inside the preview's event loop.
        QTimer::singleShot(0, act);
        f.printItem("Ordre d'Affrètement");
        session::setNavigation(recorder);
        // Guards against a test that passes only because no preview was ever found and acted upon.
        QVERIFY(seen);
        QCOMPARE(f.status(101), after);
        if (exported) {
            QVERIFY(QFile::exists(pdf));
            QCOMPARE(statusWhileOpen, after); // passed on as it printed, not when the preview closed
        }
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(101));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void failedFreightOrderKeepsTheStatus()
    {
        BoardFixture f;
        // Every shown report throws; the board is expected to report "erreur " followed by the
        // error's text and to leave 101 Prête.
        f.navigation.onReport = [](platform::report::Report &) {
            throw platform::Error(QStringLiteral("imprimante absente"));
        };
        f.open();
        f.selectOrder(101);
        f.printItem("Ordre d'Affrètement");
        QCOMPARE(f.messages.texts, QStringList{"erreur imprimante absente"});
        QCOMPARE(f.status(101), QStringLiteral("Prête"));
    }

    // Deleted at another workstation while this board still lists it: nothing is printed and the order is not
    // written back with the status "Commandée".
    void freightOrderOfAnOrderDeletedMeanwhilePrintsNothing()
    {
        BoardFixture f;
        f.open();
        f.selectOrder(101);
        // The row is deleted behind the board's back: the board's list still holds 101 as its
        // current order.
        f.db.exec("delete from LIVRAISONS0 where S_ID = 101");
        f.printItem("Ordre d'Affrètement");
        QVERIFY(f.printedOrders.isEmpty());
        QVERIFY2(f.messages.texts.join('\n').contains("La livraison n° 101 n'existe plus."),
                 qPrintable(f.messages.texts.join('\n')));
        // count(*) is 0 here, so toBool is false; this shows the board did not insert the order
        // again while writing its status.
        QVERIFY(!f.db.scalar("select count(*) from LIVRAISONS0 where S_ID = 101").toBool());
    }

    void messagingListsTheCarriersOpenOrders_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<IdList>("expected");
        // Of Alpha's orders on site 1, the order expects 101 (Prête), 103 (Commandée) and 112
        // (CdeTCP); the slip drops 103, the only one of them whose L_TYPE is SITES.
        QTest::newRow("ordre") << "Ordre de Messagerie" << IdList{101, 103, 112};
        QTest::newRow("bordereau sans les sites") << "Bordereau de Messagerie" << IdList{101, 112};
    }
    void messagingListsTheCarriersOpenOrders()
    {
        QFETCH(QString, item);
        QFETCH(IdList, expected);
        BoardFixture f;
        // Added before open, so the board's first read already includes 112.
        f.order(112, "Alpha", "CdeTCP", f.day(-1));
        TfLivraisons &w = f.open();
        f.chooseCarrier("Alpha");
        f.selectOrder(101);
        f.printItem(item);
        QCOMPARE(f.printedOrders, expected);
        // Messaging prints leave every status as it was, unlike the freight order.
        QCOMPARE(f.status(101), QStringLiteral("Prête")); // statuses stay
        QCOMPARE(f.status(103), QStringLiteral("Commandée"));
        QCOMPARE(w.cdsLivraisons1->field("S_ID").asInt64(), qint64(101));
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void labelCarriesTheOrderNumber_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("demi A4") << "Etiquettes 1/2 A4";
        QTest::newRow("A4") << "Etiquettes A4";
    }
    // Order 109 is TCPok and has partner number 880109; the label's barcode text is the order's
    // own S_ID, and printing leaves the status unchanged.
    void labelCarriesTheOrderNumber()
    {
        QFETCH(QString, item);
        BoardFixture f;
        QString barcode;
        qint64 partner = -1;
        f.navigation.onReport = [&](platform::report::Report &report) {
            f.recordPrint();
            if (auto *code = report.find<platform::report::BarcodeObject>("BarCode1"))
                barcode = code->text;
            partner = f.print->cdsLivraisonsBis->field("S_IDPartenaire").asInt64();
        };
        TfLivraisons &w = f.open();
        // 109 is not in the board's starting list, so rbToutes has to be clicked before the order
        // can be selected.
        QTest::mouseClick(w.control<QRadioButton>("rbToutes"), Qt::LeftButton);
        f.selectOrder(109);
        f.printItem(item);
        QCOMPARE(f.printedOrders, IdList{109});
        QCOMPARE(barcode, QStringLiteral("109"));
        QCOMPARE(partner, qint64(880109));
        QCOMPARE(f.status(109), QStringLiteral("TCPok"));
    }

    void envelopeIsWrittenForTheCurrentOrder()
    {
        BoardFixture f;
        QTemporaryDir program;
        // adAppli points to a temporary folder that holds only the EnvDL.odt template taken from
        // the test data.
        f.values.adAppli = program.path() + '/';
        QVERIFY(QFile::copy(QString(CADRELLE_TEST_DATA_DIR) + "/EnvDL.odt", f.values.adAppli + "EnvDL.odt"));
        // Sets a recipient name and town that can be searched for in the filled document's
        // content.xml.
        f.db.exec("update LIVRAISONS0 set L_NOM = 'Fromagerie Perrin', L_VILLE = 'Annecy' where S_ID = 102");
        f.open();
        f.selectOrder(102);
        f.printItem("Enveloppe Fret");
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
        QCOMPARE(f.values.aPrint, 1);
        // The filled copy is expected under the user folder's temp directory, not next to the
        // template in adAppli.
        const QString copy = f.values.adUserPath + "temp/EnvDLrec1.odt";
        QVERIFY(QFile::exists(copy));
        const QString body = platform::OdtDocument(copy).contentXml();
        QVERIFY(body.contains("Fromagerie Perrin"));
        QVERIFY(body.contains("Annecy"));
    }

    // adAppli points to an empty folder, so no EnvDL.odt is there; exactly one message is
    // expected, and it has to start with "erreur ".
    void missingEnvelopeTemplateIsReported()
    {
        BoardFixture f;
        QTemporaryDir program;
        f.values.adAppli = program.path() + '/';
        f.open();
        f.selectOrder(101);
        f.printItem("Enveloppe Fret");
        QCOMPARE(f.messages.texts.size(), 1);
        QVERIFY2(f.messages.last().startsWith("erreur "), qPrintable(f.messages.last()));
    }
};
CADRELLE_TEST(TestBoardPrinting)

class TestBoardTransmission : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // PartnerThread runs a partner server whose next order number is 4711; the send button is
    // expected to store that number, set TCPok and refuse to send the same order a second time.
    void orderIsSentOnce()
    {
        BoardFixture f;
        PartnerThread partner([](PartnerOrderServer &server) { server.setNextNumber(4711); });
        setParameter(f.db, "IDHost", "127.0.0.1");
        setParameter(f.db, "IDPort", QString::number(partner.port()));
        TdmTcpClient tcp(&f.db.db());
        f.partner = &tcp;
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        QTest::mouseClick(w.control<QPushButton>("btnSendTCP"), Qt::LeftButton);
        // The expected message keeps the board's spelling exactly as it is shown to the user.
        QCOMPARE(f.messages.texts, QStringList{"Odre de transpor envoyé"});
        QCOMPARE(f.column(101, "S_ID_PARTENAIRE").toLongLong(), 4711);
        QCOMPARE(f.status(101), QStringLiteral("TCPok"));
        // a transmitted order leaves the ready list; the board follows it to the transmitted ones
        QVERIFY(w.findChild<QRadioButton *>("rbTransmises")->isChecked());
        // After sending, the board shows the transmitted list, with 109 first and 101 second.
        QCOMPARE(f.listed(), (IdList{109, 101}));

        QTest::mouseClick(w.control<QRadioButton>("rbToutes"), Qt::LeftButton);
        // The period is moved to start three days back so the list covers 101, which was created
        // two days back; Return commits the date to the board.
        w.control<QDateEdit>("dtpDebut")->setDate(f.today.addDays(-3));
        QTest::keyClick(w.control<QDateEdit>("dtpDebut"), Qt::Key_Return);
        f.selectOrder(101);
        QTest::mouseClick(w.control<QPushButton>("btnSendTCP"), Qt::LeftButton);
        QCOMPARE(f.messages.last(), QStringLiteral("L'ordre TCP a déjà été envoyé."));
        // The server got a single order, so the refusal came before anything was sent on the
        // second click.
        QCOMPARE(partner.orders().size(), 1);
    }

    // The partner's server is down, then up: the second click connects and sends, and the first failure says why.
    void tryAfterARefusedConnectionStartsAfresh()
    {
        BoardFixture f;
        quint16 port = 0;
        {
            // The probe takes a free local port and releases it at the end of this block, so the
            // first connection to that port is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        setParameter(f.db, "IDHost", "127.0.0.1");
        setParameter(f.db, "IDPort", QString::number(port));
        TdmTcpClient tcp(&f.db.db());
        f.partner = &tcp;
        TfLivraisons &w = f.open();
        f.selectOrder(101);
        QTest::mouseClick(w.control<QPushButton>("btnSendTCP"), Qt::LeftButton);
        QVERIFY2(f.messages.last().startsWith("Odre pas envoyé : "), qPrintable(f.messages.texts.join('|')));
        // The refusal must also give a reason after the prefix, not just the prefix alone.
        QVERIFY2(f.messages.last().size() > QString("Odre pas envoyé : ").size(), qPrintable(f.messages.last()));
        QCOMPARE(f.status(101), QStringLiteral("Prête"));

        QThread thread;
        // The server lives in its own thread; listen and delete are run there through blocking
        // queued calls, so listening is known before the test goes on, and the server is gone
        // before the thread stops.
        auto *server = new PartnerOrderServer;
        server->setNextNumber(9120);
        server->moveToThread(&thread);
        thread.start();
        bool listening = false;
        QMetaObject::invokeMethod(
            server, [&] { listening = server->listen(QHostAddress::LocalHost, port); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);
        f.messages.clear();
        f.selectOrder(101);
        QTest::mouseClick(w.control<QPushButton>("btnSendTCP"), Qt::LeftButton);
        // The count of received orders is read before the server is deleted in its own thread.
        const int received = server->orders().size();
        QMetaObject::invokeMethod(server, [&] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        QCOMPARE(f.messages.texts, QStringList{"Odre de transpor envoyé"});
        QCOMPARE(received, 1);
        QCOMPARE(f.column(101, "S_ID_PARTENAIRE").toLongLong(), 9120);
    }

    // A partner that takes the order and never answers: the window keeps painting, a progress dialog offers
    // "Annuler", and cancelling ends the exchange at once, the order recorded as perhaps received.
    void exchangeRunsBehindACancellableProgressDialog()
    {
        BoardFixture f;
        // The scripted partner takes the order, gives an empty reply and holds the connection, so
        // the exchange never ends on its own.
        ScriptedPartner partner(QByteArray(), ScriptedPartner::Then::Hold);
        setParameter(f.db, "IDHost", "127.0.0.1");
        setParameter(f.db, "IDPort", QString::number(partner.port()));
        TdmTcpClient tcp(&f.db.db());
        f.partner = &tcp;
        TfLivraisons &w = f.open();
        f.selectOrder(101);

        bool dialogSeen = false;
        // At one tick every 20 ms, more than 20 ticks means the window's event loop kept running
        // for well over 400 ms while the exchange was under way.
        int ticks = 0; // the window's thread keeps turning while the exchange waits
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QElapsedTimer clock;
        QTimer cancelLater; // lives no longer than this test
        cancelLater.setSingleShot(true);
        // Fires one second after the click, from the event loop that runs while the exchange is
        // waiting; it clicks the dialog's own button and starts the clock.
        QObject::connect(&cancelLater, &QTimer::timeout, [&] {
            auto *dialog = w.findChild<QProgressDialog *>("dlgTravailEnCours");
            dialogSeen = dialog && dialog->isVisible();
            auto *cancel = dialog ? dialog->findChild<QPushButton *>() : nullptr;
            if (cancel) {
                QCOMPARE(cancel->text(), QStringLiteral("Annuler"));
                clock.start();
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        cancelLater.start(1000);
        QTest::mouseClick(w.control<QPushButton>("btnSendTCP"), Qt::LeftButton);
        QVERIFY(dialogSeen);
        // Measures the time from the cancel click until the send button's click returns; it must
        // be under a second.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        QCOMPARE(partner.orders(), 1);
        QCOMPARE(f.messages.texts,
                 QStringList{"L'ordre a peut-être été reçu par le partenaire : échange annulé"});
        // Cancelling stores no partner number; the internal comment records that the order may
        // have reached the partner.
        QVERIFY(f.column(101, "S_ID_PARTENAIRE").isNull());
        QVERIFY(f.column(101, "S_COMMENTAIRE_INTERNE").toString().contains("peut-être été reçu"));
    }
};
CADRELLE_TEST(TestBoardTransmission)

class TestBoardInMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each trigger of the menu item opens a new board, so two triggers give two subwindows; the
    // board deletes itself when it is closed.
    void livraisonsOpensABoardEachTime()
    {
        ShellFixture shell;
        shell.values.aID_Sites = 1;
        TfMain main(shell.values);
        // Gives the main window the shell's database and values before any board is opened from
        // it.
        main.context() = shell.context();
        QAction *item = main.findItem(main.workingMenu(), "Varizudidu", "Livraisons");
        QVERIFY(item && item->isVisible());
        item->trigger();
        item->trigger();
        const QList<QMdiSubWindow *> subs = main.workArea()->subWindowList();
        QCOMPARE(subs.size(), 2);
        auto *board = qobject_cast<TfLivraisons *>(subs.first()->widget());
        QVERIFY(board);
        QVERIFY(board->cdsLivraisons1->recordCount() > 0); // the demonstration site's ready orders
        QVERIFY(board->testAttribute(Qt::WA_DeleteOnClose));

        // coming back to a board reads its list again
        main.resize(1200, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.workArea()->setActiveSubWindow(subs.last());
        QTRY_COMPARE(main.workArea()->activeSubWindow(), subs.last());
        Settle(main);
        const int before = board->cdsLivraisons1->recordCount();
        // Turns one delivered order of site 1 that is not a collection back to Prête, so the first
        // board's ready list must grow by exactly one row once it reads again.
        shell.database.exec("update LIVRAISONS0 set S_SUIVI = 'Prête' where S_ID = (select min(S_ID) from "
                            "LIVRAISONS0 where S_ID_SITE = 1 and S_SUIVI = 'Livrée' and T_NOM <> 'Enlèvement')");
        main.workArea()->setActiveSubWindow(subs.first());
        // QTRY_COMPARE waits, because the list is read again only after the subwindow has actually
        // become active.
        QTRY_COMPARE(board->cdsLivraisons1->recordCount(), before + 1);
    }

    // Opened from the menu, the board shows its cards whole (prices included, no sideways scrolling) and whole
    // dates in its period pickers.
    void opensShowingWholeCards()
    {
        ShellFixture shell;
        QLocale::setDefault(platform::frenchLocale());
        shell.values.aID_Sites = 1;
        MessageRecorder messages;
        TfMain main(shell.values);
        main.context() = shell.context();
        main.resize(1366, 860);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.findItem(main.workingMenu(), "Varizudidu", "Livraisons")->trigger();
        QMdiSubWindow *sub = main.workArea()->subWindowList().value(0);
        QVERIFY(sub);
        auto *board = qobject_cast<TfLivraisons *>(sub->widget());
        // rbToutes makes the period pickers show; the checks below need them laid out.
        QTest::mouseClick(board->control<QRadioButton>("rbToutes"), Qt::LeftButton); // the period pickers show
        QTRY_VERIFY(board->cdsLivraisons1->recordCount() > 0);
        QTRY_VERIFY(board->control<platform::DBCardList>("DBCtrlGrid1")->card(0));
        Settle(main);
        SaveScreenshot(main, "livraisons-ouverture");
        // A maximum of 0 means the card list has no sideways scrolling.
        QCOMPARE(board->control<platform::DBCardList>("DBCtrlGrid1")->horizontalScrollBar()->maximum(), 0);
        QVERIFY(board->control<platform::DBCardList>("DBCtrlGrid1")->card(0)->width() <=
                board->control<platform::DBCardList>("DBCtrlGrid1")->viewport()->width());
        // Each picker must fit its date as dd/MM/yyyy plus two spaces and the width of a scroll
        // bar, measured with its own font.
        for (QDateEdit *picker : {board->control<QDateEdit>("dtpDebut"), board->control<QDateEdit>("dtpFin")}) {
            const QString shown = picker->date().toString("dd/MM/yyyy");
            QVERIFY2(picker->width() >= picker->fontMetrics().horizontalAdvance(shown + "  ") +
                                           picker->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                     qPrintable(QString::number(picker->width())));
        }
        // The subwindow's right edge must stay within the work area's viewport.
        QVERIFY(sub->frameGeometry().right() <= main.workArea()->viewport()->width()); // within the main window
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QLocale::setDefault(QLocale::system());
    }

    // A stop signal closes the working windows as their own rule says: the board posts its pending edit.
    void stopSignalPostsTheBoardsPendingEdit()
    {
        ShellFixture shell;
        shell.values.aID_Sites = 1;
        // the preferences name the test database: no working copy of the demonstration database is made
        QDir().mkpath(QFileInfo(shell.values.adBDD).absolutePath());
        QVERIFY(QFile(shell.values.adBDD).open(QIODevice::WriteOnly));
        TfMain main(shell.values);
        main.context() = shell.context();
        main.findItem(main.workingMenu(), "Varizudidu", "Livraisons")->trigger();
        auto *board = qobject_cast<TfLivraisons *>(main.workArea()->subWindowList().first()->widget());
        QVERIFY(board && board->cdsLivraisons1->recordCount() > 0);
        // An edit is left pending on the first order; nothing posts it before the stop signal is
        // sent.
        board->cdsLivraisons1->first();
        const qint64 id = board->cdsLivraisons1->field("S_ID").asInteger();
        board->cdsLivraisons1->edit();
        board->cdsLivraisons1->field("S_COMMENTAIRE_INTERNE").setAsString("noté avant l'arrêt");

        // Closing must go through each working window's own closing rule; QTRY_VERIFY then waits
        // until every subwindow is gone.
        platform::quitForStop();
        QTRY_VERIFY(main.workArea()->subWindowList().isEmpty());
        // The pending comment has reached the database, which shows the board posted its edit
        // while it was closing.
        QCOMPARE(shell.database.scalar(QString("select S_COMMENTAIRE_INTERNE from LIVRAISONS0 where S_ID = %1").arg(id))
                     .toString(),
                 QString("noté avant l'arrêt"));
    }
};
CADRELLE_TEST(TestBoardInMainWindow)

#include "tst_board_actions.moc"
