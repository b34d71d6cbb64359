/*
 * Runs the poppler and zbar command-line tools on a PDF and parses what they print. Page count and
 * page size come from key lines of pdfinfo through info. Text and bar codes come through run,
 * either directly or after rasterising the page. Each call starts a fresh process, so the helpers
 * keep no state, but barcodes reads the PNG that rasterise leaves beside the PDF.
 */
#include "PdfTools.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace pdftools
{

namespace
{

// Waits up to 60 s. On a timeout it only logs a warning and returns whatever output had arrived,
// so a hung tool gives partial or empty text rather than a failure.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        qWarning() << program << "did not finish";
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString &pdf, const QString &key)
{
    const QString out = run(QStringLiteral("pdfinfo"), {pdf});
    // Matches a whole "Key: value" line in multiline mode. With no such line captured(1) is empty,
    // so pageCount gives 0 and pageSizePoints an empty size.
    const auto match =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption).match(out);
    return match.captured(1).trimmed();
}

} // namespace

QString text(const QString &pdf, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

int pageCount(const QString &pdf)
{
    return info(pdf, QStringLiteral("Pages")).toInt();
}

QSizeF pageSizePoints(const QString &pdf)
{
    // From "612 x 792 pts (letter)" this gives a size of 612 by 792.
    const auto match =
        QRegularExpression(QStringLiteral("([\\d.]+) x ([\\d.]+) pts")).match(info(pdf, QStringLiteral("Page size")));
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QString rasterise(const QString &pdf, int page, int dpi)
{
    // The PNG is named page<N> in the PDF's folder, so a later call for the same page overwrites
    // it. -singlefile stops pdftoppm adding a page suffix, which is why the path is stem plus
    // ".png".
    const QString stem = QFileInfo(pdf).absolutePath() + QStringLiteral("/page%1").arg(page);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, stem});
    return stem + QStringLiteral(".png");
}

QStringList barcodes(const QString &pdf, int page)
{
    const QString png = rasterise(pdf, page, 300);
    return run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace pdftools
