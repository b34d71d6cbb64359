#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace platform::report
{

enum class Symbology;

// A bar code as zint lays it out in vector form: bars and texts in zint's units, drawn scaled to a box.
struct BarcodeShape {
    struct Label {
        QPointF position; // baseline point; horizontal meaning given by `align`
        double fontSize;
        int align; // 0 centre, 1 left, 2 right
        QString text;
    };
    QSizeF size;
    std::vector<QRectF> bars;
    std::vector<Label> labels;
};

// Encodes the text; raises platform::Error with zint's reason when the text cannot be encoded.
BarcodeShape encodeBarcode(Symbology symbology, const QString &text, bool showText);

} // namespace platform::report
