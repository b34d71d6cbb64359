#include "platform/report/PdfOutput.h"

#include "platform/Error.h"
#include "platform/files/WholeFile.h"
#include "platform/report/ReportRenderer.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace platform::report
{

void printDocument(const RenderedDocument &document, QPagedPaintDevice &device, int copies, int first, int last)
{
    QPageLayout layout = document.setup.pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    const int from = std::max(1, first);
    const int to = last <= 0 ? document.pageCount() : std::min(last, document.pageCount());
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Impression impossible : le périphérique refuse l'impression"));
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    bool firstPage = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy)
        for (int page = from; page <= to; ++page) {
            if (!firstPage)
                device.newPage();
            firstPage = false;
            document.paintPage(painter, page - 1, pixelsPerMm);
        }
    painter.end();
}

namespace
{

// The document as Qt writes it: a PDF/A-1b file (fonts embedded, an sRGB output intent) when `pdfA`.
void paintPdf(const RenderedDocument &document, QIODevice &device, bool pdfA)
{
    QPdfWriter writer(&device);
    writer.setResolution(1200);
    if (pdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Cadrelle Transport"));
    printDocument(document, writer, document.setup.copies);
}

// What a PDF/A-3 file of the document carries, when its report asks for one; a report may refuse (an invoice that
// cannot be an electronic invoice), before anything is painted.
std::optional<pdf::PdfA3Content> pdfA3Content(const RenderedDocument &document)
{
    return document.pdfA3 ? std::optional(document.pdfA3()) : std::optional<pdf::PdfA3Content>();
}

QByteArray paintedPdf(const RenderedDocument &document, const std::optional<pdf::PdfA3Content> &content)
{
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    paintPdf(document, pages, content.has_value());
    return content ? pdf::ToPdfA3(pages.data(), *content) : pages.data();
}

} // namespace

QByteArray renderPdf(const RenderedDocument &document)
{
    return paintedPdf(document, pdfA3Content(document));
}

QByteArray reportPdf(Report &report)
{
    return renderPdf(renderReport(report));
}

void writePdf(const RenderedDocument &document, const QString &path)
{
    // made in memory, then written beside the target and renamed when whole: a failure (a full disk) leaves the
    // old file, or none; a refusal of the report writes nothing
    const std::optional<pdf::PdfA3Content> content = pdfA3Content(document);
    QByteArray bytes;
    try {
        bytes = paintedPdf(document, content);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Impossible d'écrire le fichier PDF « %1 » : %2").arg(path, e.message()));
    }
    WriteFileWhole(path, bytes, QStringLiteral("fichier PDF"));
}

void exportPdf(Report &report, const QString &path)
{
    writePdf(renderReport(report), path);
}

} // namespace platform::report
