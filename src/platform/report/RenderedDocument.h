#pragma once

#include "platform/report/Barcode.h"
#include "platform/report/Report.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace platform::report
{

// One thing printed on a page, in millimetres from the paper's top-left corner (band coordinates while a
// band is being placed).
struct PlacedObject {
    enum Kind { Box, Text, Line, Image, Barcode, Paint };

    Kind kind = Box;
    QRectF rect;
    // Box: frame sides and fill
    Frame frame;
    QColor fill;
    // Text: lines already broken, drawn from `rect`'s top-left (inside the padding) one line height apart
    QStringList lines;
    QFont font;
    QColor colour;
    Qt::Alignment alignment;
    double lineHeight = 0; // millimetres
    double ascent = 0;     // millimetres
    // Line
    QPointF from;
    QPointF to;
    double width = 0;
    // Image
    QImage image;
    // Bar code
    std::shared_ptr<const BarcodeShape> barcode;
    // Paint
    Painting painting;

    QString text() const { return lines.join(QLatin1Char(' ')); }
    void translate(const QPointF &offset);
};

struct RenderedPage {
    QSizeF size; // millimetres
    std::vector<PlacedObject> objects;
};

struct TextMatch {
    int page;    // 0-based
    QRectF rect; // millimetres on the page
};

// The laid-out pages of a report, ready to paint on any device.
class RenderedDocument
{
public:
    QString title;
    PageSetup setup;
    std::vector<RenderedPage> pages;
    std::function<pdf::PdfA3Content()> pdfA3; // the report's: a PDF/A-3b file with its attachments when set

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Paints a page with its top-left corner at the painter's origin, `pixelsPerMm` device pixels per mm.
    void paintPage(QPainter &painter, int page, double pixelsPerMm) const;
    // The page as a picture at `dpi` on a white background.
    QImage pageImage(int page, double dpi) const;
    // The text objects that contain `text` (case and accents as typed, case-insensitive), in page order.
    QList<TextMatch> find(const QString &text) const;
    // Every text of a page, in placing order (for tests and search).
    QStringList pageTexts(int page) const;
};

} // namespace platform::report
