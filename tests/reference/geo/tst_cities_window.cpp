/*
 * Drives the postal-code window through its widgets against a throwaway database. One helper seeds
 * four CODESPOSTAUX rows, one reads the grid's first column, and one types into a field and tabs
 * away. The tests type a code one key at a time and check the grid stays empty until the third
 * character. They also insert and post a row through the navigator and read it back by SQL, and
 * check the menu path registered for the window.
 */
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "app/ui/MenuLayout.h"
#include "platform/dataware/DBEdit.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "db/TCDSCodePostal0.h"
#include "reference/ui/TfGestionGeo.h"
#include "session/ui/WindowRegistry.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using platform::DataNavigator;

namespace {
void addPostalCodes(TestDatabase &tdb)
{
    // Each row is "code|town|region code|region". "07500" contains "750" in the middle, so a
    // contains-search on "750" finds it beside the Paris codes.
    const QStringList rows{"75001|Paris|11|Île-de-France", "75020|Paris|11|Île-de-France",
                           "07500|Guilherand-Granges|84|Auvergne-Rhône-Alpes", "69001|Lyon|84|Auvergne-Rhône-Alpes"};
    for (const QString &row : rows) {
        const QStringList v = row.split('|');
        // The values go into the SQL as they are, so seed rows must hold no quote; the country is
        // France for every row.
        tdb.exec(QString("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS, CODEREGION, REGION) values ('%1', '%2', "
                         "'France', '%3', '%4')")
                     .arg(v[0], v[1], v[2], v[3]));
    }
}

QStringList shownCodes(TfGestionGeo &w)
{
    QStringList codes;
    for (int row = 0; row < w.control<platform::DataGrid>("DBGrid1")->model()->rowCount(); ++row)
        codes << w.control<platform::DataGrid>("DBGrid1")->model()->index(row, 0).data().toString();
    return codes;
}

// Focus plus select-all makes the typed text replace the field's content; the Tab then moves focus
// out, as a user would before clicking Post.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}
} // namespace

// "Gestion des villes": search from the third character, and rows kept through the navigator.
class TestCitiesWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchStartsAtTheThirdCharacter()
    {
        TestDatabase tdb;
        addPostalCodes(tdb);
        MessageRecorder messages;
        TfGestionGeo w(WorkContext{.database = &tdb.db()});
        w.show();
        QVERIFY(shownCodes(w).isEmpty());
        QTest::keyClicks(w.control<QLineEdit>("eCodePostal"), "7");
        QVERIFY(shownCodes(w).isEmpty());
        QTest::keyClicks(w.control<QLineEdit>("eCodePostal"), "5");
        QVERIFY(shownCodes(w).isEmpty());
        // The third character starts the search: "750" matches codes containing it anywhere,
        // giving 07500, 75001 and 75020 in code order.
        QTest::keyClicks(w.control<QLineEdit>("eCodePostal"), "0");
        QCOMPARE(shownCodes(w), QStringList({"07500", "75001", "75020"}));
        // A quote in the search gives no rows and, as checked next, no message either.
        QTest::keyClicks(w.control<QLineEdit>("eCodePostal"), "'");
        QVERIFY(shownCodes(w).isEmpty());
        QVERIFY(messages.texts.isEmpty());
        // setText sets "750" without key events; the one key after it makes "7502", which leaves
        // only 75020.
        w.control<QLineEdit>("eCodePostal")->setText("750");
        QTest::keyClicks(w.control<QLineEdit>("eCodePostal"), "2");
        QCOMPARE(shownCodes(w), QStringList({"75020"}));
        SaveScreenshot(w, "gestion_villes");
    }

    void aRowAddedThroughTheNavigatorReachesTheDatabase()
    {
        TestDatabase tdb;
        addPostalCodes(tdb);
        MessageRecorder messages;
        TfGestionGeo w(WorkContext{.database = &tdb.db()});
        w.show();
        w.control<QLineEdit>("eCodePostal")->setText("380");
        w.control<platform::DataNavigator>("DBNavigator1")->button(DataNavigator::Insert)->click();
        typeInto(w.control<platform::DBEdit>("dbeCodePostal"), "38000");
        typeInto(w.control<platform::DBEdit>("dbeVille"), "Grenoble");
        typeInto(w.control<platform::DBEdit>("dbePays"), "France");
        typeInto(w.control<platform::DBEdit>("dbeCodeInsee"), "38185");
        w.control<platform::DataNavigator>("DBNavigator1")->button(DataNavigator::Post)->click();
        QCOMPARE(tdb.scalar("select VILLE || ' ' || CODEINSEE from CODESPOSTAUX where CODEPOSTAL = '38000'").toString(),
                 QString("Grenoble 38185"));
        // A positive ID shows the inserted row received its key without the test giving one.
        QVERIFY(tdb.scalar("select ID from CODESPOSTAUX where CODEPOSTAL = '38000'").toInt() > 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void theMenuOpensIt()
    {
        const session::WindowEntry *entry = session::WindowRegistry::instance().find("gestion-villes");
        QVERIFY(entry);
        QCOMPARE(MenuItemsOpening(entry->id).value(0).row.path, QString("Outils/Gestion des Villes"));
    }
};
CADRELLE_TEST(TestCitiesWindow)

#include "tst_cities_window.moc"
