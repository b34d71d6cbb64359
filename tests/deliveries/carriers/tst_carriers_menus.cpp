/*
 * Tests that the administrator's working menu offers the carrier board and its related windows and
 * opens them in the main window's MDI work area. MainFixture builds the shell on the demonstration
 * database, a print module and a TfMain whose context carries both, then installs the working menu
 * as a login would. item() and menu() find actions by menu title and item text, and
 * lastCarrierBoard() takes the most recent subwindow as a carrier board. Two tests do not use the
 * fixture: one checks the window registry's menu places, and one builds the board directly to save
 * screenshots.
 */
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "app/TfMain.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/ui/TfLivraisonsTransporteurs.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataGrid.h"
#include "platform/desktop/Desktop.h"
#include "printing/TdmPrint.h"
#include "reference/TCDSEntreprises.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The main window after an administrator's login, on the demonstration database.
struct MainFixture {
    ShellFixture shell{TestDatabase::Demo};
    MessageRecorder messages;
    std::unique_ptr<TdmPrint> print;
    // Declared last, so it is destroyed before the print module and the shell, which its context
    // points to.
    std::unique_ptr<TfMain> main;

    MainFixture()
    {
        // The French locale is set before any window is built; the destructor puts back the system
        // locale.
        QLocale::setDefault(platform::frenchLocale());
        shell.values.aID_Sites = 1;
        shell.values.aLogin = QStringLiteral("admin");
        print = std::make_unique<TdmPrint>(&shell.database.db(), nullptr);
        main = std::make_unique<TfMain>(shell.values);
        // The shell's context is copied in first and the print module added afterwards; the other
        // order would let the copy overwrite the print pointer.
        main->context() = shell.context();
        main->context().print = print.get();
        main->installMenu(main->workingMenu()); // as after the login
    }
    ~MainFixture()
    {
        // The main window is destroyed before the locale is restored, so no window of it is left
        // running under the system locale.
        main.reset();
        QLocale::setDefault(QLocale::system());
    }

    QAction *item(const QString &menu, const QString &text) const
    {
        return main->findItem(main->workingMenu(), menu, text);
    }
    QAction *menu(const QString &title) const
    {
        // Looks only at the working menu's top-level menus and gives the first one whose title
        // matches, or nullptr when none does.
        for (QMenu *m : main->workingMenu()->menus)
            if (m->title() == title)
                return m->menuAction();
        return nullptr;
    }
    TfLivraisonsTransporteurs *lastCarrierBoard() const
    {
        // Takes the last subwindow in the work area's list. It gives nullptr when there is none,
        // or when its widget is not a carrier board, since qobject_cast gives null then.
        const QList<QMdiSubWindow *> subs = main->workArea()->subWindowList();
        return subs.isEmpty() ? nullptr : qobject_cast<TfLivraisonsTransporteurs *>(subs.last()->widget());
    }
};

bool shownAndEnabled(const QAction *action)
{
    // A missing action counts as not offered, so a wrong menu or item text fails the check instead
    // of crashing.
    return action && action->isVisible() && action->isEnabled();
}

} // namespace

// The administrator's menu: the board by carrier, the deliveries left to invoice, the tour planning and the
// invoice are offered.
class TestCarriersMenus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The board opens from "Varizudidu" with the ready group and invoiced "toutes", and each
    // trigger opens a new window.
    void theBoardByCarrierOpensFromVarizudidu()
    {
        MainFixture f;
        QAction *entry = f.item("Varizudidu", "Livraisons par transporteurs");
        QVERIFY(shownAndEnabled(entry));
        entry->trigger();
        TfLivraisonsTransporteurs *w = f.lastCarrierBoard();
        QVERIFY(w);
        QCOMPARE(w->filtre(), TfLivraisonsTransporteurs::Pretes);
        QCOMPARE(w->facture(), QString("toutes"));
        QVERIFY(w->HasCurrentOrder()); // the demonstration data has ready orders at site 1
        // A second trigger opens a second window rather than bringing back the first.
        entry->trigger(); // a second click, a second window
        QCOMPARE(f.main->workArea()->subWindowList().size(), 2);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void deliveriesLeftToInvoiceOpenOnDeliveredNotInvoiced()
    {
        MainFixture f;
        QVERIFY(shownAndEnabled(f.menu("Comptabilité")));
        QAction *entry = f.item("Comptabilité", "Liste des livraisons non facturées");
        QVERIFY(shownAndEnabled(entry));
        entry->trigger();
        TfLivraisonsTransporteurs *w = f.lastCarrierBoard();
        QVERIFY(w);
        QCOMPARE(w->filtre(), TfLivraisonsTransporteurs::Livrees);
        QVERIFY(w->control<QButtonGroup>("filtres")->button(TfLivraisonsTransporteurs::Livrees)->isChecked());
        QVERIFY(w->control<QRadioButton>("rbFactureNon")->isChecked());
        // isHidden is used rather than isVisible: the main window is never shown here, so
        // isVisible would be false for every child.
        QVERIFY(!w->control<QFrame>("pDates")->isHidden());
        // what it lists is delivered and not invoiced
        TcdsLivraisons2012 *list = w->cdsLivraisons;
        // Every listed row must have S_SUIVI "Livrée" or "R_Livrée"; on failure QVERIFY2 prints
        // the status it found.
        for (int row = 0; row < list->recordCount(); ++row) {
            const QString status = list->valueAt(row, list->field("S_SUIVI").index()).toString();
            QVERIFY2(status == "Livrée" || status == "R_Livrée", qPrintable(status));
        }
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    // The two windows registered elsewhere: their items are offered; they open when their window is built in.
    void tourPlanningAndInvoiceAreOffered_data()
    {
        // Each row gives the menu title, the item text and the registry id of the window the item
        // opens.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("tournées") << "Varizudidu" << "Gestion des tournées" << session::windows::GestionDesTournees;
        QTest::newRow("facture") << "Comptabilité" << "Facture" << session::windows::Facture;
    }
    void tourPlanningAndInvoiceAreOffered()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, id);
        MainFixture f;
        QAction *entry = f.item(menu, text);
        QVERIFY(entry);
        QVERIFY(shownAndEnabled(entry));
        // When the registry has no entry for the id, the test ends here, having checked only that
        // the item is shown and enabled.
        if (!session::WindowRegistry::instance().find(id))
            return; // not built in yet: the item is there, its window comes with its own work
        // The subwindows are counted before the trigger, so the check is that exactly one window
        // was added.
        const qsizetype before = f.main->workArea()->subWindowList().size();
        entry->trigger();
        QCOMPARE(f.main->workArea()->subWindowList().size(), before + 1);
    }

    void theRegistrationAndItsPlaces()
    {
        // Reads the registry alone, with no main window.
        const session::WindowEntry *entry =
            session::WindowRegistry::instance().find(session::windows::LivraisonsTransporteurs);
        QVERIFY(entry);
        // The board is opened from exactly two menu places, each with its path and the arguments
        // it passes.
        const QList<MenuItemPlace> items = MenuItemsOpening(session::windows::LivraisonsTransporteurs);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].row.path, QString("Varizudidu/Livraisons par transporteurs"));
        QVERIFY(items[0].row.args.isEmpty());
        QCOMPARE(items[1].row.path, QString("Comptabilité/Liste des livraisons non facturées"));
        // These are the arguments openedWithArguments passes to reach the delivered, non-invoiced
        // list.
        QCOMPARE(items[1].row.args, (QVariantMap{{"status", "Livrée(s)"}, {"invoiced", "non"}}));
    }

    // A picture of the window on the demonstration data (written when CADRELLE_SHOTS names a folder).
    void pictureOnTheDemonstrationData()
    {
        QLocale::setDefault(platform::frenchLocale());
        TempUserFolder home;
        AppValues values;
        initAppPaths(values);
        values.aID_Sites = 1;
        TestDatabase db(TestDatabase::Demo);
        MessageRecorder messages;
        TdmPrint print(&db.db(), nullptr);
        // The board is built on its own with a context made of designated initialisers, without a
        // main window or menu.
        TfLivraisonsTransporteurs w(WorkContext{.database = &db.db(), .values = &values, .print = &print});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.control<QLineEdit>("eNomRecherche"), "Tra");
        // Waits up to 3000 ms for the tTransChange timer to stop. The next line then requires more
        // than one carrier in CDSTransporteur.
        QTRY_VERIFY_WITH_TIMEOUT(!w.control<QTimer>("tTransChange")->isActive(), 3000);
        QVERIFY(w.CDSTransporteur->recordCount() > 1);
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addDays(-30));
        // The "toutes" group with a thirty-day period, which must give more than four orders for
        // the picture.
        QTest::mouseClick(w.control<QButtonGroup>("filtres")->button(TfLivraisonsTransporteurs::Toutes),
                          Qt::LeftButton);
        QVERIFY(w.cdsLivraisons->recordCount() > 4);
        // an order sent to the partner, to show its silver line
        const qint64 sent = w.cdsLivraisons->valueAt(2, w.cdsLivraisons->field("S_ID").index()).toLongLong();
        db.exec(QString("update LIVRAISONS0 set C_COMMENTAIRE = 'Ordre TCP : 904512' where S_ID = %1").arg(sent));
        // RefreshList reloads the list, so the comment just written to the database is read before
        // the picture is taken.
        w.RefreshList();
        QVERIFY(SaveScreenshot(w, "livraisons-transporteurs"));
        w.control<QTabWidget>("PageControl1")->setCurrentWidget(w.control<QWidget>("tsDetails"));
        QVERIFY(SaveScreenshot(w, "livraisons-transporteurs-cartes"));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QLocale::setDefault(QLocale::system());
    }
};
CADRELLE_TEST(TestCarriersMenus)

#include "tst_carriers_menus.moc"
