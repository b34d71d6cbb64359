#pragma once

#include "platform/report/RenderedDocument.h"

class QPagedPaintDevice;

namespace platform::report
{

// Paints pages `first` to `last` (1-based, 0 = to the end) on a PDF writer or a printer, `copies` times
// (pages numbered anew in each copy). The device takes the document's paper size and orientation.
// Raises platform::Error when the device cannot be painted on.
void printDocument(const RenderedDocument &document, QPagedPaintDevice &device, int copies = 1, int first = 1,
                   int last = 0);

// The document as the bytes of a PDF file, as many copies as its page set-up asks (a PDF/A-3b file with its
// attachments when its report asks for one). Raises platform::Error when it cannot be painted, or the report's
// refusal.
QByteArray renderPdf(const RenderedDocument &document);
// The report laid out and made into the bytes of a PDF file.
QByteArray reportPdf(Report &report);

// Writes the document to a PDF file, as many copies as its page set-up asks: into a temporary file beside it,
// flushed to the disk and renamed over `path` once complete. A document whose report asks for PDF/A-3
// (`Report::pdfA3`) is written as a PDF/A-3b file with its attachments; when the report refuses, nothing is
// written. Raises platform::Error when the file cannot be written whole, with the report's reason when it refuses.
void writePdf(const RenderedDocument &document, const QString &path);

// Lays the report out and writes it to a PDF file.
void exportPdf(Report &report, const QString &path);

} // namespace platform::report
