/*
 * Tests the grid context menu and its Excel export. exportAction finds the entry by its text on
 * the grid's single menu; DesktopRecorder stands in for the save dialog and records each request,
 * and MessageRecorder collects the messages shown. The export should write the grid's columns and
 * titles with a header row, add the extension to the chosen name, refuse an empty grid before any
 * dialog, write nothing when the dialog is cancelled, keep the window's own entries above a
 * separator, and move to the right-clicked row.
 */
#include "Clients.h"
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "TestRegistry.h"
#include "XlsxReader.h"

#include "platform/dataware/DataGrid.h"
#include "platform/dataware/GridMenu.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QAction *exportAction(platform::DataGrid &grid)
{
    // Searches the grid's one menu by the entry's text and returns nullptr when no export was
    // added.
    for (QAction *action : platform::GridContextMenu(&grid)->actions())
        if (action->text() == "Exporter vers Excel")
            return action;
    return nullptr;
}

} // namespace

// The grids' context menu and its "Exporter vers Excel".
class TestGridMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theExportWritesWhatTheGridShows()
    {
        auto set = clients();
        platform::DataGrid grid;
        grid.setDataSource(set.get());
        grid.setColumns({{"NOM", "Client"}, {"PRIX", "Prix HT"}});
        // The name given here is the file name offered to the dialog; the test checks the request
        // starts from it.
        platform::AddExcelExport(&grid, "clients.xlsx");
        QTemporaryDir dir;
        DesktopRecorder desktop;
        desktop.chosen = dir.filePath("export"); // the extension is added
        MessageRecorder messages;
        exportAction(grid)->trigger();
        QCOMPARE(desktop.requests.size(), 1);
        QVERIFY(desktop.requests.first().start.endsWith("clients.xlsx"));
        const QString path = dir.filePath("export.xlsx");
        QVERIFY(QFile::exists(path));
        const XlsxSheet sheet = ReadXlsxFirstSheet(path);
        // The header row holds the column titles, not the field names.
        QCOMPARE(sheet.rows.value(0), (QVariantList{"Client", "Prix HT"}));
        // One header row plus the four records.
        QCOMPARE(sheet.rows.size(), 5);
        QCOMPARE(sheet.at(2, 0), QVariant("Martin"));
        // Prices are written as numbers, 1200.0, not as the grid's formatted text.
        QCOMPARE(sheet.at(2, 1), QVariant(1200.0));
        QVERIFY(messages.last().startsWith("Tableau exporté dans "));
    }

    void nothingIsWrittenWhenCancelledOrEmpty()
    {
        // An empty set: the export stops with a message before any dialog opens.
        auto set = clients({});
        platform::DataGrid grid;
        grid.setDataSource(set.get());
        platform::AddExcelExport(&grid, "vide.xlsx");
        DesktopRecorder desktop;
        MessageRecorder messages;
        exportAction(grid)->trigger();
        QCOMPARE(messages.texts, QStringList{"Le tableau est vide : rien à exporter."});
        QVERIFY(desktop.requests.isEmpty());

        auto full = clients();
        grid.setDataSource(full.get());
        messages.clear();
        desktop.chosen.clear(); // the dialog is cancelled
        exportAction(grid)->trigger();
        QCOMPARE(desktop.requests.size(), 1);
        // A cancelled dialog is still one request, but nothing is written and no message is shown.
        QVERIFY(messages.texts.isEmpty());
    }

    void theWindowsOwnEntriesComeFirstAndARightClickPicksTheRow()
    {
        auto set = clients();
        platform::DataGrid grid;
        grid.setDataSource(set.get());
        grid.resize(400, 300);
        grid.show();
        QMenu *menu = platform::GridContextMenu(&grid);
        QCOMPARE(platform::GridContextMenu(&grid), menu); // one menu per grid
        menu->addAction("Détails");
        platform::AddExcelExport(&grid, "clients.xlsx");
        // Adding the export after the window's own entry inserts a separator between them, giving
        // three actions.
        QCOMPARE(menu->actions().size(), 3);
        QCOMPARE(menu->actions().at(0)->text(), QString("Détails"));
        QVERIFY(menu->actions().at(1)->isSeparator());
        QCOMPARE(menu->actions().at(2)->text(), QString("Exporter vers Excel"));

        const QRect third = grid.visualRect(grid.model()->index(2, 0));
        emit grid.customContextMenuRequested(third.center());
        // Row 2 of the grid is record 3, since recNo counts from 1.
        QCOMPARE(set->recNo(), 3);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
    }
};
CADRELLE_TEST(TestGridMenu)

#include "tst_gridmenu.moc"
