/*
 * Supplies the tariff model names. ListeModelesTarifs reads one name per non-blank line of a text
 * file in a folder, decoding it with decodeText. It falls back to the fixed default list only when
 * the file cannot be opened; a readable file holding only blank lines gives an empty list.
 */
#include "pricing/ModelesTarifs.h"

#include "platform/desktop/Desktop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace pricing {

namespace {

QString decodeText(const QByteArray &bytes)
{
    // Any byte sequence that is not valid UTF-8 sets hasError, and that sends the text to the
    // fallback decoding below.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // When the platform has no Windows-1252 converter, isValid is false and Latin-1 is used, which
    // maps each byte to the code point of the same value.
    QStringDecoder ansi("Windows-1252");
    return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

} // namespace

QStringList ModelesTarifsParDefaut()
{
    return {"Methode ZEDUdoze", "Methode Plancher", "Messagerie 01", "Messagerie 02", "Messagerie 03", "Regional",
            "UPSDocs",          "UPS",              "UPSMonoColis",  "UPSMultiColis", "petitsColis"};
}

QStringList ListeModelesTarifs(const QString &folder)
{
    const QString dir = folder.isEmpty() ? platform::resourceFolder() : folder;
    QFile file(QDir(dir).filePath(QStringLiteral("ModelesTarifs.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return ModelesTarifsParDefaut();
    QString text = decodeText(file.readAll());
    // A leading byte order mark survives decoding as U+FEFF; left in place, it would become an
    // invisible first character of the first model name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList names;
    // Splitting on all three line-end forms reads files written with any convention. Lines are
    // tested trimmed but kept as they are, so surrounding spaces stay part of a name.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!line.trimmed().isEmpty())
            names << line;
    return names;
}

} // namespace pricing
