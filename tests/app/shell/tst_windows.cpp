#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/TfMain.h"
#include "platform/dataware/DBCard.h"
#include "platform/dataware/DBCardList.h"
#include "platform/desktop/ui/ChildWindows.h"
#include "session/ui/WindowPlaces.h"
#include "session/ui/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace
{

// The main window on a demonstration database, shown at a workstation's size, logged in as `login`.
struct Frame {
    ShellFixture shell;
    MessageRecorder messages;
    std::unique_ptr<TfMain> main;

    explicit Frame(const QString &login = "admin")
    {
        // an installed copy that the first start takes: no database made from the scripts here
        const QString installed = shell.home.roaming() + "Cadrelle_Varizudidu/BRISANE.BRZ";
        QDir().mkpath(QFileInfo(installed).absolutePath());
        QFile::copy(shell.database.path(), installed);
        start(login);
    }

    // The program started (again) by `login`.
    void start(const QString &login)
    {
        main.reset();
        main = std::make_unique<TfMain>(shell.values);
        main->context() = shell.context();
        shell.values.aLogin = login;
        shell.values.aID_Sites = 1;
        main->installMenu(main->workingMenu());
        main->resize(1280, 800);
        main->show();
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
    }

    QWidget *open(const QString &id) { return session::WindowRegistry::instance().open(id, main->context()); }

    QMenu *windowMenu() const
    {
        for (QMenu *menu : main->workingMenu()->menus)
            if (menu->title() == "Fe&nêtre")
                return menu;
        return nullptr;
    }

    // The items of the window list as the menu shows them when it opens.
    QList<QAction *> windowItems() const
    {
        QMenu *menu = windowMenu();
        emit menu->aboutToShow();
        QList<QAction *> items;
        for (QAction *a : menu->actions())
            if (a->objectName().startsWith("aFenetre"))
                items << a;
        return items;
    }

    QList<QMdiSubWindow *> subWindows() const { return main->workArea()->subWindowList(); }
};

QString titleOf(QMdiSubWindow *sub)
{
    return sub->widget()->windowTitle();
}

} // namespace

// The child windows in the frame: the "Fenêtre" menu lists them and brings one forward, a window that makes no
// sense twice comes forward instead of opening again, and each window opens where its user left it.
class TestChildWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theWindowMenuListsTheOpenWindows()
    {
        Frame f;
        QMenu *menu = f.windowMenu();
        QVERIFY(menu);
        QVERIFY(f.windowItems().isEmpty()); // nothing open: "&Mosaïque" and "&Cascade" alone
        f.open("vehicules");
        f.open("chauffeurs");
        f.open("livraisons");
        QList<QAction *> items = f.windowItems();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QString("&1 Véhicules"));
        QCOMPARE(items[1]->text(), QString("&2 Chauffeurs"));
        QCOMPARE(items[2]->text(), QString("&3 Livraisons 2011"));
        QVERIFY(items[2]->isChecked() && !items[0]->isChecked()); // the active one is ticked
        // the list comes after the arrangement items, behind a separator
        const QList<QAction *> all = menu->actions();
        QCOMPARE(all.first()->text(), QString("&Mosaïque"));
        QVERIFY(all.at(all.indexOf(items[0]) - 1)->isSeparator());

        items[0]->trigger();
        QCOMPARE(titleOf(f.main->workArea()->activeSubWindow()), QString("Véhicules"));
        items = f.windowItems(); // made anew: the choice ticked, no item twice
        QCOMPARE(items.size(), 3);
        QVERIFY(items[0]->isChecked());
        // a minimised window comes back
        f.subWindows().at(1)->showMinimized();
        f.windowItems()[1]->trigger();
        QVERIFY(!f.subWindows().at(1)->isMinimized());
        QCOMPARE(titleOf(f.main->workArea()->activeSubWindow()), QString("Chauffeurs"));
        // a closed window leaves the list
        f.subWindows().at(0)->close();
        QTRY_COMPARE(f.windowItems().size(), 2);
        QCOMPARE(f.windowItems()[0]->text(), QString("&1 Chauffeurs"));
    }

    void aWindowThatMakesNoSenseTwiceComesForward_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("windows");
        QTest::newRow("marge") << "marge-transport" << 1;
        QTest::newRow("statistiques") << "stats-transporteurs" << 1;
        QTest::newRow("paramètres") << "parametres-entreprise" << 1;
        QTest::newRow("utilisateurs") << "utilisateurs" << 1;
        QTest::newRow("sauvegarde") << "sauvegarde" << 1;
        QTest::newRow("livraisons, twice") << "livraisons" << 2;
        QTest::newRow("calcul des prix, twice") << "calcul-prix" << 2;
    }
    void aWindowThatMakesNoSenseTwiceComesForward()
    {
        QFETCH(QString, id);
        QFETCH(int, windows);
        Frame f;
        QWidget *first = f.open(id);
        QVERIFY(first);
        f.open("vehicules"); // another window in front
        QWidget *second = f.open(id);
        QCOMPARE(f.subWindows().size(), windows + 1);
        QCOMPARE(second == first, windows == 1);
        QCOMPARE(f.main->workArea()->activeSubWindow()->widget(), second);
        QVERIFY2(f.messages.texts.isEmpty(), qPrintable(f.messages.texts.join('\n')));
    }

    void eachWindowOpensWhereItsUserLeftIt()
    {
        Frame f("admin");
        QWidget *w = f.open("vehicules");
        QWidget *frame = platform::childFrame(w);
        QVERIFY(frame != w); // a sub-window of the frame
        const QRect left(60, 40, 720, 430);
        frame->setGeometry(left);
        w->close();
        QTest::qWait(0);
        QVERIFY(QFile::exists(session::windowPlacesFile(f.shell.values)));
        QCOMPARE(session::windowPlacesFile(f.shell.values), f.shell.values.adUserPath + "Fenetres.ini");

        // opened again, and after the program started again
        w = f.open("vehicules");
        QCOMPARE(platform::childFrame(w)->geometry(), left);
        f.start("admin");
        w = f.open("vehicules");
        QCOMPARE(platform::childFrame(w)->geometry(), left);
        w->close();

        // another user has places of his own
        f.start("dupont");
        w = f.open("vehicules");
        QVERIFY(platform::childFrame(w)->geometry() != left);
        const QRect dupont(10, 10, 640, 400);
        platform::childFrame(w)->setGeometry(dupont);
        f.start("admin"); // the program ends with the window open: its place is kept all the same
        QCOMPARE(platform::childFrame(f.open("vehicules"))->geometry(), left);
        f.start("dupont");
        QCOMPARE(platform::childFrame(f.open("vehicules"))->geometry(), dupont);
    }

    // a place left on a larger screen is brought back inside the frame
    void aPlaceBeyondTheFrameIsBroughtInside()
    {
        Frame f;
        session::savePlace(f.shell.values, "vehicules", QRect(1500, 1200, 2400, 1600));
        QWidget *w = f.open("vehicules");
        const QRect place = platform::childFrame(w)->geometry();
        const QRect area(QPoint(0, 0), f.main->workArea()->viewport()->size());
        QVERIFY2(
            area.contains(place),
            qPrintable(QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
    }

    // The screens the program is used on: the board's cards show the parties' names and the carrier whole, and
    // the order window fits the frame without scroll bars, down to 1024×768 (the main window maximised there
    // keeps 1024×740 under its title).
    void theBoardAndTheOrderOnAWorkstationScreen_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::newRow("1600×1000") << QSize(1600, 970);
        QTest::newRow("1024×768") << QSize(1024, 740);
    }
    void theBoardAndTheOrderOnAWorkstationScreen()
    {
        QFETCH(QSize, frame);
        Frame f;
        f.main->resize(frame);
        QTest::qWait(50);
        QMdiArea *area = f.main->workArea();
        QWidget *board = f.open("livraisons");
        platform::childFrame(board)->showMaximized(); // as a dispatcher works on it
        QTest::qWait(50);
        auto *cards = board->findChild<platform::DBCardList *>("DBCtrlGrid1");
        QVERIFY(cards && cards->cardCount() > 3);
        QStringList cut;
        for (int i = 0; i < cards->cardCount(); ++i)
            for (QLabel *value : cards->card(i)->findChildren<QLabel *>())
                for (const char *whole : {"P_NOM", "R_NOM", "L_NOM", "T_NOM"})
                    if (value->objectName().endsWith(whole) && value->isVisible() &&
                        value->fontMetrics().horizontalAdvance(value->text()) > value->contentsRect().width())
                        cut << QString("%1 « %2 »").arg(whole, value->text());
        SaveScreenshot(*f.main, QString("tableau-%1").arg(frame.width()));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));

        platform::childFrame(board)->showNormal();
        NavigationRecorder none; // the order window's own requests open nothing here
        const qint64 order = f.shell.database
                                 .scalar("select first 1 S_ID from LIVRAISONS0 where S_SUIVI = 'Livrée' "
                                         "order by S_ID")
                                 .toLongLong();
        QWidget *edit = session::WindowRegistry::instance().open("livraison", f.main->context(), {{"S_ID", order}});
        QVERIFY(edit);
        QTest::qWait(50);
        QWidget *sub = platform::childFrame(edit);
        const QRect room(QPoint(0, 0), area->viewport()->size());
        QVERIFY2(
            room.contains(sub->geometry()),
            qPrintable(
                QString("%1x%2 dans %3x%4").arg(sub->width()).arg(sub->height()).arg(room.width()).arg(room.height())));
        const QSize least = edit->minimumSizeHint();
        QVERIFY2(edit->width() >= least.width() && edit->height() >= least.height(),
                 qPrintable(QString("%1x%2 < %3x%4")
                                .arg(edit->width())
                                .arg(edit->height())
                                .arg(least.width())
                                .arg(least.height())));
        QVERIFY(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible());
        SaveScreenshot(*f.main, QString("commande-%1").arg(frame.width()));
        edit->findChild<QTabWidget *>("PageControlBase")->setCurrentIndex(3); // its longest page, "Logistique"
        QTest::qWait(20);
        SaveScreenshot(*f.main, QString("commande-logistique-%1").arg(frame.width()));
    }
};
CADRELLE_TEST(TestChildWindows)

#include "tst_windows.moc"
