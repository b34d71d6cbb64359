#pragma once

#include <QFont>
#include <QStringList>

namespace platform::report
{

// Text broken into lines for a box, measured in millimetres (independent of the device it is printed on).
struct LaidText {
    QStringList lines;
    QFont font;
    double lineHeight = 0;
    double ascent = 0;

    double height() const { return lineHeight * lines.size(); }
};

// Breaks the text at its line feeds and, with `wrap`, at word boundaries to `width` mm. With `shrinkToHeight`
// (> 0) the font is reduced until the lines fit that height and, without wrapping, the width.
LaidText layOutText(const QString &text, const QFont &font, double width, bool wrap, double shrinkToHeight = 0);
// The width of one line of text in millimetres.
double textWidth(const QString &line, const QFont &font);

} // namespace platform::report
