#include "DesktopRecorder.h"
#include "HelpFixture.h"
#include "TestRegistry.h"

#include "app/TfMain.h"
#include "session/ui/Help.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QUrl>

namespace {

// Opens `id` as the menus do, makes it the active window and presses F1 on the control that has the focus.
void pressF1On(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_F1);
}

} // namespace

// F1 on a window opens the guide at that window's section; "Aide" opens its table of contents; when no browser can
// open it, the user is told where the guide lies.
class TestHelpKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void f1OpensTheWindowsSection()
    {
        DemoProgram demo;
        DesktopRecorder desktop;
        QStringList faults;
        for (const session::WindowEntry &entry : registeredWindows()) {
            desktop.opened.clear();
            QPointer<QWidget> w = session::WindowRegistry::instance().open(entry.id, demo.context,
                                                                           demo.argumentsFor(entry));
            QVERIFY2(w, qPrintable(entry.id));
            pressF1On(w);
            if (desktop.opened.size() != 1) {
                faults << QString("%1 : %2 ouvertures").arg(entry.id).arg(desktop.opened.size());
            } else {
                const QUrl url(desktop.opened.first());
                const QString page = url.toLocalFile();
                if (url.fragment() != entry.id || !QFileInfo(page).isFile()
                    || QFileInfo(page).absolutePath() != QFileInfo(guideFolder()).absolutePath()
                    || !readText(page).contains("id=\"" + entry.id + "\""))
                    faults << entry.id + " : " + desktop.opened.first();
            }
            if (w)
                w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // a window opened twice answers F1 in each instance, and F1 in one window does not open another's section
    void f1BelongsToTheFocusedWindow()
    {
        DemoProgram demo;
        DesktopRecorder desktop;
        QPointer<QWidget> prices = session::WindowRegistry::instance().open("calcul-prix", demo.context);
        QPointer<QWidget> users = session::WindowRegistry::instance().open("utilisateurs", demo.context);
        pressF1On(prices);
        pressF1On(users);
        pressF1On(prices);
        QCOMPARE(desktop.opened.size(), 3);
        QCOMPARE(QUrl(desktop.opened[0]).fragment(), QString("calcul-prix"));
        QCOMPARE(QUrl(desktop.opened[1]).fragment(), QString("utilisateurs"));
        QCOMPARE(QUrl(desktop.opened[2]).fragment(), QString("calcul-prix"));
        prices->close();
        users->close();
    }

    void withoutABrowserTheMessageSaysWhereTheGuideIs()
    {
        DemoProgram demo;
        DesktopRecorder desktop;
        desktop.opens = false;
        QPointer<QWidget> w = session::WindowRegistry::instance().open("livraisons", demo.context);
        demo.messages.clear();
        pressF1On(w);
        QCOMPARE(demo.messages.texts.size(), 1);
        const QString page = QUrl(session::helpAddress(demo.shell.values, "livraisons")).toLocalFile();
        QVERIFY2(page.endsWith("/help/ordres.html"), qPrintable(page));
        QVERIFY2(demo.messages.last().contains(QDir::toNativeSeparators(page)), qPrintable(demo.messages.last()));
        QVERIFY2(demo.messages.last().contains("livraisons"), qPrintable(demo.messages.last()));
        w->close();
    }

    void aMissingGuideIsSaidWithItsPath()
    {
        DemoProgram demo;
        DesktopRecorder desktop;
        QTemporaryDir empty;
        demo.shell.values.adAppli = empty.path() + '/';
        demo.messages.clear();
        QVERIFY(!session::openHelp(demo.shell.values, "calcul-prix"));
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(demo.messages.texts.size(), 1);
        QVERIFY2(demo.messages.last().contains(QDir::toNativeSeparators(empty.path() + "/help/index.html")),
                 qPrintable(demo.messages.last()));
    }

    // a window that the guide does not know, or no window at all, opens the table of contents
    void unknownWindowsOpenTheTableOfContents()
    {
        DemoProgram demo;
        for (const QString &id : {QString(), QString("fenetre-inconnue"), QString("calcul\"prix")}) {
            const QUrl url(session::helpAddress(demo.shell.values, id));
            QCOMPARE(url.toLocalFile(), guideFolder() + "index.html");
            QVERIFY(!url.hasFragment());
        }
    }

    // "Aide" in both menu bars opens the guide's table of contents
    void theAideMenuOpensTheTableOfContents()
    {
        ShellFixture shell;
        DesktopRecorder desktop;
        MessageRecorder messages;
        TfMain main(shell.values);
        main.context() = shell.context();
        QCOMPARE(QUrl(session::helpAddress(shell.values)).toLocalFile(), main.HelpFile); // the same guide as F1
        main.HelpFile = guideFolder() + "index.html"; // the test program has no guide beside it
        for (MenuBarDef *bar : {main.startMenu(), main.workingMenu()})
            main.findItem(bar, "Aide", "Aide")->trigger();
        QCOMPARE(desktop.opened.size(), 2);
        for (const QString &opened : desktop.opened)
            QCOMPARE(QUrl::fromUserInput(opened, QString(), QUrl::AssumeLocalFile).toLocalFile(), main.HelpFile);
        QVERIFY(messages.texts.isEmpty());
    }
};

CADRELLE_TEST(TestHelpKeys)

#include "tst_help_keys.moc"
