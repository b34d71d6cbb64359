#include "platform/report/PdfOutput.h"

#include "platform/Error.h"
#include "platform/files/WholeFile.h"
#include "platform/report/ReportRenderer.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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

QByteArray renderPdf(const RenderedDocument &document)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Cadrelle Transport"));
        printDocument(document, writer, document.setup.copies);
    }
    return pdf.data();
}

QByteArray reportPdf(Report &report)
{
    return renderPdf(renderReport(report));
}

void writePdf(const RenderedDocument &document, const QString &path)
{
    // made in memory, then written beside the target and renamed when whole: a failure (a full disk) leaves the
    // old file, or none
    QByteArray pdf;
    try {
        pdf = renderPdf(document);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Impossible d'écrire le fichier PDF « %1 » : %2").arg(path, e.message()));
    }
    WriteFileWhole(path, pdf, QStringLiteral("fichier PDF"));
}

void exportPdf(Report &report, const QString &path)
{
    writePdf(renderReport(report), path);
}

} // namespace platform::report
