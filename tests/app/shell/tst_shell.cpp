#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "NavigationRecorder.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "TestRegistry.h"

#include "app/PasswordHash.h"
#include "session/TConfig.h"
#include "app/TfApropos.h"
#include "app/TfHistoriqueTransport.h"
#include "app/TfInfosSystem.h"
#include "app/TfLogin.h"
#include "db/SystemInformation.h"
#include "app/TfMain.h"
#include "db/DatabaseCreation.h"
#include "app/TfPreferencesReseaux.h"
#include "platform/desktop/Desktop.h"
#include "platform/fb/Client.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/desktop/ui/ChildWindows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QSettings>
#include <QTcpSocket>
#include <QTest>

namespace {
// Returns an empty string when the file cannot be opened, so a missing file and an empty one
// compare the same.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first so the roaming and data folders need not exist; if the open
    // fails, QVERIFY records the failure and returns from this helper only.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Tries a TCP connection to the local Firebird port with a one-second limit; the server tests skip
// when it fails.
bool serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

// Adapts a widget pointer to SaveScreenshot, which takes a reference.
void shot(QWidget *w, const QString &name) { SaveScreenshot(*w, name); }
} // namespace

// Main-window tests; most place an installed copy of the database in the roaming folder first so
// that starting copies it instead of building it from the scripts.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // On the first start TfMain sets adUserPath to the data folder and copies the installed
    // database there as the demonstration file; a second start must leave the user's own data in
    // that file.
    void firstStartCopiesTheDemonstrationDatabaseOnce()
    {
        TempUserFolder home;
        AppValues values;
        // The file holds plain text, enough to tell which copy ended up where.
        writeFile(home.roaming() + "Cadrelle_Varizudidu/BRISANE.BRZ", "installed");
        {
            TfMain main(values);
            QCOMPARE(values.adUserPath, home.dataFolder());
            QCOMPARE(values.adBDD, home.dataFolder() + "BRISANE_DEMO.BRZ");
            QCOMPARE(fileText(values.adBDD), QString("installed"));
        }
        writeFile(home.dataFolder() + "BRISANE_DEMO.BRZ", "my own data");
        TfMain second(values);
        QCOMPARE(fileText(values.adBDD), QString("my own data"));
    }

    void withoutAnInstalledCopyTheDatabaseIsMadeFromTheScripts()
    {
        TempUserFolder home;
        AppValues values;
        TfMain main(values);
        // With no installed copy, starting builds one at installedDemoDatabasePath() from the
        // scripts; at least two rows in USERS show that the scripts ran.
        QVERIFY(QFile::exists(installedDemoDatabasePath()));
        fb::Database db;
        TestDatabase::configure(db, values.adBDD);
        // The statement runs inside a transaction on the opened database; fetch must yield a row,
        // and asInteger(0) reads its single column.
        fb::Transaction t(db);
        fb::Statement s(t, "select count(*) from USERS");
        s.execute();
        QVERIFY(s.fetch());
        QVERIFY(s.asInteger(0) >= 2);
    }

    void aStartStoppedWhileMakingTheDatabaseLeavesNoneBehind()
    {
        // what a start stopped while the scripts ran left: the file being made, never the installed database
        TempUserFolder home;
        const QString installed = installedDemoDatabasePath();
        // A leftover ".partial" file with no installed database is the state an interrupted build
        // leaves behind.
        writeFile(installed + ".partial", "half-made");
        QVERIFY(!QFile::exists(installed));
        // Building again must remove the partial file and leave a working database at the final
        // path.
        ensureInstalledDemoDatabase(installed);
        QVERIFY(!QFile::exists(installed + ".partial"));
        fb::Database db;
        TestDatabase::configure(db, installed);
        fb::Transaction t(db);
        fb::Statement s(t, "select count(*) from USERS");
        s.execute();
        QVERIFY(s.fetch());
        QVERIFY(s.asInteger(0) >= 2);
    }

    // Before login the start menu is current, status panel 0 reports the database as disconnected
    // and the menu bar has three menus, while the working menu is already built with its own
    // visibility rules.
    void startMenuAndStatusBar()
    {
        TempUserFolder home;
        AppValues values;
        writeFile(home.roaming() + "Cadrelle_Varizudidu/BRISANE.BRZ", "installed");
        TfMain main(values);
        QCOMPARE(main.currentMenu(), main.startMenu());
        QCOMPARE(main.statusText(0), QString("base de donnée déconnectée"));
        QCOMPARE(main.menuBar()->actions().size(), 3);
        QAction *prefs = main.findItem(main.startMenu(), "Outils", "Préférences Base de Données");
        QVERIFY(prefs && prefs->isEnabled());
        QAction *orders = main.findItem(main.workingMenu(), "Varizudidu", "Livraisons");
        QVERIFY(orders && orders->isVisible());
        QVERIFY(main.findItem(main.workingMenu(), "Varizudidu", "Enlèvements")->isVisible());
        QVERIFY(!main.findItem(main.workingMenu(), "Outils", "Carbon")->isVisible());
        QAction *accounting = nullptr;
        // findItem looks up an item inside a menu, so to check the menu's own action the submenus
        // are walked by title.
        for (QMenu *m : main.workingMenu()->menus)
            if (m->title() == "Comptabilité")
                accounting = m->menuAction();
        QVERIFY(accounting && accounting->isVisible() && accounting->isEnabled());
        MessageRecorder messages;
        // "Mise à jour" only shows a message pointing the user elsewhere.
        main.findItem(main.startMenu(), "Aide", "Mise à jour")->trigger();
        QCOMPARE(messages.texts, QStringList{"Consulter Cadrelle Soft"});
    }

    // Status panel 1 shows the current style and stays empty until a configuration file exists;
    // choosing a style updates it and writes TConfigAppli/Theme to the ini file in the data
    // folder.
    void styleMenuUpdatesPanelAndIni()
    {
        TempUserFolder home;
        AppValues values;
        writeFile(home.roaming() + "Cadrelle_Varizudidu/BRISANE.BRZ", "installed");
        TfMain main(values);
        QVERIFY(main.statusText(1).isEmpty()); // no Cadrelle.ini yet
        main.findItem(main.workingMenu(), "Outils", "Obsidian")->trigger();
        QCOMPARE(main.statusText(1), QString("Obsidian"));
        QCOMPARE(QSettings(home.dataFolder() + "Cadrelle.ini", QSettings::IniFormat).value("TConfigAppli/Theme").toString(),
                 QString("Obsidian"));
        // The menu label and the style name differ: "Windows 10 slate grey" shows "Windows10
        // SlateGray".
        main.findItem(main.workingMenu(), "Outils", "Windows 10 slate grey")->trigger();
        QCOMPARE(main.statusText(1), QString("Windows10 SlateGray"));
    }

    void unwritableConfigurationIsLoggedNotShown()
    {
        TempUserFolder home;
        AppValues values;
        writeFile(home.roaming() + "Cadrelle_Varizudidu/BRISANE.BRZ", "installed");
        TfMain main(values);
        // A folder at the ini path makes the configuration write fail.
        QDir().mkpath(home.dataFolder() + "Cadrelle.ini"); // a folder where the file should be
        MessageRecorder messages;
        // SetStyle must fail quietly, with no message box, and leave its error in the day's log
        // under "TfMain.SetStyle erreur: ".
        main.SetStyle("Obsidian");
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(fileText(Config()->FFileLog).contains("TfMain.SetStyle erreur: "));
    }

    void connectionStateShowsInStatusBar()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        // The context must be set before connectDatabaseEvents, and both before the module's
        // database connects, so that status panel 0 follows each change.
        main.context() = shell.context();
        main.connectDatabaseEvents();
        shell.module->UIBdbBrisane->connect();
        QCOMPARE(main.statusText(0), QString("base de donnée connectée"));
        shell.module->UIBdbBrisane->disconnect();
        QCOMPARE(main.statusText(0), QString("base de donnée déconnectée"));
    }

    // the menus open child windows; "A propos" makes no sense twice: a second click brings the open one forward
    void childWindowsOpenFromTheMenus()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        // Two triggers leave one sub-window: the second brings the open one forward instead of
        // opening another.
        main.findItem(main.startMenu(), "Aide", "A propos")->trigger();
        main.findItem(main.startMenu(), "Aide", "A propos")->trigger();
        QCOMPARE(main.workArea()->subWindowList().size(), 1);
        auto *about = main.workArea()->subWindowList().first()->widget()->findChild<QLabel *>("lNomVersion");
        // The version label shows the product name followed by aVersion from the app values.
        QCOMPARE(about->text(), "Cadrelle Transport " + shell.values.aVersion);
    }
};
CADRELLE_TEST(TestMainWindow)

class TestLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<NavigationRecorder> navigation; // counts the requests to quit

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test, so every test starts with a
    // NavigationRecorder whose quits count is zero.
    void init() { navigation = std::make_unique<NavigationRecorder>(); }
    void cleanup() { navigation.reset(); }

    // The name remembered under CurrentUser fills eLogin and the password stays empty; without
    // that record eLogin shows the preset "WHOAMI".
    void proposesTheRememberedUser()
    {
        ShellFixture shell(TestDatabase::Demo, {{"vFBPath", "x"}, {"CurrentUser", "dupont"}});
        TfLogin login(shell.context());
        QCOMPARE(login.findChild<QLineEdit *>("eLogin")->text(), QString("dupont"));
        QVERIFY(login.findChild<QLineEdit *>("ePassword")->text().isEmpty());
        ShellFixture other;
        TfLogin plain(other.context());
        QCOMPARE(plain.findChild<QLineEdit *>("eLogin")->text(), QString("WHOAMI"));
    }

    // The login is followed by the main window; an accepted name and password install the working
    // menu, set aID_Sites to that user's site (2 here) and aLogin, start the tClose timer and
    // remember the user under CurrentUser in the preferences.
    void acceptsAKnownUserAndInstallsTheWorkingMenu()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        auto *login = new TfLogin(shell.context());
        main.followLogin(*login);
        QTest::keyClicks(login->findChild<QLineEdit *>("eLogin"), QString()); // keep the preset, then type the real name
        login->findChild<QLineEdit *>("eLogin")->clear();
        QTest::keyClicks(login->findChild<QLineEdit *>("eLogin"), "dupont");
        QTest::keyClicks(login->findChild<QLineEdit *>("ePassword"), "dupont");
        MessageRecorder messages;
        // Return in the password field accepts without a button click.
        QTest::keyClick(login->findChild<QLineEdit *>("ePassword"), Qt::Key_Return);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QCOMPARE(main.currentMenu(), main.workingMenu());
        QCOMPARE(shell.values.aID_Sites, 2);
        QCOMPARE(shell.values.aLogin, QString("dupont"));
        QVERIFY(login->findChild<QTimer *>("tClose")->isActive());
        QVERIFY(shell.readPreferences().contains(std::pair<QString, QString>{"CurrentUser", "dupont"}));
        delete login;
    }

    // Keyboard only: name, Return, password, Return.
    void returnMovesFromTheNameToThePasswordThenAccepts()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        // Both windows are really shown and exposed so that keyboard focus moves as it would for a
        // user.
        main.show();
        auto *login = new TfLogin(shell.context());
        main.followLogin(*login);
        platform::showChild(login, platform::ChildPlacement::Centred);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        login->findChild<QLineEdit *>("eLogin")->setFocus();
        login->findChild<QLineEdit *>("eLogin")->selectAll();
        QTest::keyClicks(login->findChild<QLineEdit *>("eLogin"), "dupont");
        QTest::keyClick(login->findChild<QLineEdit *>("eLogin"), Qt::Key_Return);
        // The focus change is polled, since it may arrive after the key event has been handled.
        QTRY_VERIFY(login->findChild<QLineEdit *>("ePassword")->hasFocus());
        MessageRecorder messages;
        QVERIFY(messages.texts.isEmpty()); // Return in the name decides nothing yet
        QTest::keyClicks(login->findChild<QLineEdit *>("ePassword"), "dupont");
        QTest::keyClick(login->findChild<QLineEdit *>("ePassword"), Qt::Key_Return);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QCOMPARE(main.currentMenu(), main.workingMenu());
        QCOMPARE(shell.values.aLogin, QString("dupont"));
        // The accepted login started tClose; it is stopped before the test ends.
        login->findChild<QTimer *>("tClose")->stop();
    }

    // The main window opens maximised: its area gets its final size after the login opened in it.
    void staysCentredOnTheMainWindow()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        main.resize(700, 500);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *login = new TfLogin(shell.context());
        main.followLogin(*login);
        platform::showChild(login, platform::ChildPlacement::Centred);
        auto *sub = qobject_cast<QMdiSubWindow *>(login->parentWidget());
        QVERIFY(sub);
        // True when the sub-window's centre is within 2 pixels of the viewport's centre in each
        // direction; for a 1000-pixel-wide viewport the centre x is (0+999)/2 = 499.
        auto centredIn = [&](const QSize &area) {
            const QPoint gap = QRect(QPoint(), area).center() - sub->geometry().center();
            return qAbs(gap.x()) <= 2 && qAbs(gap.y()) <= 2;
        };
        QVERIFY(centredIn(main.workArea()->viewport()->size()));
        main.resize(1300, 900);
        // After the main window grows, the login must move back to the centre; QTRY_VERIFY waits
        // for that, and the width check confirms the viewport really grew past 1000.
        QTRY_VERIFY(centredIn(main.workArea()->viewport()->size()));
        QVERIFY(main.workArea()->viewport()->width() > 1000);
        sub->move(10, 10); // the user puts it elsewhere: it stays there
        main.resize(1200, 850);
        // qWaitFor returns false if the position never changes within 50 ms, so a window placed by
        // the user is not re-centred on resize.
        QVERIFY(!QTest::qWaitFor([&] { return sub->pos() != QPoint(10, 10); }, 50));
    }

    void refusesWrongPasswordsAndQuitsAfterThree()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        TfLogin login(shell.context());
        main.followLogin(login);
        login.findChild<QLineEdit *>("eLogin")->setText("admin");
        MessageRecorder messages;
        // Each wrong attempt adds one identical message; only the third one also asks to quit, so
        // quits reads 0, 0, then 1.
        for (int i = 1; i <= 3; ++i) {
            login.findChild<QLineEdit *>("ePassword")->setText("faux");
            QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
            QCOMPARE(messages.texts.size(), i);
            QCOMPARE(messages.last(), QString("Utilisateur ou mot de passe incorrect"));
            QCOMPARE(navigation->quits, i == 3 ? 1 : 0);
        }
        // Refused attempts leave the start menu in place and aID_Sites at 0.
        QCOMPARE(main.currentMenu(), main.startMenu());
        QCOMPARE(shell.values.aID_Sites, 0);
        // An unknown user gets the same message as a wrong password.
        login.findChild<QLineEdit *>("eLogin")->setText("personne");
        login.findChild<QLineEdit *>("ePassword")->setText("admin");
        QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(messages.last(), QString("Utilisateur ou mot de passe incorrect"));
    }

    void emptyUserTableAcceptsAnyoneOnSiteOne()
    {
        // The Schema database has no users: an empty name is accepted and placed on site 1.
        ShellFixture shell(TestDatabase::Schema);
        TfMain main(shell.values);
        TfLogin login(shell.context());
        main.followLogin(login);
        login.findChild<QLineEdit *>("eLogin")->setText("");
        QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(main.currentMenu(), main.workingMenu());
        QCOMPARE(shell.values.aID_Sites, 1);
    }

    void siteZeroOrNullMeansSiteOne()
    {
        ShellFixture shell(TestDatabase::Schema);
        // The password is stored as the HashPassword result, so login must compare the typed
        // password against the hash; a stored site of 0 is taken as site 1.
        shell.database.exec(QString("insert into USERS (UTILISATEUR, MOT_DE_PASSE, ID_SITE) values ('zoe', '%1', 0)")
                                .arg(HashPassword("secret")));
        TfMain main(shell.values);
        TfLogin login(shell.context());
        main.followLogin(login);
        login.findChild<QLineEdit *>("eLogin")->setText("zoe");
        login.findChild<QLineEdit *>("ePassword")->setText("secret");
        QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(shell.values.aID_Sites, 1);
    }

    void unreachableDatabaseShowsTheErrorAndStays()
    {
        // With an unreachable database path, clicking once shows a single non-empty error, keeps
        // the start menu, requests no quit and does not start tClose.
        ShellFixture shell(TestDatabase::Demo, {{"vFBPath", "/nonexistent/folder/BASE.BRZ"}});
        TfMain main(shell.values);
        TfLogin login(shell.context());
        main.followLogin(login);
        MessageRecorder messages;
        QTest::mouseClick(login.findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(!messages.last().isEmpty());
        QCOMPARE(main.currentMenu(), main.startMenu());
        QCOMPARE(navigation->quits, 0);
        QVERIFY(!login.findChild<QTimer *>("tClose")->isActive());
    }

    void quitButtonEndsTheProgram()
    {
        ShellFixture shell;
        TfLogin login(shell.context());
        // BitBtn2 asks to quit exactly once.
        QTest::mouseClick(login.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
        QCOMPARE(navigation->quits, 1);
    }

    void screenshot()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        main.resize(1100, 700);
        main.show();
        auto *login = new TfLogin(shell.context());
        main.followLogin(*login);
        platform::showChild(login, platform::ChildPlacement::Centred);
        shot(&main, "main-login");
    }
};
CADRELLE_TEST(TestLogin)

class TestDatabaseModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // No account is built in: an empty one takes Firebird's ISC_USER and ISC_PASSWORD for a server, and the local
    // database, opened by the embedded engine, needs no password.
    void paramDatabase_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("environment"); // ISC_USER "poste3", ISC_PASSWORD "cle-du-poste"
        QTest::addColumn<QString>("expected"); // "@BDD" stands for adBDD
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Server and path join as "server:path"; with the environment empty the account is SYSDBA
        // with an empty password.
        QTest::newRow("server and path") << "srv-depot" << "/data/BRISANE.BRZ" << false << "srv-depot:/data/BRISANE.BRZ"
                                         << "SYSDBA" << "";
        // With ISC_USER and ISC_PASSWORD set and no saved user, the account comes from them.
        QTest::newRow("server and path, ISC_USER and ISC_PASSWORD")
            << "srv-depot" << "/data/BRISANE.BRZ" << true << "srv-depot:/data/BRISANE.BRZ" << "poste3"
            << "cle-du-poste";
        // A path without a server is the local embedded database: the environment is ignored,
        // giving SYSDBA and no password.
        QTest::newRow("path only") << "" << "/data/BRISANE.BRZ" << true << "/data/BRISANE.BRZ" << "SYSDBA" << "";
        // A server without a path falls back to adBDD, so the server is dropped.
        QTest::newRow("server without path") << "srv-depot" << "" << false << "@BDD" << "SYSDBA" << "";
    }
    void paramDatabase()
    {
        QFETCH(QString, server);
        QFETCH(QString, path);
        QFETCH(bool, environment);
        QFETCH(QString, expected);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // The environment is changed only while the fixture is built, which is when the module
        // reads its settings, and is restored at once so that other tests see the original values.
        const QByteArray savedUser = qgetenv("ISC_USER");
        const QByteArray savedPassword = qgetenv("ISC_PASSWORD");
        qputenv("ISC_USER", environment ? "poste3" : "");
        qputenv("ISC_PASSWORD", environment ? "cle-du-poste" : "");
        ShellFixture shell(TestDatabase::Empty, {{"vFBServeur", server}, {"vFBPath", path}, {"vFBUser", ""}});
        qputenv("ISC_USER", savedUser);
        qputenv("ISC_PASSWORD", savedPassword);
        fb::Database &db = *shell.module->UIBdbBrisane;
        QCOMPARE(db.databaseName(), expected == "@BDD" ? shell.values.adBDD : expected);
        QCOMPARE(db.userName(), user);
        QCOMPARE(db.passWord(), password);
        // The backup name defaults to BRISANE.FBK, the library is the platform's default from
        // resolveClientLibrary with an empty name, and building the module does not connect.
        QCOMPARE(shell.module->fAdSavebackUp, QString("BRISANE.FBK"));
        QCOMPARE(db.libraryName(), fb::resolveClientLibrary(QString()));
        QVERIFY(!db.connected());
    }

    void emptyPreferenceFileActsAsMissing()
    {
        // A preference file saved from an empty set has no records; ParamDatabase then takes adBDD
        // and a backup in adUserPath, the same result as with no file at all.
        ShellFixture shell(TestDatabase::Empty, {{"x", "y"}});
        auto prefs = NewPreferenceSet();
        SavePreferences(*prefs, shell.values.UserPrefs); // a file without records
        shell.module->ParamDatabase();
        QCOMPARE(shell.module->UIBdbBrisane->databaseName(), shell.values.adBDD);
        QCOMPARE(shell.values.aSave, shell.values.adUserPath + "BRISANE.FBK");
        QFile::remove(shell.values.UserPrefs);
        shell.module->ParamDatabase();
        QCOMPARE(shell.module->UIBdbBrisane->databaseName(), shell.values.adBDD);
    }

    // Each record is taken as stored: vFBBackUp sets aSave, adBackUp sets fAdSavebackUp and
    // vProtocol is kept in the module.
    void userSettingsAreTaken()
    {
        ShellFixture shell(TestDatabase::Empty, {{"vFBPath", "/b.fdb"},
                                                 {"vFBUser", "DEPOT"},
                                                 {"vFBPassword", "secret"},
                                                 {"vLibrairie", "/opt/fb/libfbclient.so"},
                                                 {"vFBBackUp", "/sauve/b.fbk"},
                                                 {"vProtocol", "proTCPIP"},
                                                 {"adBackUp", "X.FBK"}});
        fb::Database &db = *shell.module->UIBdbBrisane;
        QCOMPARE(db.userName(), QString("DEPOT"));
        QCOMPARE(db.passWord(), QString("secret"));
        QCOMPARE(db.libraryName(), QString("/opt/fb/libfbclient.so"));
        QCOMPARE(shell.values.aSave, QString("/sauve/b.fbk"));
        QCOMPARE(shell.module->vProtocol, QString("proTCPIP"));
        QCOMPARE(shell.module->fAdSavebackUp, QString("X.FBK"));
    }

    void unreadablePreferenceFileKeepsTheProgramRunning()
    {
        TempUserFolder home;
        AppValues values;
        // initAppPaths fills the paths in values, including UserPrefs, which then receives
        // unterminated markup.
        initAppPaths(values);
        writeFile(values.UserPrefs, "<DATAPACKET><not closed");
        // Building the module must not throw: the database falls back to adBDD and the error is
        // logged under "TdmBrisane.ParamDatabase erreur: "; a thrown exception is turned into a
        // failure that quotes its text.
        try {
            TdmBrisane module(values);
            QCOMPARE(module.UIBdbBrisane->databaseName(), values.adBDD);
            QVERIFY(fileText(Config()->FFileLog).contains("TdmBrisane.ParamDatabase erreur: "));
        } catch (const std::exception &e) {
            QFAIL(qPrintable("the module must start: " + QString::fromUtf8(e.what())));
        }
    }
};
CADRELLE_TEST(TestDatabaseModule)

class TestPreferencesWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Saving with b3 writes eight records in a fixed order, applies the path to the module's
    // database at once and leaves the file unreadable by group and others.
    void saveWritesTheEightSettingsInOrder()
    {
        ShellFixture shell;
        // The file is removed first so that every record read back was written by this save.
        QFile::remove(shell.values.UserPrefs);
        TfPreferencesReseaux window(shell.context());
        window.findChild<QLineEdit *>("eServeur")->clear();
        window.findChild<QLineEdit *>("ePath")->setText(shell.database.path());
        window.findChild<QLineEdit *>("ePassword")->setText("plumbrook");
        QTest::mouseClick(window.findChild<QPushButton *>("b3"), Qt::LeftButton);
        const auto saved = shell.readPreferences();
        QStringList names;
        for (const auto &[name, value] : saved)
            names << name;
        QCOMPARE(names, (QStringList{"vWeb", "vLibrairie", "vFBServeur", "vFBPath", "vProtocol", "vFBUser",
                                     "vFBPassword", "vFBBackUp"}));
        // Index 3 is vFBPath in the order checked above.
        QCOMPARE(saved.at(3).second, shell.database.path());
        QCOMPARE(shell.module->UIBdbBrisane->databaseName(), shell.database.path());
        // The masked permissions must come out empty: neither group nor others may read the file.
        QCOMPARE(QFile::permissions(shell.values.UserPrefs) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void opensWithTheSavedSettings()
    {
        ShellFixture shell(TestDatabase::Empty, {{"vFBServeur", "depot"}, {"vFBPath", "/d/b.fdb"}, {"vProtocol", "proTCPIP"}});
        TfPreferencesReseaux window(shell.context());
        QCOMPARE(window.findChild<QLineEdit *>("eServeur")->text(), QString("depot"));
        QCOMPARE(window.findChild<QLineEdit *>("ePath")->text(), QString("/d/b.fdb"));
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentData().toString(), QString("proTCPIP"));
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentText(), QString("Réseau TCP/IP (proTCPIP)"));
        QCOMPARE(window.findChild<QLineEdit *>("eUser")->text(), QString("SYSDBA")); // no record: the preset stays
        QCOMPARE(window.findChild<QLineEdit *>("eLibrary")->text(), fb::resolveClientLibrary(QString())); // no record: this platform's library
        // b1 is disabled when the window opens.
        QVERIFY(!window.findChild<QPushButton *>("b1")->isEnabled());
        DesktopRecorder desktop;
        desktop.chosen = "/chosen/base.fdb";
        // b4 asks the desktop for a file, and the DesktopRecorder's chosen path fills ePath.
        QTest::mouseClick(window.findChild<QPushButton *>("b4"), Qt::LeftButton);
        QCOMPARE(window.findChild<QLineEdit *>("ePath")->text(), QString("/chosen/base.fdb"));
    }

    // A new workstation: what the window shows at first is what the program itself connects with, so "Test"
    // passes, and saving it changes nothing to the connection.
    void shippedDefaultsPassTheTest()
    {
        ShellFixture shell;
        QFile::remove(shell.values.UserPrefs);
        shell.values.adBDD = shell.database.path(); // the database the program uses without settings
        // With the file gone and adBDD set, ParamDatabase gives the name and library the program
        // uses without settings; the window must show exactly those.
        shell.module->ParamDatabase();
        const QString name = shell.module->UIBdbBrisane->databaseName();
        const QString library = shell.module->UIBdbBrisane->libraryName();
        TfPreferencesReseaux window(shell.context());
        QCOMPARE(window.findChild<QLineEdit *>("eServeur")->text(), QString());
        QCOMPARE(window.findChild<QLineEdit *>("ePath")->text(), shell.database.path());
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentData().toString(), QString("proLocalHost"));
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentText(), QString("Poste local (proLocalHost)"));
        // startsWith also accepts a versioned library file name.
        QVERIFY(QFileInfo(window.findChild<QLineEdit *>("eLibrary")->text()).fileName().startsWith("libfbclient.so"));
        QCOMPARE(window.findChild<QLineEdit *>("ePassword")->text(), QString()); // no password is built in
        MessageRecorder messages;
        // b2 tests the connection shown, and b3 saving it must change neither the database name
        // nor the library.
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Connection réussie"});
        QTest::mouseClick(window.findChild<QPushButton *>("b3"), Qt::LeftButton);
        QCOMPARE(shell.module->UIBdbBrisane->databaseName(), name);
        QCOMPARE(shell.module->UIBdbBrisane->libraryName(), library);
        shot(&window, "preferences");
    }

    // "Test" tries what "Enregistre" saves: a setting that the program reads in its own way (an empty path is
    // the local database, which needs no password) is tested that way too.
    void testTriesWhatSavingWouldGive()
    {
        ShellFixture shell;
        shell.values.adBDD = shell.database.path();
        TfPreferencesReseaux window(shell.context());
        window.findChild<QLineEdit *>("eServeur")->setText("depot-absent");
        window.findChild<QLineEdit *>("ePath")->clear(); // no path: the server is dropped, the local database is used
        window.findChild<QLineEdit *>("ePassword")->clear();
        MessageRecorder messages;
        // An absent server with an empty path still succeeds, because the test follows the saving
        // rule: no path means the local adBDD.
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QCOMPARE(messages.last(), QString("Connection réussie"));
        // Saving gives the same database name, and the program really connects with it.
        QTest::mouseClick(window.findChild<QPushButton *>("b3"), Qt::LeftButton);
        QCOMPARE(shell.module->UIBdbBrisane->databaseName(), shell.database.path());
        shell.module->UIBdbBrisane->connect();
        QVERIFY(shell.module->UIBdbBrisane->connected());
        shell.module->UIBdbBrisane->disconnect();
    }

    void netBeuiIsNotOfferedButAStoredOneStays()
    {
        // A stored protocol that is not offered is appended to the two offered ones and selected,
        // and saving keeps it unchanged.
        ShellFixture shell(TestDatabase::Empty, {{"vFBPath", "/d/b.fdb"}, {"vProtocol", "proNetBEUI"}});
        TfPreferencesReseaux window(shell.context());
        QStringList offered;
        for (int i = 0; i < window.findChild<QComboBox *>("cbProtocol")->count(); ++i)
            offered << window.findChild<QComboBox *>("cbProtocol")->itemData(i).toString();
        // the two offered, then the stored one, shown only because the file holds it
        QCOMPARE(offered, (QStringList{"proLocalHost", "proTCPIP", "proNetBEUI"}));
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentData().toString(), QString("proNetBEUI"));
        QCOMPARE(window.findChild<QComboBox *>("cbProtocol")->currentText(), QString("Réseau NetBEUI (proNetBEUI)"));
        QTest::mouseClick(window.findChild<QPushButton *>("b3"), Qt::LeftButton);
        QVERIFY(shell.readPreferences().contains(std::pair<QString, QString>{"vProtocol", "proNetBEUI"}));
    }

    void testConnectsEmbeddedAndReportsFailures()
    {
        ShellFixture shell;
        TfPreferencesReseaux window(shell.context());
        // An empty library and server make the test use the embedded engine on the given path.
        window.findChild<QLineEdit *>("eLibrary")->clear();
        window.findChild<QLineEdit *>("eServeur")->clear();
        window.findChild<QLineEdit *>("ePath")->setText(shell.database.path());
        window.findChild<QLineEdit *>("eUser")->setText("SYSDBA");
        window.findChild<QLineEdit *>("ePassword")->setText("plumbrook");
        MessageRecorder messages;
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QCOMPARE(messages.last(), QString("Connection réussie"));
        // A path that does not exist gives a message starting "Connection échouée : ", and testing
        // leaves no temporary preference file next to UserPrefs.
        window.findChild<QLineEdit *>("ePath")->setText("/nonexistent/base.fdb");
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QVERIFY2(messages.last().startsWith("Connection échouée : "), qPrintable(messages.last()));
        QVERIFY(!QFile::exists(shell.values.UserPrefs + ".tmp"));
    }

    void testConnectsThroughTheServer()
    {
        if (!serverAnswers())
            QSKIP("No Firebird server on 127.0.0.1:3050: start it with scripts/start-firebird-server.sh");
        ShellFixture shell(TestDatabase::Empty);
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const QString path = dir.path() + "/serveur.fdb";
        // A database is created through the server for this test and dropped at the end; a wrong
        // password must then fail.
        fb::Database::createDatabase("localhost:" + path, "SYSDBA", "plumbrook");
        TfPreferencesReseaux window(shell.context());
        window.findChild<QLineEdit *>("eServeur")->setText("localhost");
        window.findChild<QLineEdit *>("ePath")->setText(path);
        window.findChild<QLineEdit *>("ePassword")->setText("plumbrook");
        MessageRecorder messages;
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QCOMPARE(messages.last(), QString("Connection réussie"));
        window.findChild<QLineEdit *>("ePassword")->setText("mauvais");
        QTest::mouseClick(window.findChild<QPushButton *>("b2"), Qt::LeftButton);
        QVERIFY(messages.last().startsWith("Connection échouée : "));
        fb::Database::dropDatabase("localhost:" + path, "SYSDBA", "plumbrook");
    }

    // The program opens a server database with the account saved in the preferences, and with no other: saved
    // without a password, it says so in French (nothing is built in).
    void theProgramOpensAServerWithTheSavedAccountOnly()
    {
        if (!serverAnswers())
            QSKIP("No Firebird server on 127.0.0.1:3050: start it with scripts/start-firebird-server.sh");
        // An ISC_PASSWORD in the environment could supply a password to the empty case, so the
        // test skips.
        if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD"))
            QSKIP("ISC_PASSWORD is set in this environment");
        ShellFixture shell(TestDatabase::Empty);
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const QString path = dir.path() + "/serveur.fdb";
        fb::Database::createDatabase("localhost:" + path, TestServerAccount.user, TestServerAccount.password);
        TfPreferencesReseaux window(shell.context());
        window.findChild<QLineEdit *>("eServeur")->setText("localhost");
        window.findChild<QLineEdit *>("ePath")->setText(path);
        window.findChild<QLineEdit *>("eUser")->setText(TestServerAccount.user);
        auto *password = window.findChild<QLineEdit *>("ePassword");
        fb::Database &program = *shell.module->UIBdbBrisane;
        // The first pass saves no password and the connection must be refused with a message
        // asking for a user and password; the second saves the account's password and must
        // connect.
        for (const QString &typed : {QString(), TestServerAccount.password}) {
            password->setText(typed);
            QTest::mouseClick(window.findChild<QPushButton *>("b3"), Qt::LeftButton);
            QCOMPARE(program.databaseName(), "localhost:" + path);
            QString refusal;
            // A refusal is caught and turned into its user-facing text with platform::errorText,
            // so that it can be checked or shown when connecting fails.
            try {
                program.connect();
            } catch (const std::exception &e) {
                refusal = platform::errorText(e);
            }
            if (typed.isEmpty()) {
                QVERIFY2(refusal.contains("demande un utilisateur et un mot de passe"), qPrintable(refusal));
            } else {
                QVERIFY2(program.connected(), qPrintable(refusal));
                program.disconnect();
            }
        }
        fb::Database::dropDatabase("localhost:" + path, TestServerAccount.user, TestServerAccount.password);
    }
};
CADRELLE_TEST(TestPreferencesWindow)

class TestInformationWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The report gathers engine and database versions, the count of connected users and the
    // database size, and must leave the module's database disconnected afterwards.
    void systemInformationWithADatabase()
    {
        ShellFixture shell;
        TfInfosSystem window(shell.context());
        const QString text = window.findChild<QPlainTextEdit *>("mInfos")->toPlainText();
        QVERIFY2(text.contains("Version du moteur de base de données Firebird : 3."), qPrintable(text));
        QVERIFY(text.contains("Version de la base de données : 1\n"));
        // The count after a newline must be positive, since the report's own connection is open
        // while it counts.
        QVERIFY(QRegularExpression("\\n[1-9]\\d* utilisateurs connectés\\.").match(text).hasMatch());
        QVERIFY(QRegularExpression("Taille de la base de donnée\\.\\d+,\\d+ Mo").match(text).hasMatch());
        QVERIFY(text.startsWith("Version de Windows : "));
        QVERIFY(!shell.module->UIBdbBrisane->connected());
        shot(&window, "infos-system");
    }

    // With no reachable database every line still appears, showing "inaccessible", "version
    // inconnue", 0 users and "0 Mo".
    void systemInformationWithoutDatabase()
    {
        ShellFixture shell(TestDatabase::Empty, {{"vFBPath", "/nonexistent/base.fdb"}});
        TfInfosSystem window(shell.context());
        const QString text = window.findChild<QPlainTextEdit *>("mInfos")->toPlainText();
        QVERIFY(text.contains("Version du moteur de base de données Firebird : inaccessible"));
        QVERIFY(text.contains("Version de la base de données : version inconnue"));
        QVERIFY(text.contains("\n0 utilisateurs connectés."));
        QVERIFY(text.contains("Taille de la base de donnée.0 Mo"));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // The rows give the size in millions of bytes with a comma decimal mark, cut at three
        // decimals rather than rounded (12 345 678 gives 12,345, not 12,346), with no decimals
        // when whole and no thousands separator (2 000 000 000 gives 2000).
        QTest::newRow("12 345 678") << qint64(12345678) << "12,345";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("2 000 000 000") << qint64(2000000000) << "2000";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DatabaseSizeText(bytes, QLocale(QLocale::French, QLocale::France)), text);
    }

    // A link that cannot open tells the user where to go instead of doing nothing.
    void linksThatCannotOpenGiveTheAddress()
    {
        ShellFixture shell;
        TfMain main(shell.values);
        main.context() = shell.context();
        DesktopRecorder desktop;
        desktop.opens = false; // a desktop without a browser
        // The help file points into a temporary folder that does not exist.
        main.HelpFile = QDir::temp().filePath("cadrelle-sans-aide/index.html");
        MessageRecorder messages;
        main.findItem(main.workingMenu(), "Aide", "Aide")->trigger();
        QCOMPARE(messages.texts.size(), 1);
        // The message names the missing file in native separators and says it is missing.
        QVERIFY2(messages.last().contains(QDir::toNativeSeparators(main.HelpFile)), qPrintable(messages.last()));
        QVERIFY2(messages.last().contains("introuvable"), qPrintable(messages.last()));
        QVERIFY(desktop.opened.isEmpty()); // a missing file is not handed to the desktop
        messages.clear();
        // Each bar has its own bug-report item, and each one tells the contact address when the
        // desktop fails to open it.
        for (MenuBarDef *bar : {main.startMenu(), main.workingMenu()}) {
            main.findItem(bar, "Aide", "Rapport de Bug")->trigger();
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.last().contains("https://cadrelle-soft.example/contact"), qPrintable(messages.last()));
            messages.clear();
        }
        // Both bug-report links were still handed to the desktop, unlike the missing help file.
        QCOMPARE(desktop.opened.size(), 2);
        desktop.opens = true; // a desktop that opens it: nothing to say
        main.findItem(main.startMenu(), "Aide", "Rapport de Bug")->trigger();
        QVERIFY(messages.texts.isEmpty());
    }

    void historyWrapsItsLines()
    {
        ShellFixture shell;
        TfHistoriqueTransport history;
        history.resize(420, 400);
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        // A horizontal scroll range of 0 means no line runs past the right edge; the width check
        // allows one pixel.
        QCOMPARE(history.findChild<QTextEdit *>("RichEdit1")->horizontalScrollBar()->maximum(), 0); // nothing cut on the right
        QVERIFY(history.findChild<QTextEdit *>("RichEdit1")->document()->size().width() <= history.findChild<QTextEdit *>("RichEdit1")->viewport()->width() + 1);
    }

    void aboutHistorySponsorScreenshots()
    {
        ShellFixture shell;
        TfApropos about(shell.context());
        about.show();
        shot(&about, "about");
        TfMain main(shell.values);
        // Both items open as sub-windows of the main window; the About window was built apart from
        // it, so the work area holds exactly two.
        for (const QString &item : QStringList{"Historique", "Sponsor"})
            main.findItem(main.workingMenu(), "Aide", item)->trigger();
        main.resize(1100, 720);
        main.show();
        // Settle is called before the screenshots, and each shot is named after the widget's
        // objectName.
        Settle(main);
        for (QMdiSubWindow *sub : main.workArea()->subWindowList())
            shot(sub, sub->widget()->objectName());
        QCOMPARE(main.workArea()->subWindowList().size(), 2);
    }
};
CADRELLE_TEST(TestInformationWindows)
#include "tst_shell.moc"
