/*
 * Drives the data-aware grid and edit bar against the clients record set, checking that both stay
 * in step with it. GridFixture builds a shown grid over that set, with three columns and a title
 * click that sorts the set, and offers helpers to read cells, click titles and open editors.
 * TestDataGrid covers display formats, two-way sync of the current record, refresh after
 * filtering, editing, appending and removing, sorting, typed and refused edits, per-column
 * settings, column sizing, confirmed deletion and read-only mode. TestDataNavigator checks which
 * buttons each set state enables, what each button does, per-instance visible buttons and the
 * refresh callback.
 */
#include "Clients.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"
#include "db/DataFunctions.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "platform/dataware/RecordSetModel.h"
#include "platform/desktop/Desktop.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using platform::DataColumn;
using platform::DataGrid;
using platform::DataNavigator;
using platform::RecordSet;

namespace
{

// A grid on the clients with the columns "Nom", "Ville" and "Prix", its titles sorting the set.
struct GridFixture {
    // Declared before grid, so it is destroyed after it and the grid never outlives its data
    // source.
    std::unique_ptr<RecordSet> set = clients();
    DataGrid grid;

    GridFixture()
    {
        grid.setColumns({DataColumn("NOM", "Nom"), DataColumn("VILLE", "Ville"), DataColumn("PRIX", "Prix")});
        grid.setDataSource(set.get());
        // The grid only reports the click, and this handler sorts the set by the column's field;
        // titleClickSorts depends on it.
        grid.onTitleClick = [](DataGrid &g, const DataColumn &c) { SortByColumn(*g.dataSource(), c.fieldName); };
        grid.resize(400, 250);
        grid.show();
    }

    // Reads the display role, so it returns formatted text such as "12,50" rather than the stored
    // number.
    QString cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }
    QStringList columnTexts(int column) const
    {
        QStringList texts;
        // Walks the model's current rows, so a filter, sort or removal on the set shows up in the
        // list.
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            texts << cell(r, column);
        return texts;
    }
    void clickTitle(int section)
    {
        QHeaderView *header = grid.horizontalHeader();
        // Aims at the middle of the section in viewport coordinates, which sectionViewportPosition
        // gives even when the header is scrolled.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    QLineEdit *editCell(int row, int column)
    {
        const QModelIndex index = grid.model()->index(row, column);
        // Making the cell current first also moves the set to that row, so the edit lands on the
        // intended record.
        grid.setCurrentIndex(index);
        grid.edit(index);
        // nullptr when the cell opened no QLineEdit, for example a pick-list column.
        return grid.viewport()->findChild<QLineEdit *>();
    }
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every expected text below assumes this locale: a decimal comma and the French messages.
    void initTestCase() { QLocale::setDefault(platform::frenchLocale()); }

    void showsColumnsWithDisplayFormats()
    {
        GridFixture f;
        QCOMPARE(f.grid.model()->columnCount(), 3);
        QCOMPARE(f.grid.model()->headerData(0, Qt::Horizontal).toString(), QString("Nom"));
        // The price column shows two decimals with a comma and drops the leading zero, as in
        // ",75".
        QCOMPARE(f.columnTexts(2), (QStringList{"12,50", "1200,00", ",75", "310,00"}));
        const auto align = f.grid.model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        QVERIFY(align & Qt::AlignRight);
    }

    void gridFollowsRecordSet()
    {
        GridFixture f;
        QCOMPARE(f.grid.currentIndex().row(), 0);
        f.set->next();
        f.set->next();
        // Two next() calls from the first record move the current row from 0 to 2.
        QCOMPARE(f.grid.currentIndex().row(), 2);
        f.set->last();
        QCOMPARE(f.grid.currentIndex().row(), 3);
        f.set->first();
        QCOMPARE(f.grid.currentIndex().row(), 0);
    }

    void recordSetFollowsGrid()
    {
        GridFixture f;
        // Column 1 of row 1 is the second record, Martin; the click moves the set there.
        const QRect second = f.grid.visualRect(f.grid.model()->index(1, 1));
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(f.set->field("NOM").asString(), QString("Martin"));
        QTest::keyClick(&f.grid, Qt::Key_Down);
        QCOMPARE(f.set->field("NOM").asString(), QString("Bernard"));
        // Ctrl+End jumps to the last row, Petit, and the set follows.
        QTest::keyClick(&f.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(f.set->field("NOM").asString(), QString("Petit"));
    }

    void refreshesWithTheRecordSet()
    {
        GridFixture f;
        // The filter takes effect only after setFiltered(true); Martin and Petit are the two
        // records above 100.
        f.set->setFilter("PRIX>100");
        f.set->setFiltered(true);
        QCOMPARE(f.columnTexts(0), (QStringList{"Martin", "Petit"}));
        f.set->setFiltered(false);
        QCOMPARE(f.grid.model()->rowCount(), 4);

        // recNo counts from 1, so record 3 is grid row 2.
        f.set->setRecNo(3);
        f.set->edit();
        f.set->field("VILLE").setAsString("Albi");
        // The cell shows the new value while the record is still in Edit, before post.
        QCOMPARE(f.cell(2, 1), QString("Albi"));
        f.set->post();

        f.set->append();
        f.set->field("NOM").setAsString("Robert");
        f.set->post();
        QCOMPARE(f.grid.model()->rowCount(), 5);
        // The appended record becomes current at the last row, 4 of 5.
        QCOMPARE(f.grid.currentIndex().row(), 4);

        f.set->first();
        f.set->remove();
        QCOMPARE(f.columnTexts(0), (QStringList{"Martin", "Bernard", "Petit", "Robert"}));
        // After Durand is removed, Martin moves up to row 0 and stays current.
        QCOMPARE(f.grid.currentIndex().row(), 0);

        f.set->emptyDataSet();
        // An emptied set and a closed set both leave the model with zero rows.
        QCOMPARE(f.grid.model()->rowCount(), 0);
        f.set->close();
        QCOMPARE(f.grid.model()->rowCount(), 0);
    }

    void titleClickSorts()
    {
        GridFixture f;
        f.clickTitle(0);
        // The first click sorts ascending, selects the index NOM__IdxA and puts the indicator on
        // section 0.
        QCOMPARE(f.columnTexts(0), (QStringList{"Bernard", "Durand", "Martin", "Petit"}));
        QCOMPARE(f.set->indexName(), QString("NOM__IdxA"));
        QCOMPARE(f.grid.horizontalHeader()->sortIndicatorSection(), 0);
        // A second click on the same title reverses the order.
        f.clickTitle(0);
        QCOMPARE(f.columnTexts(0), (QStringList{"Petit", "Martin", "Durand", "Bernard"}));
        QCOMPARE(f.grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        f.clickTitle(2);
        // Prices sort by value, not text, so ",75" comes before "12,50"; a new column starts again
        // in ascending order.
        QCOMPARE(f.columnTexts(2), (QStringList{",75", "12,50", "310,00", "1200,00"}));
        QCOMPARE(f.grid.horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(f.grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        // The current record stays the same record after sorting.
        QCOMPARE(f.cell(f.grid.currentIndex().row(), 0), f.set->field("NOM").asString());
    }

    void typedCellIsWrittenToTheRecord()
    {
        GridFixture f;
        QLineEdit *editor = f.editCell(1, 1);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "Quimper");
        QTest::keyClick(editor, Qt::Key_Return); // the grid commits the cell from its event loop
        // QTRY because the commit arrives from the event loop; the record is in Edit but not yet
        // posted.
        QTRY_COMPARE(f.set->state(), RecordSet::State::Edit);
        QCOMPARE(f.set->field("VILLE").asString(), QString("Quimper"));
        QTest::keyClick(&f.grid, Qt::Key_Down); // leaving the row posts it
        // Moving to another row posts the pending edit, and the set returns to Browse.
        QCOMPARE(f.set->state(), RecordSet::State::Browse);
        f.set->setRecNo(2);
        QCOMPARE(f.set->field("VILLE").asString(), QString("Quimper"));
    }

    void wrongValueIsRefusedWithAMessage()
    {
        MessageRecorder messages;
        GridFixture f;
        QLineEdit *editor = f.editCell(0, 2);
        // "douze" is not a number: one message is shown and the field keeps 12.5.
        editor->setText("douze");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(messages.texts.size(), 1);
        QCOMPARE(f.set->field("PRIX").asFloat(), 12.5);
    }

    void columnSettings()
    {
        GridFixture f;
        DataColumn role("ROLE", QString::fromUtf8("Rôle"), 90);
        role.pickList = QStringList{"admin", "manager", "SuperUser"};
        DataColumn id("ID", "Id");
        id.readOnly = true;
        id.color = QColor("#fff3c4");
        DataColumn ville("VILLE", "Ville");
        ville.visible = false;
        // Replaces the fixture's three columns: column 0 is read-only and coloured, column 1 has a
        // fixed width and a pick list, column 2 is hidden.
        f.grid.setColumns({id, role, ville});
        QCOMPARE(f.grid.columnWidth(1), 90);
        QVERIFY(f.grid.isColumnHidden(2));
        // A read-only column drops Qt::ItemIsEditable from its cells.
        QVERIFY(!(f.grid.model()->flags(f.grid.model()->index(0, 0)) & Qt::ItemIsEditable));
        QCOMPARE(f.grid.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#fff3c4"));

        const QModelIndex cell = f.grid.model()->index(1, 1);
        f.grid.setCurrentIndex(cell);
        f.grid.edit(cell);
        // A column with a pick list edits through a QComboBox named "pickList" instead of a line
        // edit.
        auto *list = f.grid.viewport()->findChild<QComboBox *>("pickList");
        QVERIFY(list);
        QCOMPARE(list->count(), 3);
        list->setCurrentText("manager");
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(f.set->field("ROLE").asString(), QString("manager"));
    }

    // a title is never cut; where the grid has room a column grows to its content, never past twice its width
    void columnsFitTheirTitleAndContent()
    {
        auto set = clients({{1, "Établissements Durand-Lefèvre et fils", "Saint-Rémy-de-Provence", 12.5}});
        DataGrid grid;
        grid.setColumns({DataColumn("CREATION", QString::fromUtf8("Date Enlèvement"), 40), DataColumn("NOM", "Nom", 60),
                         DataColumn("VILLE", "Ville", 60)});
        grid.setDataSource(set.get());
        // A width fits when it is at least the pixel advance of the column's title in the header
        // font.
        const auto fits = [&grid](int column, int width) {
            const QFontMetrics metrics(grid.horizontalHeader()->font());
            return width >= metrics.horizontalAdvance(grid.model()->headerData(column, Qt::Horizontal).toString());
        };
        grid.resize(260, 150); // no room: each column at its width, its title whole
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY2(fits(0, grid.columnWidth(0)), qPrintable(QString::number(grid.columnWidth(0))));
        QCOMPARE(grid.columnWidth(1), 60);
        grid.resize(900, 150); // room: the long name and city grow, to twice their width at most
        QTRY_VERIFY(grid.columnWidth(1) > 60);
        // The extra room is shared out, but neither column passes twice its declared 60, so 120.
        QVERIFY(grid.columnWidth(1) <= 120 && grid.columnWidth(2) > 60 && grid.columnWidth(2) <= 120);
        grid.resize(260, 150); // and give the room back
        QTRY_COMPARE(grid.columnWidth(1), 60);
        // a column the user sized stays so
        grid.resize(900, 150);
        QTRY_VERIFY(grid.columnWidth(1) > 60);
        QHeaderView *header = grid.horizontalHeader();
        // The last pixel of section 1, where the header's resize handle is; dragging it 40 pixels
        // right sets a user width.
        const int border = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(border, header->height() / 2));
        QTest::mouseMove(header->viewport(), QPoint(border + 40, header->height() / 2));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(border + 40, header->height() / 2));
        const int chosen = grid.columnWidth(1);
        grid.resize(260, 150);
        QTest::qWait(20);
        // After the shrink and a short wait for relayout, the width the user chose is kept instead
        // of going back to 60.
        QCOMPARE(grid.columnWidth(1), chosen);
    }

    void deletionIsConfirmed_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("left");
        // answer is what the confirmation returns; left is the number of records remaining
        // afterwards.
        QTest::newRow("oui") << true << 3;
        QTest::newRow("non") << false << 4;
    }

    void deletionIsConfirmed()
    {
        QFETCH(bool, answer);
        QFETCH(int, left);
        MessageRecorder messages(answer);
        GridFixture f;
        f.set->setRecNo(2);
        // Ctrl+Delete asks for confirmation first and deletes record 2, Martin, only on yes.
        QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.texts, QStringList{"Supprimer l'enregistrement ?"});
        QCOMPARE(f.set->recordCount(), left);
        // locate tells whether Martin is still there, which holds only when the answer was no.
        QCOMPARE(f.set->locate("NOM", "Martin"), !answer);
    }

    void readOnlyGridDoesNotEdit()
    {
        MessageRecorder messages;
        GridFixture f;
        // In read-only mode no cell is editable, and Ctrl+Delete neither asks nor deletes.
        f.grid.setReadOnly(true);
        QVERIFY(!(f.grid.model()->flags(f.grid.model()->index(0, 0)) & Qt::ItemIsEditable));
        QTest::keyClick(&f.grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(f.set->recordCount(), 4);
    }
};
CADRELLE_TEST(TestDataGrid)

class TestDataNavigator : public QObject
{
    Q_OBJECT

    static QStringList enabled(const DataNavigator &nav)
    {
        QStringList names;
        // Lists the enabled buttons in allButtons order, by object name, which fixes the order of
        // the expected lists.
        for (DataNavigator::Button b : DataNavigator::allButtons())
            if (nav.button(b)->isEnabled())
                names << nav.button(b)->objectName();
        return names;
    }

private Q_SLOTS:
    void statesFollowTheRecordSet()
    {
        auto set = clients();
        DataNavigator nav;
        nav.setDataSource(set.get());
        // On the first record First and Prior are off; Post and Cancel are off while browsing.
        QCOMPARE(enabled(nav), (QStringList{"nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbRefresh"}));
        set->next();
        QCOMPARE(enabled(nav), (QStringList{"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit",
                                            "nbRefresh"}));
        set->last();
        QCOMPARE(enabled(nav), (QStringList{"nbFirst", "nbPrior", "nbInsert", "nbDelete", "nbEdit", "nbRefresh"}));
        set->edit();
        // In Edit, Insert and Edit turn off and Post and Cancel turn on, while the moves still
        // depend on position: the last record keeps Next and Last off.
        QCOMPARE(enabled(nav), (QStringList{"nbFirst", "nbPrior", "nbDelete", "nbPost", "nbCancel", "nbRefresh"}));
        set->cancel();
        set->first();
        set->insert();
        QCOMPARE(enabled(nav), (QStringList{"nbNext", "nbLast", "nbDelete", "nbPost", "nbCancel", "nbRefresh"}));
        set->cancel();
        set->emptyDataSet();
        // An empty set leaves only Insert, Edit and Refresh on.
        QCOMPARE(enabled(nav), (QStringList{"nbInsert", "nbEdit", "nbRefresh"}));
        set->close();
        // A closed set disables every button.
        QCOMPARE(enabled(nav), QStringList());
    }

    void buttonsAct()
    {
        // Every confirmation answers yes, so Delete goes through without a prompt being handled
        // here.
        MessageRecorder messages(true);
        auto set = clients();
        DataNavigator nav;
        nav.setDataSource(set.get());
        nav.show();
        QTest::mouseClick(nav.button(DataNavigator::Last), Qt::LeftButton);
        QCOMPARE(set->field("NOM").asString(), QString("Petit"));
        QTest::mouseClick(nav.button(DataNavigator::Prior), Qt::LeftButton);
        QCOMPARE(set->field("NOM").asString(), QString("Bernard"));
        QTest::mouseClick(nav.button(DataNavigator::Edit), Qt::LeftButton);
        QCOMPARE(set->state(), RecordSet::State::Edit);
        set->field("VILLE").setAsString("Gap");
        QTest::mouseClick(nav.button(DataNavigator::Post), Qt::LeftButton);
        QCOMPARE(set->state(), RecordSet::State::Browse);
        QCOMPARE(set->field("VILLE").asString(), QString("Gap"));
        QTest::mouseClick(nav.button(DataNavigator::Delete), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Supprimer l'enregistrement ?"});
        // Delete removed Bernard, the current record, leaving 3.
        QCOMPARE(set->recordCount(), 3);
        QVERIFY(!set->locate("NOM", "Bernard"));
        // With this set, Insert adds at the end: from the first of 3 records the new one is record
        // 4.
        nav.setInsertAppends(true);
        set->first();
        QTest::mouseClick(nav.button(DataNavigator::Insert), Qt::LeftButton);
        QCOMPARE(set->state(), RecordSet::State::Insert);
        QCOMPARE(set->recNo(), 4);
        QTest::mouseClick(nav.button(DataNavigator::Cancel), Qt::LeftButton);
        QCOMPARE(set->recordCount(), 3);
    }

    void buttonsChosenPerInstance()
    {
        DataNavigator nav;
        // Only these four buttons are shown for this instance; the others stay hidden.
        nav.setVisibleButtons({DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last});
        nav.show();
        QVERIFY(nav.button(DataNavigator::Next)->isVisible());
        QVERIFY(!nav.button(DataNavigator::Insert)->isVisible());
        QVERIFY(!nav.button(DataNavigator::Refresh)->isVisible());
    }

    void refreshCallsTheHost()
    {
        auto set = clients();
        DataNavigator nav;
        nav.setDataSource(set.get());
        int reloads = 0;
        nav.onRefresh = [&reloads] { ++reloads; };
        // Refresh calls the host's onRefresh exactly once.
        nav.click(DataNavigator::Refresh);
        QCOMPARE(reloads, 1);
    }
};
CADRELLE_TEST(TestDataNavigator)

#include "tst_datagrid.moc"
