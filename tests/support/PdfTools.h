#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads back what a report wrote, with the poppler and zbar command-line tools.
namespace pdftools
{

// The text of one page (1-based) or of the whole file (0), laid out as on the page.
QString text(const QString &pdf, int page = 0);
int pageCount(const QString &pdf);
QSizeF pageSizePoints(const QString &pdf);
// The page rasterised at 300 dpi (pdftoppm) and its bar codes decoded (zbarimg --raw), one per line.
QStringList barcodes(const QString &pdf, int page = 1);
// The page rasterised at `dpi` to a PNG file beside the PDF; returns its path.
QString rasterise(const QString &pdf, int page, int dpi);

} // namespace pdftools
