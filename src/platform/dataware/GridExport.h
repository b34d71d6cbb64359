#pragma once

#include <QString>

namespace platform
{

class DataGrid;

// Writes what a grid shows (its visible columns with their titles, the rows of its record set in their order)
// to an Excel workbook; raises platform::Error when the file cannot be written.
void ExportGridToXlsx(const DataGrid &grid, const QString &path);

} // namespace platform
