/*
 * Holds the pieces the layouts share: AddText adds a DejaVu Sans text object at the given size and
 * weight, and JoinFilled trims every part, drops the blank ones and joins the rest.
 */
#include "printing/PrintLayouts.h"

#include "platform/report/Report.h"

namespace printing {

platform::report::TextObject &AddText(platform::report::Band &band, const QRectF &rect, const QString &text,
                                      double points, bool bold)
{
    platform::report::TextObject &object = band.addText(rect, text);
    object.setFont(QStringLiteral("DejaVu Sans"), points, bold);
    return object;
}

QString JoinFilled(const QStringList &parts, const QString &separator)
{
    QStringList filled;
    // Example: {" A ", "  ", "B"} with the default newline gives "A\nB", and all-blank parts give
    // an empty string.
    for (const QString &part : parts)
        if (!part.trimmed().isEmpty())
            filled << part.trimmed();
    return filled.join(separator);
}

} // namespace printing
