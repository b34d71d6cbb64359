/*
 * Converts text between QString and the bytes the database holds. Decoding reads UTF-8 and, when
 * the bytes are not valid UTF-8, reads them again as Windows-1252. Encoding picks Windows-1252 or
 * UTF-8 from the connection's character set identifier, which charSetId derives from a set name.
 * The two single-byte helpers share kHighControls: decoding indexes it by byte, and encoding
 * searches it by character.
 */
#include "platform/fb/Text.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace fb::text
{

namespace
{

// Windows-1252 characters of the bytes 0x80..0x9F (0 where the code page leaves the byte undefined: it then
// stands for the C1 control of the same value).
constexpr std::array<char16_t, 32> kHighControls{0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString decodeWindows1252(const char *data, qsizetype size)
{
    // Every byte maps to exactly one UTF-16 unit, so the result has the input's length.
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        // Only 0x80..0x9F go through the table; every other byte, ASCII or 0xA0..0xFF, becomes the
        // character of the same value.
        const char16_t mapped = (byte >= 0x80 && byte < 0xA0) ? kHighControls[byte - 0x80] : 0;
        // A zero entry means the code page has no character there, so the byte keeps its own value
        // as a C1 control.
        out[i] = QChar(mapped ? mapped : char16_t(byte));
    }
    return result;
}

QByteArray encodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            bytes.append(char(u));
            continue;
        }
        // Any other character is searched for in the table. The zero entries never match because u
        // is at least 0x80 here, and a character with no byte becomes '?'.
        const auto *it = std::find(kHighControls.begin(), kHighControls.end(), u);
        bytes.append(it != kHighControls.end() ? char(0x80 + (it - kHighControls.begin())) : '?');
    }
    return bytes;
}

} // namespace

int charSetId(const QString &name)
{
    static const QHash<QString, int> ids{{"NONE", None},      {"OCTETS", Octets},          {"BINARY", Octets},
                                         {"ASCII", Ascii},    {"UNICODE_FSS", UnicodeFss}, {"UTF8", Utf8},
                                         {"UTF-8", Utf8},     {"ISO8859_1", Iso8859_1},    {"LATIN1", Iso8859_1},
                                         {"WIN1252", Win1252}};
    // Matching ignores case and surrounding spaces: " utf-8 " gives Utf8 (4). Aliases share an
    // identifier, and an unknown name gives -1.
    return ids.value(name.trimmed().toUpper(), -1);
}

QString decode(const char *data, qsizetype size)
{
    // Invalid UTF-8 decodes with replacement characters: only then is the validity asked (a valid text may hold
    // the replacement character itself).
    const QByteArrayView bytes(data, size);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter) && !bytes.isValidUtf8())
        return decodeWindows1252(data, size);
    return text;
}

void decodeInto(const char *data, qsizetype size, QString &out)
{
    out.resize(size); // UTF-8 never takes fewer bytes than UTF-16 units
    // Stateless: nothing is carried between calls. A leading byte order mark stays in the text as
    // a character instead of being dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QChar *end = utf8.appendToBuffer(out.data(), QByteArrayView(data, size));
    // Any invalid sequence throws away the partial result and decodes the whole input as
    // Windows-1252.
    if (utf8.hasError()) {
        out = decodeWindows1252(data, size);
        return;
    }
    // Keeps only the units written: "é" is two bytes, so out is resized to 2 and then truncated to
    // 1.
    out.truncate(end - out.constData());
}

QByteArray encode(const QString &text, int connectionCharSet)
{
    // NONE and the two Western single-byte sets get one byte per character; every other
    // identifier, including Octets, Ascii and an unknown -1, gets UTF-8.
    switch (connectionCharSet) {
    case None:
    case Iso8859_1:
    case Win1252:
        return encodeWindows1252(text);
    default:
        return text.toUtf8();
    }
}

} // namespace fb::text
