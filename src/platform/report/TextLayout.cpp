/*
 * Measures and breaks text in millimetres, using font metrics taken on a 1200-dpi image and
 * converting pixels with mmPerPixel. layOutText splits the text at line feeds and, when asked,
 * wraps each paragraph to the width. With a shrink height, it lowers the font in half-point steps,
 * down to 4 points, until fits accepts the result. textWidth measures a single line on the same
 * device, so widths agree with the wrapping.
 */
#include "platform/report/TextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace platform::report
{

namespace
{

constexpr double referenceDpi = 1200.0;
// About 0.0212 mm per reference pixel.
constexpr double mmPerPixel = 25.4 / referenceDpi;

// Fonts are measured on a high-resolution image so that every device sees the same line breaks.
QPaintDevice *referenceDevice()
{
    // The image is built once, on first use, and shared by all later measurements.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 dpi divided by 0.0254 m per inch gives about 47244 dots per metre.
        const int dotsPerMeter = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QStringList wrapParagraph(const QString &paragraph, const QFont &font, double width)
{
    if (paragraph.isEmpty())
        return {QString()};
    QTextLayout layout(paragraph, font, referenceDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is converted to reference pixels: 100 mm becomes about 4724 px.
        line.setLineWidth(width / mmPerPixel);
        // Trimming drops the spaces left at each wrap point.
        lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

LaidText breakLines(const QString &text, const QFont &font, double width, bool wrap)
{
    LaidText laid;
    laid.font = font;
    const QFontMetricsF metrics(font, referenceDevice());
    laid.lineHeight = metrics.lineSpacing() * mmPerPixel;
    laid.ascent = metrics.ascent() * mmPerPixel;
    // CRLF is turned into LF before splitting, so no carriage return stays at the end of a line.
    const QStringList paragraphs =
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs)
        laid.lines += wrap ? wrapParagraph(paragraph, font, width) : QStringList{paragraph};
    return laid;
}

bool fits(const LaidText &laid, double width, bool wrap, double height)
{
    // Height is checked first. Wrapped lines already respect the width, so only unwrapped lines
    // are measured one by one.
    if (laid.height() > height + 1e-6)
        return false;
    if (wrap)
        return true;
    for (const QString &line : laid.lines)
        if (textWidth(line, laid.font) > width + 1e-6)
            return false;
    return true;
}

} // namespace

double textWidth(const QString &line, const QFont &font)
{
    return QFontMetricsF(font, referenceDevice()).horizontalAdvance(line) * mmPerPixel;
}

LaidText layOutText(const QString &text, const QFont &font, double width, bool wrap, double shrinkToHeight)
{
    constexpr double smallestPoints = 4.0;
    LaidText laid = breakLines(text, font, width, wrap);
    // A shrink height of zero or less means a single layout at the given font.
    if (shrinkToHeight <= 0)
        return laid;
    QFont smaller = font;
    // The loop stops once the text fits or the font reaches 4 points, so the result may still be
    // too large. Example: 10 pt goes to 9.5, then 9, and so on, while 4.2 goes straight to 4.0.
    while (!fits(laid, width, wrap, shrinkToHeight) && smaller.pointSizeF() > smallestPoints) {
        smaller.setPointSizeF(std::max(smallestPoints, smaller.pointSizeF() - 0.5));
        laid = breakLines(text, smaller, width, wrap);
    }
    return laid;
}

} // namespace platform::report
