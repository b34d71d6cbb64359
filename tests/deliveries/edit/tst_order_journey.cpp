/*
 * Drives the delivery board and the order edit window end to end on the fixture's data. A click on
 * the board opens the edit window through OpeningNavigation, and the test fills in the client,
 * pickup, delivery, goods and carrier, recalculates and posts. It then checks the stored columns,
 * the board's list, a change saved by closing the window, and the freight-order PDF.
 * OpeningNavigation records each request as its base class does, then builds the window from the
 * session window registry and keeps ownership, so windows outlive the clicks that opened them.
 * Each step relies on the record and windows left by the one before.
 */
#include "EditFixture.h"
#include "PdfTools.h"
#include "TestRegistry.h"

#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/dataware/DataGrid.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "session/ui/WindowRegistry.h"

#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>

using platform::Currency;

namespace {
// Opens the windows asked for, as the program does, and keeps them.
class OpeningNavigation : public NavigationRecorder
{
public:
    // Handed to every registry factory, so it must be copied from the fixture before any window
    // opens, as the test does right after emplace.
    WorkContext context;
    // Owns each window opened here, in opening order, so back() is always the latest one.
    std::vector<std::unique_ptr<QWidget>> opened;

    void openWindow(const QString &id, const QVariantMap &args = {}) override
    {
        // The base call comes first so the request stays recorded for assertions even though a
        // real window is also built.
        NavigationRecorder::openWindow(id, args);
        const session::WindowEntry *entry = session::WindowRegistry::instance().find(id);
        // Fails with the window id as its message when the id is unknown or has no factory;
        // QVERIFY2 returns from this function then, so nothing is created.
        QVERIFY2(entry && entry->create, qPrintable(id));
        QWidget *w = entry->create(context, args);
        // Closing must not delete the widget, because the unique_ptr in opened owns it and would
        // otherwise free it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->resize(1024, 740);
        w->show();
        opened.emplace_back(w);
    }
};
} // namespace

// The user's whole way: a new order from the board, filled, priced and saved, then listed and printed.
class TestOrderJourney : public QObject
{
    Q_OBJECT

private slots:
    void fromTheBoardToTheFreightOrder()
    {
        EditFixture f;
        std::optional<OpeningNavigation> navigation; // replaces the fixture's recorder while it lives
        navigation.emplace();
        navigation->context = f.context();
        TfLivraisons board(f.context());
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        // The board starts on the ready list, which is where the saved order is looked for later.
        QVERIFY(board.control<QRadioButton>("rbPretes")->isChecked());

        // The click on BitBtn1 must open exactly one window, and it must be the order edit window.
        QTest::mouseClick(board.control<QPushButton>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(navigation->opened.size(), std::size_t(1));
        auto *w = qobject_cast<TfLivraisonsEdit2013 *>(navigation->opened.back().get());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // the client
        QTest::mouseClick(w->control<QPushButton>("bClients"), Qt::LeftButton);
        // The client is searched by name and validated, which fills the order's payer columns.
        EditFixture::type(w->control<QLineEdit>("eClientSearch"), "Perrin");
        QTest::mouseClick(w->control<QPushButton>("bValiderClient"), Qt::LeftButton);
        // the pickup: the Lyon site
        w->control<QTabWidget>("PageControlBase")->setCurrentIndex(1);
        QTest::mouseClick(w->control<QPushButton>("bRamasse"), Qt::LeftButton);
        // The pickup and the delivery both use this one address floating window; for the pickup
        // the site search must give a single row before validating.
        FwEditAdresses &a = *w->control<FwEditAdresses>("fwEditAdresses");
        a.findChild<QComboBox *>("cbTypeAdresses")->setCurrentText("Sites");
        EditFixture::type(a.findChild<QLineEdit *>("eNomRecherche"), "Cadrelle Lyon");
        QCOMPARE(a.cdsEntreprisesAdresses1->recordCount(), 1);
        QTest::mouseClick(a.findChild<QPushButton *>("bValiderAdresse"), Qt::LeftButton);
        // the delivery
        w->control<QTabWidget>("PageControlBase")->setCurrentIndex(2);
        QTest::mouseClick(w->control<QPushButton>("AdvSBEditLivraison"), Qt::LeftButton);
        // The delivery search may match several rows, so row 0 is clicked in the grid before
        // validating.
        EditFixture::type(a.findChild<QLineEdit *>("eNomRecherche"), "Chevalier");
        QVERIFY(!a.cdsEntreprisesAdresses1->isEmpty());
        EditFixture::clickRow(a.findChild<platform::DataGrid *>("dbgAdresses"), 0);
        QTest::mouseClick(a.findChild<QPushButton *>("bValiderAdresse"), Qt::LeftButton);
        // the goods
        w->control<QTabWidget>("PageControlBase")->setCurrentIndex(3);
        QTest::mouseClick(w->control<QTabWidget>("PageControlBase")->tabBar(), Qt::LeftButton, {},
                          w->control<QTabWidget>("PageControlBase")->tabBar()->tabRect(3).center());
        EditFixture::fill(*w, "C_NOMBRE_COLIS", "2");
        EditFixture::fill(*w, "C_POIDS", "480");
        EditFixture::fill(*w, "C_DIMENSION", "2 palettes 120x80");
        // the carrier and its price
        w->control<QTabWidget>("pgTransport")->setCurrentIndex(0);
        f.chooseCarrier(*w, "Durand");
        // Recalculation must raise no message; any texts are joined with | in the failure output.
        QTest::mouseClick(w->control<QPushButton>("bRecalculer"), Qt::LeftButton);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('|')));
        // Posting through the navigator saves the record, after which it must have left edit mode.
        QTest::mouseClick(
            w->control<platform::DataNavigator>("DBnLivraisonsEdit")->button(platform::DataNavigator::Post),
            Qt::LeftButton);
        QVERIFY(!w->CDSLivraisonsEdit->isEditing());

        // The saved row is read back by its new id: payer 3, the pickup site, the delivery city,
        // 480 kg, the carrier, ready status, a positive agreed price with an explanation, and
        // exactly one stage.
        const qint64 sId = w->CDSLivraisonsEdit->field("S_ID").asInt64();
        QVERIFY(sId > 0);
        QCOMPARE(f.column(sId, "P_ID").toInt(), 3);
        QCOMPARE(f.column(sId, "R_NOM").toString(), QString("Cadrelle Lyon"));
        QCOMPARE(f.column(sId, "L_VILLE").toString(), QString("Paris"));
        QCOMPARE(f.column(sId, "C_POIDS").toInt(), 480);
        QCOMPARE(f.column(sId, "T_NOM").toString(), QString("Messagerie Durand"));
        QCOMPARE(f.column(sId, "S_SUIVI").toString(), QString("Prête"));
        const double price = f.column(sId, "C_PRIX_CONVENU").toDouble();
        QVERIFY(price > 0);
        QVERIFY(!f.column(sId, "C_PRIX_CONVENU_DETAIL").toString().isEmpty());
        QCOMPARE(f.stagesOf(sId), 1);
        SaveScreenshot(*w, "livraison-nouvelle");

        // saved, it is listed under "Prête(s)" with its agreed price
        QTRY_VERIFY(board.cdsLivraisons1->locate("S_ID", sId));
        // Both sides go through Currency, so the board's currency field is compared with the
        // stored double at currency precision.
        QCOMPARE(board.cdsLivraisons1->field("C_PRIX_CONVENU").asCurrency(), Currency::fromDouble(price));
        // a change left pending is saved by closing the window, and the board shows it; the price computed for
        // 480 kg is kept ("Garder le prix")
        w->control<QTabWidget>("PageControlBase")->setCurrentIndex(3);
        EditFixture::fill(*w, "C_POIDS", "490");
        // Answers no to the question raised on close, which keeps the old price; the weight still
        // becomes 490 in the table and on the board.
        f.messages.answer = false;
        w->close();
        QTRY_COMPARE(f.column(sId, "C_POIDS").toInt(), 490);
        QTRY_VERIFY(board.cdsLivraisons1->locate("S_ID", sId) && board.cdsLivraisons1->field("C_POIDS").asInteger() == 490);

        // its freight order prints, the stale price printed as the user says ("Imprimer quand même")
        f.messages.answer = true;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("ordre.pdf");
        // Each report the board hands to navigation is exported to the temporary PDF instead of
        // being shown, so its text can be searched.
        navigation->onReport = [&](platform::report::Report &report) { platform::report::exportPdf(report, pdf); };
        board.control<QTabWidget>("PageControl1")->setCurrentWidget(board.control<platform::DataGrid>("DBGrid2"));
        // The order must be the board's current row when PrintOrdreFret runs.
        QVERIFY(board.cdsLivraisons1->locate("S_ID", sId));
        board.PrintOrdreFret(PrintDocument::OrdreFret);
        const QString text = pdftools::text(pdf);
        QVERIFY2(text.contains("Ordre de transport"), qPrintable(text));
        QVERIFY(text.contains("Messagerie Durand"));
        QVERIFY2(text.contains(f.column(sId, "L_NOM").toString()), qPrintable(text));
        QVERIFY(text.contains(QString::number(sId)));
        // The PDF must show the agreed price with two decimals, as Currency formats it.
        QVERIFY(text.contains(Currency::fromDouble(price).toString(2)));
        // Printing moves the order's status from ready to ordered.
        QCOMPARE(f.column(sId, "S_SUIVI").toString(), QString("Commandée"));
    }
};

CADRELLE_TEST(TestOrderJourney)
#include "tst_order_journey.moc"
