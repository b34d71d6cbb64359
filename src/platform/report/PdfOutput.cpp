#include "platform/report/PdfOutput.h"

#include "platform/Error.h"
#include "platform/report/ReportRenderer.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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

} // namespace

void writePdf(const RenderedDocument &document, const QString &path)
{
    // Written beside the target and renamed when whole: a failure (a full disk) leaves the old file, or none.
    QSaveFile file(path);
    const auto failed = [&](const QString &reason) {
        file.cancelWriting();
        return Error(QStringLiteral("Impossible d'écrire le fichier PDF « %1 » : %2").arg(path, reason));
    };
    // what the PDF/A-3 file carries is asked first: a refusal leaves no file
    const std::optional<pdf::PdfA3Content> content =
        document.pdfA3 ? std::optional(document.pdfA3()) : std::optional<pdf::PdfA3Content>();
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    try {
        if (content) {
            QBuffer pages;
            pages.open(QIODevice::WriteOnly);
            paintPdf(document, pages, true);
            const QByteArray bytes = pdf::ToPdfA3(pages.data(), *content);
            if (file.write(bytes) != bytes.size())
                throw Error(file.errorString());
        } else {
            paintPdf(document, file, false);
        }
    } catch (const Error &e) {
        throw failed(e.message());
    }
    if (file.error() != QFileDevice::NoError)
        throw failed(file.errorString());
    if (!file.commit())
        throw Error(QStringLiteral("Impossible d'écrire le fichier PDF « %1 » : %2").arg(path, file.errorString()));
}

void exportPdf(Report &report, const QString &path)
{
    writePdf(renderReport(report), path);
}

} // namespace platform::report
