#pragma once

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace platform
{

class DataGrid;

// The grid's context menu: made on the first call, opened by a right click on the rows, which first makes the
// row under the mouse the current one. Windows add their own entries to it.
QMenu *GridContextMenu(DataGrid *grid);

// Adds "Exporter vers Excel" to the grid's context menu: the user chooses a file (proposed: `fileName` in the
// documents folder), and what the grid shows is written there as an .xlsx workbook; the outcome is told. One
// line per grid gives it the export.
QAction *AddExcelExport(DataGrid *grid, const QString &fileName);

// The export itself, with the file dialog and the messages; false when cancelled or failed.
bool ExportGridAsked(DataGrid &grid, const QString &fileName);

// Runs `handler` each time the window becomes the active one again after it was left (another window took the
// focus): as a child of the main window's area or as a window of its own.
void WhenActivatedAgain(QWidget *window, std::function<void()> handler);

} // namespace platform
