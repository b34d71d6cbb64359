/*
 * Takes PNG pictures of the deliveries board and skips unless CADRELLE_SHOTS names an output
 * folder. The first test builds the board alone on the demonstration database in the French
 * locale. It grabs the board at two sizes, on its simplified grid, after filtering to one carrier
 * over all statuses of the last thirty days, and on its dates card list, and it fails if any
 * message was recorded. The second test opens the board from a main window's working menu and
 * grabs it maximised. Both tests set the default locale back to the system's at the end.
 */
#include "Screenshots.h"
#include "ShellFixture.h"
#include "MessageRecorder.h"
#include "TempUserFolder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "session/AppValues.h"
#include "app/TfMain.h"
#include "deliveries/TcdsLivraisons2012.h"
#include "deliveries/ui/TfLivraisons.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/dataware/DBCardList.h"
#include "platform/dataware/DataGrid.h"
#include "platform/desktop/Desktop.h"
#include "printing/TdmPrint.h"

#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

// Pictures of the board on the demonstration data, written to the folder CADRELLE_SHOTS names.
class TestBoardShots : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void boardOnTheDemonstrationData()
    {
        const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
        if (folder.isEmpty())
            QSKIP("CADRELLE_SHOTS names no folder");
        // mkpath creates the folder and any missing parents, and its result is not checked, so a
        // folder that cannot be made only shows up as a failed save.
        QDir().mkpath(folder);
        // The French locale is made the default before any window is built, so dates and numbers
        // are drawn in it.
        QLocale::setDefault(platform::frenchLocale());
        TempUserFolder home;
        AppValues values;
        initAppPaths(values);
        values.aID_Sites = 1;
        TestDatabase db(TestDatabase::Demo);
        MessageRecorder messages;
        TdmPrint print(&db.db(), nullptr);
        TfLivraisons w(WorkContext{.database = &db.db(), .values = &values, .print = &print});
        w.resize(1280, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Settle runs before each grab so that pending layout and painting are done. A QVERIFY
        // inside the lambda only leaves the lambda, so a failed save marks the test failed but the
        // later pictures are still taken.
        auto shot = [&](const QString &name) {
            Settle(w);
            QVERIFY(w.grab().save(folder + "/livraisons-" + name + ".png"));
        };
        shot("detaillees");
        // The window shrinks to 1024×700 for the narrower layout, then goes back to 1280×800 so
        // that the later pictures share the first size.
        w.resize(1024, 700);
        shot("detaillees-1024");
        w.resize(1280, 800);
        w.control<QTabWidget>("PageControl1")->setCurrentWidget(w.control<platform::DataGrid>("DBGrid2"));
        shot("simplifiees");
        w.control<QComboBox>("cbTransporteur")
            ->setCurrentIndex(w.control<QComboBox>("cbTransporteur")->findText("Transports Martin Europe"));
        w.control<QRadioButton>("rbToutes")->setChecked(true);
        // The carrier, "rbToutes" and a start thirty days back are all set before RefreshList,
        // which reloads the list once with every filter in place.
        w.control<QDateEdit>("dtpDebut")->setDate(QDate::currentDate().addDays(-30));
        w.RefreshList();
        shot("toutes-grille");
        w.control<QTabWidget>("PageControl1")->setCurrentWidget(w.control<platform::DBCardList>("DBCtrlGrid1"));
        w.ShowDates();
        shot("toutes-dates");
        // Any message recorded during the run fails the test, and the messages are joined line by
        // line as the failure text.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QLocale::setDefault(QLocale::system());
    }

    // The board as the dispatcher meets it: opened from the working menu, maximised in the main window.
    void boardInTheMainWindow()
    {
        const QString folder = qEnvironmentVariable("CADRELLE_SHOTS");
        if (folder.isEmpty())
            QSKIP("CADRELLE_SHOTS names no folder");
        QLocale::setDefault(platform::frenchLocale());
        ShellFixture shell;
        shell.values.aID_Sites = 1;
        shell.values.aLogin = QStringLiteral("admin");
        MessageRecorder messages;
        TdmPrint print(&shell.database.db(), nullptr);
        TfMain main(shell.values);
        main.context() = shell.context();
        main.context().print = &print;
        main.resize(1366, 860);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The working menu is installed by hand so that findItem can reach "Livraisons" under its
        // group.
        main.installMenu(main.workingMenu()); // as after the login
        main.findItem(main.workingMenu(), "Varizudidu", "Livraisons")->trigger();
        // value(0) gives null when no sub-window was opened, and the next check turns that into a
        // failure instead of a crash.
        QMdiSubWindow *sub = main.workArea()->subWindowList().value(0);
        QVERIFY(sub);
        sub->showMaximized();
        Settle(main);
        QVERIFY(main.grab().save(folder + "/livraisons-main.png"));
        QLocale::setDefault(QLocale::system());
    }
};
CADRELLE_TEST(TestBoardShots)

#include "tst_board_shots.moc"
