/*
 * A widget that draws one page of a rendered document at a scale given in pixels per millimetre,
 * and is sized to that page's paper. Highlight rectangles are kept in millimetres and converted by
 * toWidget when painted over the page, with the current match in a stronger orange.
 */
#include "platform/report/ui/PageView.h"

#include <QPainter>

namespace platform::report
{

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PageView::show(const RenderedDocument *document, int page, double pixelsPerMm)
{
    document_ = document;
    page_ = page;
    pixelsPerMm_ = pixelsPerMm;
    resize(sizeHint());
    update();
}

void PageView::setHighlights(const QList<QRectF> &rects, const QRectF &current)
{
    highlights_ = rects;
    current_ = current;
    update();
}

QRect PageView::toWidget(const QRectF &millimetres) const
{
    // Example: a 10 mm width at 3 px/mm becomes 30 px; toAlignedRect rounds outward to whole
    // pixels.
    const double s = pixelsPerMm_;
    return QRectF(millimetres.x() * s, millimetres.y() * s, millimetres.width() * s, millimetres.height() * s)
        .toAlignedRect();
}

QSize PageView::sizeHint() const
{
    // With no document or a page out of range, the widget is 1 by 1 pixel.
    if (!document_ || page_ < 0 || page_ >= document_->pageCount())
        return QSize(1, 1);
    return (document_->pages.at(page_).size * pixelsPerMm_).toSize();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!document_)
        return;
    document_->paintPage(painter, page_, pixelsPerMm_);
    for (const QRectF &rect : std::as_const(highlights_))
        painter.fillRect(toWidget(rect), rect == current_ ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90));
}

} // namespace platform::report
