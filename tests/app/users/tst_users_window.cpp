/*
 * GUI tests of the TfUsers window, driven by QTest clicks and key presses on a TestDatabase seeded
 * with two sites and one client. Controls are found by object name through child(). Grid cells are
 * edited through typeInCell, which mimics F2, typing and Return. The tests follow the window's
 * flow: inserting or editing a user shows the fwSites floating window to pick a depot, Post writes
 * the row, and a MessageRecorder captures shown messages, which must stay empty on success.
 * Screenshots are saved along the way.
 */
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "session/AppValues.h"
#include "app/TcdsUsers.h"
#include "app/TfUsers.h"
#include "reference/TSitesQuery.h"
#include "platform/widgets/TFloatingWindow.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QTest>

using platform::DataGrid;
using platform::DataNavigator;

namespace {
// Two site companies with one address each, and a client whose address is no site.
void addSites(TestDatabase &tdb)
{
    // Each row holds company ID, company name, ID_COURANT, category, address ID and address name.
    // It is split on comma-space and inserted into three tables, so no value may contain a
    // comma-space. Only the first two rows have the Sites category, which is why the sites grid is
    // expected to show two addresses.
    const QStringList rows{"1, 'Cadrelle Lyon', 'Sit0000000001', 'Sites', 11, 'Dépôt Lyon'",
                           "2, 'Cadrelle Grenoble', 'Sit0000000002', 'Sites', 12, 'Dépôt Grenoble'",
                           "3, 'Client', 'Cli0000000001', 'Clients', 13, 'Quai client'"};
    for (const QString &row : rows) {
        const QStringList v = row.split(", ");
        tdb.exec(QString("insert into ENTREPRISES (ID, NOM) values (%1, %2)").arg(v[0], v[1]));
        tdb.exec(QString("insert into ENTREPRISES_CATEGORIES (ID_ENTREPRISES, ID_COURANT, CATEGORIES) values "
                         "(%1, %2, %3)")
                     .arg(v[0], v[2], v[3]));
        tdb.exec(QString("insert into ENTREPRISES_ADRESSES (ID, ID_ENTREPRISES, NOM) values (%1, %2, %3)")
                     .arg(v[4], v[0], v[5]));
    }
}

// qFatal stops the whole test run, not just one slot, and names the missing control.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void clickRow(DataGrid *grid, int row, int column)
{
    const QModelIndex index = grid->model()->index(row, column);
    // Clicks the centre of the cell as the view draws it. The tests rely on this click to select
    // that row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Types into a grid cell as a user does: F2, the text, Enter.
void typeInCell(DataGrid *grid, int row, int column, const QString &text)
{
    clickRow(grid, row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    // The delegate's editor is a QLineEdit inside the viewport, and only a visible one counts as
    // the open editor.
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    // QVERIFY returns only from this helper, so after a failure here the calling test carries on.
    QVERIFY(editor);
    // Selecting everything first makes the typed text replace any existing value.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Deletes the closed editor now, so the next search does not find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the editor goes
}

// A failed save returns only from this helper, as with typeInCell.
void saveScreenshot(QWidget &w, const QString &name) { QVERIFY(SaveScreenshot(w, name)); }
} // namespace

class TestUsersWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A full insert. The sites window and button stay hidden until Insert. The window then offers
    // only the two Sites addresses, sorted by name, so Grenoble comes first. Picking row 0 sets
    // ID_SITE to 12. The password edit is masked and limited in length, and Post writes the hashed
    // password.
    void insertAUserWithSiteAndPassword()
    {
        TestDatabase tdb;
        addSites(tdb);
        tdb.exec("insert into USERS (UTILISATEUR, ROLE, ID_SITE) values ('admin', 'admin', 11)");
        MessageRecorder messages;
        TfUsers window(WorkContext{.database = &tdb.db()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Utilisateurs"));
        auto *grid = child<DataGrid>(window, "DBGrid1");
        auto *navigator = child<DataNavigator>(window, "DBNavigator1");
        auto *sites = child<TFloatingWindow>(window, "fwSites");
        auto *sitesButton = child<QPushButton>(window, "bSites");
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(!sites->isVisible());
        QVERIFY(!sitesButton->isVisible());

        QTest::mouseClick(navigator->button(DataNavigator::Insert), Qt::LeftButton);
        QVERIFY(sites->isVisible());
        QVERIFY(sitesButton->isVisible());
        auto *depots = child<DataGrid>(window, "dbgdepot");
        QCOMPARE(depots->model()->rowCount(), 2); // the sites only, by name
        QCOMPARE(depots->model()->index(0, 0).data().toString(), QString("Dépôt Grenoble"));
        saveScreenshot(window, "users-window-sites.png");
        clickRow(depots, 0, 0);
        QTest::mouseClick(child<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
        QVERIFY(!sites->isVisible());
        // Row 0 is Dépôt Grenoble, whose address ID is 12 in addSites.
        QCOMPARE(window.cdsUsers->field("ID_SITE").asInteger(), 12);

        // Row 1 is the new record after admin. The database checks below show that column 1 holds
        // the user name and column 3 the name.
        typeInCell(grid, 1, 1, "martin");
        typeInCell(grid, 1, 3, "Martin");
        auto *password = child<platform::DBEdit>(window, "DBePassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QTest::mouseClick(password, Qt::LeftButton);
        // Eleven characters are typed and ten are kept, so the edit holds at most ten.
        QTest::keyClicks(password, "secret12345"); // one character too many
        QCOMPARE(password->text(), QString("secret1234"));
        QTest::mouseClick(navigator->button(DataNavigator::Post), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(tdb.scalar("select ID_SITE from USERS where UTILISATEUR = 'martin'").toInt(), 12);
        QCOMPARE(tdb.scalar("select NOM from USERS where UTILISATEUR = 'martin'").toString(), QString("Martin"));
        const QString expected = QString::fromLatin1(
            QMessageAuthenticationCode::hash("secret1234", "tovek", QCryptographicHash::Sha512).toHex().toUpper());
        QCOMPARE(tdb.scalar("select MOT_DE_PASSE from USERS where UTILISATEUR = 'martin'").toString(), expected);

        // After BitBtn3 the grid shows both users, and the password edit is empty because stored
        // hashes are not shown back.
        QTest::mouseClick(child<QPushButton>(window, "BitBtn3"), Qt::LeftButton);
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(window.cdsUsers->locate("UTILISATEUR", "martin"));
        QVERIFY(password->text().isEmpty());
        saveScreenshot(window, "users-window.png");
    }

    // Deleting the user logged in here, or the last user, would leave a table that lets anyone in.
    void loggedInAndLastUserCannotBeDeleted()
    {
        // Deleting the logged-in admin is refused with a message naming that user, and nothing
        // changes. Deleting martin then succeeds. A second window, logged in as a name not in the
        // table, must still refuse to delete admin because it is the last user.
        TestDatabase tdb;
        addSites(tdb);
        tdb.exec("insert into USERS (UTILISATEUR, ROLE, ID_SITE) values ('admin', 'admin', 11)");
        tdb.exec("insert into USERS (UTILISATEUR, ROLE, ID_SITE) values ('martin', 'manager', 12)");
        AppValues values;
        values.aLogin = "admin";
        MessageRecorder messages; // confirms the deletions
        TfUsers window(WorkContext{.database = &tdb.db(), .values = &values});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *grid = child<DataGrid>(window, "DBGrid1");
        auto *navigator = child<DataNavigator>(window, "DBNavigator1");
        auto deleteRow = [&](const QString &user) {
            QVERIFY(window.cdsUsers->locate("UTILISATEUR", user));
            // The grid row comes from the store's current row after locate, so the click lands on
            // the located user.
            clickRow(grid, window.cdsUsers->currentRow(), 1);
            QTest::mouseClick(navigator->button(DataNavigator::Delete), Qt::LeftButton);
        };
        auto users = [&] { return tdb.scalar("select list(UTILISATEUR) from USERS").toString(); };

        deleteRow("admin");
        QVERIFY2(messages.last().contains("« admin » est l'utilisateur connecté"), qPrintable(messages.last()));
        QCOMPARE(tdb.scalar("select count(*) from USERS").toInt(), 2);
        QCOMPARE(grid->model()->rowCount(), 2);

        deleteRow("martin"); // another user goes
        QCOMPARE(users(), QString("admin"));
        QCOMPARE(grid->model()->rowCount(), 1);

        values.aLogin = "personne"; // accepted while the table was empty
        TfUsers other(WorkContext{.database = &tdb.db(), .values = &values});
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        messages.clear();
        // No locate happens here: admin is the only record left, so it is the one the Delete
        // button targets.
        QTest::mouseClick(child<DataNavigator>(other, "DBNavigator1")->button(DataNavigator::Delete), Qt::LeftButton);
        QVERIFY2(messages.last().startsWith("Le dernier utilisateur ne peut pas être supprimé"),
                 qPrintable(messages.last()));
        QCOMPARE(users(), QString("admin"));
    }

    // Changing a user's password is no change of site: typing it, and Return, bring up no sites window, and
    // the new password is saved with the site the user had.
    void typingAPasswordOpensNoSitesWindow()
    {
        // After Post, ID_SITE must still be 11, the site the admin already had, and the hash must
        // match the new password.
        TestDatabase tdb;
        addSites(tdb);
        tdb.exec("insert into USERS (UTILISATEUR, ROLE, ID_SITE) values ('admin', 'admin', 11)");
        MessageRecorder messages;
        TfUsers window(WorkContext{.database = &tdb.db()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *password = child<platform::DBEdit>(window, "DBePassword");
        QTest::mouseClick(password, Qt::LeftButton);
        QTest::keyClicks(password, "nouveau");
        // This is checked both after typing and after Return, since either one could start the
        // edit that shows the sites window.
        QVERIFY(!window.control<TFloatingWindow>("fwSites")->isVisible());
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!window.control<TFloatingWindow>("fwSites")->isVisible());
        QTest::mouseClick(child<DataNavigator>(window, "DBNavigator1")->button(DataNavigator::Post), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(tdb.scalar("select ID_SITE from USERS where UTILISATEUR = 'admin'").toInt(), 11);
        const QString expected = QString::fromLatin1(
            QMessageAuthenticationCode::hash("nouveau", "tovek", QCryptographicHash::Sha512).toHex().toUpper());
        QCOMPARE(tdb.scalar("select MOT_DE_PASSE from USERS where UTILISATEUR = 'admin'").toString(), expected);
        // editing anything else still asks for the site
        QTest::mouseClick(child<DataNavigator>(window, "DBNavigator1")->button(DataNavigator::Edit), Qt::LeftButton);
        QVERIFY(window.control<TFloatingWindow>("fwSites")->isVisible());
    }

    // BitBtn2 closes the sites window without a choice and leaves the sites query inactive. bSites
    // reopens the window, and choosing row 0 then sets site 12. No password is typed, so
    // MOT_DE_PASSE stays null after Post.
    void sitesWindowIgnoreAndReopen()
    {
        TestDatabase tdb;
        addSites(tdb);
        tdb.exec("insert into USERS (UTILISATEUR, ID_SITE) values ('admin', 11)");
        TfUsers window(WorkContext{.database = &tdb.db()});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *navigator = child<DataNavigator>(window, "DBNavigator1");
        QTest::mouseClick(navigator->button(DataNavigator::Edit), Qt::LeftButton);
        QVERIFY(window.control<TFloatingWindow>("fwSites")->isVisible());
        QTest::mouseClick(child<QPushButton>(window, "BitBtn2"), Qt::LeftButton);
        QVERIFY(!window.control<TFloatingWindow>("fwSites")->isVisible());
        QVERIFY(!window.UIBdsSites->isActive());
        QTest::mouseClick(child<QPushButton>(window, "bSites"), Qt::LeftButton);
        QVERIFY(window.control<TFloatingWindow>("fwSites")->isVisible());
        clickRow(window.control<platform::DataGrid>("dbgdepot"), 0, 0);
        QTest::mouseClick(child<QPushButton>(window, "BitBtn1"), Qt::LeftButton);
        QTest::mouseClick(navigator->button(DataNavigator::Post), Qt::LeftButton);
        QCOMPARE(tdb.scalar("select ID_SITE from USERS").toInt(), 12);
        QVERIFY(tdb.scalar("select MOT_DE_PASSE from USERS").isNull());
    }
};
CADRELLE_TEST(TestUsersWindow)

#include "tst_users_window.moc"
