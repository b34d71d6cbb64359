#pragma once

#include "platform/report/RenderedDocument.h"

#include <QWidget>

namespace platform::report
{

// One page of a laid-out document drawn at a zoom, with found texts highlighted.
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void show(const RenderedDocument *document, int page, double pixelsPerMm);
    void setHighlights(const QList<QRectF> &rects, const QRectF &current);
    QRect toWidget(const QRectF &millimetres) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const RenderedDocument *document_ = nullptr;
    int page_ = 0;
    double pixelsPerMm_ = 1;
    QList<QRectF> highlights_;
    QRectF current_;
};

} // namespace platform::report
