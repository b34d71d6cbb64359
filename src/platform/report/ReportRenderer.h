#pragma once

#include "platform/report/RenderedDocument.h"
#include "platform/report/Report.h"

namespace platform::report
{

// Lays a report out into pages. Two passes: the first counts the pages, the second prints with
// "[TotalPages]" known. Data sources are read from their first record in each pass; `Report::beforePass`
// lets a layout reset what it accumulates. Raises platform::Error for an unknown source or field and for a
// bar code that cannot be encoded.
RenderedDocument renderReport(Report &report);

} // namespace platform::report
