/*
 * Encodes the order exchange: text lines in the windows-1252 code page ending in CR LF, blocks
 * whose lines are scrambled by XOR with a key, four-byte big-endian lengths, and the
 * acknowledgement "field;number", whose number is checked before use. PrintableText makes received
 * text fit for log messages.
 */
#include "deliveries/tcp/TcpOrderProtocol.h"

#include "session/Utilities.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

namespace tcporder
{

namespace
{
const char *const CodePage = "windows-1252";
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

QByteArray toCodePage(const QString &text)
{
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder.encode(text);
    // the converter marks characters the code page lacks with the substitute byte: show them as "?"
    bytes.replace('\x1a', '?');
    return bytes;
}

QString fromCodePage(const QByteArray &bytes)
{
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}
} // namespace

QByteArray Scramble(const QByteArray &bytes, quint8 key)
{
    QByteArray result(bytes);
    // XOR with the same key twice gives back the original bytes, so this one function also
    // descrambles.
    for (char &byte : result)
        byte = char(quint8(byte) ^ key);
    return result;
}

QByteArray ScrambleLine(const QString &line, quint8 key)
{
    return Scramble(toCodePage(line), key);
}

QByteArray EncodeBlock(const QStringList &lines, quint8 key)
{
    QByteArray block;
    for (const QString &line : lines)
        block += ScrambleLine(line, key) + LineEnd;
    return block;
}

QStringList DecodeBlock(const QByteArray &block, quint8 key)
{
    QList<QByteArray> parts = block.split('\n');
    // A block ending with CR LF splits into a last empty piece, which is dropped; an empty block
    // gives no line.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast(); // after the final CR LF
    QStringList lines;
    for (QByteArray part : parts) {
        if (part.endsWith('\r'))
            part.chop(1);
        lines << fromCodePage(Scramble(part, key));
    }
    return lines;
}

QByteArray EncodeLength(qint32 length)
{
    QByteArray bytes(4, '\0');
    // For example, 300 becomes the bytes 00 00 01 2C.
    qToBigEndian(length, bytes.data());
    return bytes;
}

qint32 DecodeLength(const QByteArray &fourBytes)
{
    // Only the first four bytes are read.
    Q_ASSERT(fourBytes.size() >= 4);
    return qFromBigEndian<qint32>(fourBytes.constData());
}

QByteArray EncodeTextLine(const QString &line)
{
    return toCodePage(line) + LineEnd;
}

QString DecodeTextLine(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return fromCodePage(line);
}

QString Acknowledgement(qint64 partnerNumber)
{
    return QString::fromLatin1(AcknowledgementField) + ';' + QString::number(partnerNumber);
}

bool IsAcknowledgement(const QString &reply)
{
    return TextBefore(";", reply) == QLatin1String(AcknowledgementField);
}

QString PartnerNumberText(const QString &reply)
{
    return TextAfter(";", reply);
}

qint64 PartnerNumber(const QString &reply)
{
    if (!IsAcknowledgement(reply))
        return 0;
    const QString text = PartnerNumberText(reply);
    // The number must be one to ten ASCII digits within 1 to MaxPartnerNumber: "42" gives 42,
    // while "4a", "0" and an eleven-digit text give 0, meaning no valid number.
    if (text.isEmpty() || text.size() > 10)
        return 0;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return 0;
    const qint64 number = text.toLongLong();
    return number >= 1 && number <= MaxPartnerNumber ? number : 0;
}

QString PrintableText(const QString &text, int maxLength)
{
    QString result;
    // Room for maxLength characters plus the ellipsis.
    result.reserve(qMin<qsizetype>(text.size(), maxLength + 1));
    for (const QChar c : text) {
        // Past maxLength characters, the rest is replaced by a single U+2026 ellipsis.
        if (result.size() >= maxLength) {
            result += QChar(0x2026);
            break;
        }
        // Controls, format marks, surrogate halves, private-use and unassigned code points, and
        // line or paragraph separators each become "?".
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            result += u'?';
            break;
        default:
            result += c;
        }
    }
    return result;
}

} // namespace tcporder
