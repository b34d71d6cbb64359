#pragma once

#include <QByteArray>
#include <QString>

// Text conversions between the program and the database.
namespace fb::text
{

// Firebird character set identifiers that the binding treats specially.
enum CharSet : int { None = 0, Octets = 1, Ascii = 2, UnicodeFss = 3, Utf8 = 4, Iso8859_1 = 21, Win1252 = 53 };

// Identifier of a character set name ("UTF8", "NONE", "ISO8859_1"...); -1 when the binding does not know it.
int charSetId(const QString &name);

// Bytes read from the database. Valid UTF-8 decodes as UTF-8; anything else (old databases hold the euro sign as
// byte 0x80, columns in charset NONE) decodes as Windows-1252.
QString decode(const char *data, qsizetype size);
// The same, decoded into `out`, whose storage is reused when it is large enough.
void decodeInto(const char *data, qsizetype size, QString &out);
inline QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// Bytes sent for a text in a connection of the given character set: Windows-1252 for NONE and the Western
// single-byte sets (the euro sign becomes byte 0x80), UTF-8 otherwise.
QByteArray encode(const QString &text, int connectionCharSet);

} // namespace fb::text
