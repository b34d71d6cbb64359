/*
 * Builds the list of columns a grid shows and passes it, with the grid's record set, to the
 * spreadsheet writer.
 */
#include "platform/dataware/GridExport.h"

#include "platform/Error.h"
#include "platform/dataware/DataGrid.h"
#include "platform/office/SpreadsheetWriter.h"
#include "platform/recordset/RecordSet.h"

namespace platform
{

void ExportGridToXlsx(const DataGrid &grid, const QString &path)
{
    const RecordSet *set = grid.dataSource();
    // A grid with no record set raises Error before any file is touched.
    if (!set)
        throw Error(QStringLiteral("La grille n'affiche aucune donnée à exporter"));
    // A column is exported only when its own visible flag is set and the view has not hidden it,
    // in the grid's column order.
    QList<ExportColumn> shown;
    for (int c = 0; c < grid.columns().size(); ++c)
        if (grid.columns().at(c).visible && !grid.isColumnHidden(c))
            shown << ExportColumn{grid.columns().at(c).fieldName, grid.columns().at(c).title};
    ExportToXlsx(*set, path, shown);
}

} // namespace platform
