/*
 * Paints laid-out pages onto any QPainter. paintPage walks a page's placed objects in order and
 * hands each one, by kind, to a helper that converts millimetres to device pixels only at drawing
 * time. pageImage wraps this into a white raster image at a given dpi. Fonts are resized against
 * the device's logical dpi so text keeps its printed size on screens and printers alike. find and
 * pageTexts read only text objects.
 */
#include "platform/report/RenderedDocument.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace platform::report
{

namespace
{

// Scales all four values, turning millimetres into device pixels: (10, 20, 30, 5) at s = 4 gives
// (40, 80, 120, 20).
QRectF scaled(const QRectF &rect, double s)
{
    return QRectF(rect.x() * s, rect.y() * s, rect.width() * s, rect.height() * s);
}

// The font whose size in points gives `pointSize` printed points at `pixelsPerMm` on the painter's device.
QFont deviceFont(const QPainter &painter, QFont font, double pointSize, double pixelsPerMm)
{
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    // Worked case: 10 pt at 300/25.4 ≈ 11.81 px/mm on a 96 dpi device gives 10 × 11.81 × 25.4 / 96
    // ≈ 31.25 pt. The same call on a 300 dpi device gives back 10 pt. A missing device or a
    // non-positive dpi falls back to 72.
    font.setPointSizeF(pointSize * pixelsPerMm * 25.4 / (dpi > 0 ? dpi : 72));
    return font;
}

void paintBox(QPainter &painter, const PlacedObject &item, double s)
{
    const QRectF rect = scaled(item.rect, s);
    if (item.fill.isValid())
        painter.fillRect(rect, item.fill);
    // The fill is already done, so a fill-only box returns here without setting any pen.
    if (item.frame.sides == NoSide)
        return;
    QPen pen(item.frame.colour, item.frame.width * s);
    // Square caps reach half a pen width past each end, so the corners of adjacent sides meet
    // without notches.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const int sides = item.frame.sides;
    if (sides & LeftSide)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (sides & TopSide)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (sides & RightSide)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (sides & BottomSide)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintText(QPainter &painter, const PlacedObject &item, double s)
{
    const QFont font = deviceFont(painter, item.font, item.font.pointSizeF(), s);
    painter.setFont(font);
    painter.setPen(item.colour);
    const QFontMetricsF metrics(font, painter.device());
    const QRectF rect = scaled(item.rect, s);
    for (qsizetype i = 0; i < item.lines.size(); ++i) {
        const QString &line = item.lines.at(i);
        const double width = metrics.horizontalAdvance(line);
        double x = rect.left();
        if (item.alignment & Qt::AlignRight)
            x = rect.right() - width;
        else if (item.alignment & Qt::AlignHCenter)
            x = rect.center().x() - width / 2;
        // The baseline is computed in millimetres and scaled once. With top 20, line height 4,
        // ascent 3, the second line (i = 1) at s = 2 sits at (20 + 4 + 3) × 2 = 54.
        const double baseline = (item.rect.top() + i * item.lineHeight + item.ascent) * s;
        painter.drawText(QPointF(x, baseline), line);
    }
}

void paintLine(QPainter &painter, const PlacedObject &item, double s)
{
    QPen pen(item.colour, item.width * s);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(item.from * s, item.to * s);
}

void paintBarcode(QPainter &painter, const PlacedObject &item, double s)
{
    const BarcodeShape &shape = *item.barcode;
    // An empty shape size would divide by zero in sx and sy below, so nothing is drawn.
    if (shape.size.isEmpty())
        return;
    const QRectF rect = scaled(item.rect, s);
    // Separate x and y factors map the shape's own units onto the box, so the bars stretch to fill
    // it even when its proportions differ.
    const double sx = rect.width() / shape.size.width();
    const double sy = rect.height() / shape.size.height();
    for (const QRectF &bar : shape.bars)
        painter.fillRect(
            QRectF(rect.left() + bar.x() * sx, rect.top() + bar.y() * sy, bar.width() * sx, bar.height() * sy),
            Qt::black);
    painter.setPen(Qt::black);
    for (const auto &label : shape.labels) {
        // zint's font size is in its own units; keep the text's proportions when the box is stretched.
        const double pixels = label.fontSize * std::min(sx, sy);
        // pixels / s gives millimetres, and × 72 / 25.4 gives points, which deviceFont turns back
        // into device size. With font size 7, min(sx, sy) = 2 and s = 4: 14 px, 3.5 mm, ≈ 9.92 pt.
        const QFont font = deviceFont(painter, QFont(QStringLiteral("DejaVu Sans")), pixels / s * 72 / 25.4, s);
        painter.setFont(font);
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(label.text);
        double x = rect.left() + label.position.x() * sx;
        // Align 0 centres the text on the label position, 2 ends it there, and any other value
        // starts it there.
        if (label.align == 0)
            x -= width / 2;
        else if (label.align == 2)
            x -= width;
        painter.drawText(QPointF(x, rect.top() + label.position.y() * sy), label.text);
    }
}

void paintCustom(QPainter &painter, const PlacedObject &item, double s)
{
    // The translation, scale and clip are confined to this object by save and restore; without
    // them they would apply to every later object.
    painter.save();
    painter.translate(item.rect.topLeft() * s);
    painter.scale(s, s);
    // The clip is set after scaling, so it is in millimetres and keeps the painting inside the
    // object's rectangle.
    painter.setClipRect(QRectF(QPointF(0, 0), item.rect.size()));
    item.painting(painter, item.rect.size());
    painter.restore();
}

void paintObject(QPainter &painter, const PlacedObject &item, double s)
{
    switch (item.kind) {
    case PlacedObject::Box:
        paintBox(painter, item, s);
        break;
    case PlacedObject::Text:
        paintText(painter, item, s);
        break;
    case PlacedObject::Line:
        paintLine(painter, item, s);
        break;
    case PlacedObject::Image:
        painter.drawImage(scaled(item.rect, s), item.image);
        break;
    case PlacedObject::Barcode:
        paintBarcode(painter, item, s);
        break;
    case PlacedObject::Paint:
        paintCustom(painter, item, s);
        break;
    }
}

} // namespace

void PlacedObject::translate(const QPointF &offset)
{
    rect.translate(offset);
    from += offset;
    to += offset;
}

void RenderedDocument::paintPage(QPainter &painter, int page, double pixelsPerMm) const
{
    // An out-of-range page paints nothing and raises no error.
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Objects are painted in vector order, so a later object covers an earlier one.
    for (const PlacedObject &item : pages.at(page).objects)
        paintObject(painter, item, pixelsPerMm);
    painter.restore();
}

QImage RenderedDocument::pageImage(int page, double dpi) const
{
    if (page < 0 || page >= pageCount())
        return {};
    const double pixelsPerMm = dpi / 25.4;
    const QSizeF size = pages.at(page).size * pixelsPerMm;
    // Each side is at least one pixel, so a zero-size page still gives a valid image. A4 at 96 dpi
    // (≈ 3.78 px/mm) gives 794 × 1123.
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_RGB32);
    // dpi / 0.0254 turns dots per inch into dots per metre, so the image carries the resolution it
    // was painted at.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, pixelsPerMm);
    return image;
}

QList<TextMatch> RenderedDocument::find(const QString &text) const
{
    QList<TextMatch> matches;
    // An empty query returns no matches, rather than matching every text.
    if (text.isEmpty())
        return matches;
    for (int page = 0; page < pageCount(); ++page)
        for (const PlacedObject &item : pages.at(page).objects)
            if (item.kind == PlacedObject::Text && item.text().contains(text, Qt::CaseInsensitive))
                matches.append({page, item.rect});
    return matches;
}

QStringList RenderedDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pageCount())
        return texts;
    for (const PlacedObject &item : pages.at(page).objects)
        if (item.kind == PlacedObject::Text)
            texts.append(item.text());
    return texts;
}

} // namespace platform::report
