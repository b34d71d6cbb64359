/*
 * Turns a text into a bar code layout with the zint library. A zint symbol is created and set to
 * the chosen symbology, with human-readable text and quiet zones. It is encoded straight into
 * zint's vector form, and its rectangles and strings are copied into a BarcodeShape before
 * SymbolDeleter frees the symbol. Failures raise platform::Error carrying zint's error text.
 */
#include "platform/report/Barcode.h"

#include "platform/Error.h"
#include "platform/report/Report.h"

#include <zint.h>

#include <memory>

namespace platform::report
{

namespace
{

struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

int zintSymbology(Symbology symbology)
{
    // Code93Extended maps to zint's Code 93, and every other value maps to extended Code 39.
    return symbology == Symbology::Code93Extended ? BARCODE_CODE93 : BARCODE_EXCODE39;
}

BarcodeShape shapeOf(const zint_vector &vector)
{
    BarcodeShape shape;
    shape.size = QSizeF(vector.width, vector.height);
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        shape.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = vector.strings; s; s = s->next)
        shape.labels.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                                QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length)});
    return shape;
}

} // namespace

BarcodeShape encodeBarcode(Symbology symbology, const QString &text, bool showText)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw Error(QStringLiteral("Code barre impossible : mémoire insuffisante"));
    symbol->symbology = zintSymbology(symbology);
    symbol->show_hrt = showText ? 1 : 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), static_cast<int>(data.size()), 0);
    // Results at or above ZINT_ERROR are failures; lower results are warnings, which still leave a
    // vector to use.
    if (result >= ZINT_ERROR || !symbol->vector)
        throw Error(
            QStringLiteral("Code barre impossible pour « %1 » : %2").arg(text, QString::fromUtf8(symbol->errtxt)));
    return shapeOf(*symbol->vector);
}

} // namespace platform::report
