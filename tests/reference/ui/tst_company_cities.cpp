/*
 * Drives the companies window, opened in category "Clients" over a test database holding two
 * postal codes of the Drôme, the way a user would, and checks what ends up in ENTREPRISES and
 * ENTREPRISES_ADRESSES. Each test builds its own database, adds the codes and creates a
 * MessageRecorder before opening the window, so every message the window shows is caught. Controls
 * are reached by object name through get, and grid cells are edited through typeInCell. One test
 * picks the company's own town from its combo. The other works on delivery addresses in the grid's
 * floating editor: the pick list must follow the typed postal code, a typed town must be saved,
 * and an address without a town must be refused while editing goes on.
 */
#include "../Fixtures.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/dataware/DBComboBox.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/widgets/TFloatingWindow.h"
#include "reference/ui/TfEntreprises1.h"
#include "session/Navigation.h"
#include "session/ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using platform::DataNavigator;

namespace {

// A wrong name, or a child of another type, gives null plus a warning naming the control; the
// callers use the pointer directly, so that warning is what tells which name was wrong.
template <typename T> T *get(const QObject &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// The towns of the Drôme codes as the program's own postal-code file has them.
void addDromeCodes(TestDatabase &tdb)
{
    // With only these two rows, each code has exactly one town, which is why the tests compare
    // against one-item lists.
    tdb.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('26000', 'Valence', 'France')");
    tdb.exec("insert into CODESPOSTAUX (CODEPOSTAL, VILLE, PAYS) values ('26500', 'Bourg-lès-Valence', 'France')");
}

// The "category" argument picks the Clients view. The test waits for the window to be active
// because key clicks go to whatever has focus. The unique_ptr owns the window, so it is destroyed
// when the test returns.
std::unique_ptr<TfEntreprises1> openClients(TestDatabase &tdb)
{
    WorkContext context{.database = &tdb.db()};
    const session::WindowEntry *entry = session::WindowRegistry::instance().find(session::windows::Entreprises);
    std::unique_ptr<TfEntreprises1> w(
        qobject_cast<TfEntreprises1 *>(entry->create(context, {{QStringLiteral("category"), "Clients"}})));
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("companies window not active");
    return w;
}

// The entries in display order; an empty combo gives an empty list.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Edits one cell of a grid as a user does: the cell's editor, the text typed, Return.
void typeInCell(platform::DataGrid *grid, int row, const QString &field, const QString &text)
{
    // The row is a model row, and the column is looked up from the field name.
    const QModelIndex cell = grid->model()->index(row, grid->columnOfField(field));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // edit() opens the cell's editor and gives it focus, which is why the editor is taken from the
    // focus widget.
    QWidget *editor = QApplication::focusWidget();
    QVERIFY2(editor, qPrintable(field));
    // Selecting first makes the typed text replace the cell's current value instead of being added
    // to it.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    QTest::keyClicks(editor, text);
    // Return commits the editor's text into the model.
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

// "Ville" of a company: the towns of its postal code, picked with the mouse or the keyboard.
class TestCompanyCity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "mouse" chooses how the town is picked: a click in the popup, or Down then Return.
    void pickedFromTheList_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("souris") << true;
        QTest::newRow("Bas puis Entrée") << false;
    }
    void pickedFromTheList()
    {
        QFETCH(bool, mouse);
        TestDatabase tdb;
        addDromeCodes(tdb);
        MessageRecorder messages;
        auto w = openClients(tdb);
        // Insert starts a new company record, so the typed fields belong to it.
        get<DataNavigator>(*w, "DBnEntreprises")->click(DataNavigator::Insert);
        QTest::keyClicks(get<QLineEdit>(*w, "dbeNom"), "Emballages Valentinois");
        QTest::keyClicks(get<QLineEdit>(*w, "dbeCodePostal"), "26000");
        auto *ville = get<platform::DBComboBox>(*w, "DBcbVille");
        ville->setFocus();
        // Polls until the combo holds the single town of 26000.
        QTRY_COMPARE(items(ville), QStringList{"Valence"});
        if (mouse) {
            ville->showPopup();
            QAbstractItemView *list = ville->view();
            QTRY_VERIFY(list->isVisible());
            // Clicks the centre of the first row in the popup; the popup closing shows the pick
            // was taken.
            const QRect item = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QTRY_VERIFY(!list->isVisible());
        } else {
            QTest::keyClick(ville, Qt::Key_Down);
            QTest::keyClick(ville, Qt::Key_Return);
        }
        QCOMPARE(ville->currentText(), QString("Valence"));
        // Post writes the record; one matching row proves the name, code and town were all stored
        // together.
        get<DataNavigator>(*w, "DBnEntreprises")->click(DataNavigator::Post);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES", "NOM = 'Emballages Valentinois' and CODE_POSTAL = '26000' and "
                                                "VILLE = 'Valence'"),
                 1);
        // No message box appeared; if one did, its texts are printed on failure.
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
    }
};
CADRELLE_TEST(TestCompanyCity)

// "Adresses livraisons" → "+": the town list follows the postal code as typed, a typed town is taken, and an
// address without a town is refused.
class TestDeliveryAddressCity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void townFollowsThePostalCode()
    {
        TestDatabase tdb;
        addDromeCodes(tdb);
        AddCompany(tdb, 5, "Drôme Emballages", "Cli0000000005");
        // The main address is in 26000, so a list showing Bourg-lès-Valence proves it follows the
        // typed 26500 and not the company's code.
        tdb.exec("update ENTREPRISES set CODE_POSTAL = '26000', VILLE = 'Valence' where ID = 5");
        MessageRecorder messages;
        auto w = openClients(tdb);
        get<QTabWidget>(*w, "pgEntreprises")->setCurrentWidget(get<QWidget>(*w, "tsAdresses"));
        auto *addresses = get<platform::RecordSet>(*w, "cdsEntreprisesAdresses1");
        QCOMPARE(addresses->recordCount(), 1); // the main address, in Valence
        auto *grid = get<platform::DataGrid>(*w, "dbgAdresses");

        get<DataNavigator>(*w, "DBnAdrssLivra")->click(DataNavigator::Insert);
        QVERIFY(get<TFloatingWindow>(*w, "fwEditAdresses")->isVisible());
        // The record set's current row is used as the grid row for the new address.
        const int row = addresses->currentRow();
        typeInCell(grid, row, "NOM", "Depot Bourg");
        typeInCell(grid, row, "CODE_POSTAL", "26500");
        const QModelIndex town = grid->model()->index(row, grid->columnOfField("VILLE"));
        grid->setCurrentIndex(town);
        grid->edit(town);
        // The VILLE editor is the grid's child combo named "pickList"; the keys below go to it.
        auto *list = grid->findChild<QComboBox *>("pickList");
        QVERIFY(list);
        QCOMPARE(items(list), QStringList{"Bourg-lès-Valence"}); // not Valence, the company's own code
        SaveScreenshot(*w, "entreprise-adresse-ville");
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::mouseClick(get<QPushButton>(*w, "bOk"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        // The typed postal code is looked up in DEPARTEMENT.
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "NOM = 'Depot Bourg' and DEPARTEMENT = '26500' and "
                                                         "VILLE = 'Bourg-lès-Valence'"),
                 1);

        // a town the table lacks is typed in
        get<DataNavigator>(*w, "DBnAdrssLivra")->click(DataNavigator::Insert);
        const int typedRow = addresses->currentRow();
        typeInCell(grid, typedRow, "NOM", "Quai des Chenes");
        typeInCell(grid, typedRow, "CODE_POSTAL", "26500");
        // A town that CODESPOSTAUX lacks, typed over the combo's text.
        typeInCell(grid, typedRow, "VILLE", "Les Chenes");
        QTest::mouseClick(get<QPushButton>(*w, "bOk"), Qt::LeftButton);
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "NOM = 'Quai des Chenes' and VILLE = 'Les Chenes'"), 1);

        // without a town: refused, said in French, the window stays for the user to give one
        get<DataNavigator>(*w, "DBnAdrssLivra")->click(DataNavigator::Insert);
        // Only a name is given: no postal code and no town.
        typeInCell(grid, addresses->currentRow(), "NOM", "Sans ville");
        QTest::mouseClick(get<QPushButton>(*w, "bOk"), Qt::LeftButton);
        // The recorder was never cleared, so this one-item list also proves that the two earlier
        // saves showed no message.
        QCOMPARE(messages.texts, QStringList{"L'adresse n'a pas de ville : choisissez-la dans la liste des villes du "
                                             "code postal ou tapez-la, puis validez."});
        QCOMPARE(CountWhere(tdb, "ENTREPRISES_ADRESSES", "NOM = 'Sans ville'"), 0);
        QVERIFY(get<TFloatingWindow>(*w, "fwEditAdresses")->isVisible());
        // The record is still being edited, so the user can add the town and validate again.
        QVERIFY(addresses->isEditing());
    }
};
CADRELLE_TEST(TestDeliveryAddressCity)

#include "tst_company_cities.moc"
