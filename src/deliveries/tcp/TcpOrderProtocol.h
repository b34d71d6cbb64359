#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The transport-order exchange with the partner's order server, as both ends see it:
//
//   server → client   a greeting line (ignored)
//   client → server   "TransportOrder" CR LF, plain
//   client → server   the block length in bytes, 4-byte signed integer, big-endian
//   client → server   the block: every order line scrambled, each followed by CR LF
//   server → client   "ordre Recu ID;" + the partner's order number, one line
//
// Lines from the server end with LF (a CR before it is dropped); a reply is complete only with its line end. The
// partner's number is a whole number from 1 to MaxPartnerNumber, written in digits. Order lines are "name;value".
//
// Scrambling: each line is encoded in Windows-1252 (characters it lacks become "?"), then every byte is XORed
// with the one-byte key 0x0B, the high byte of ScrambleWord. The CR LF separators are not scrambled. With this key
// a scrambled byte is never CR or LF (that would need the control characters 0x06 or 0x01 in the text), and the
// Windows-1252 characters outside Latin-1 (euro sign, œ, typographic quotes) reach the partner intact.
namespace tcporder
{

inline constexpr quint16 ScrambleWord = 0x0B5A;
inline constexpr quint8 ScrambleKey = ScrambleWord >> 8;

inline constexpr char Command[] = "TransportOrder";
inline constexpr char AcknowledgementField[] = "ordre Recu ID";

// Largest block either end accepts (an order is about 2 KB).
inline constexpr qint32 MaxBlockSize = 1024 * 1024;

// Longest text line either end accepts (a reply is a few dozen bytes).
inline constexpr qint64 MaxLineLength = 64 * 1024;

// Largest partner number: what the order's S_ID_PARTENAIRE (INTEGER) holds.
inline constexpr qint64 MaxPartnerNumber = 2147483647;

// XOR of every byte with the key; its own inverse.
QByteArray Scramble(const QByteArray &bytes, quint8 key = ScrambleKey);

// One line in Windows-1252, scrambled.
QByteArray ScrambleLine(const QString &line, quint8 key = ScrambleKey);

// The block sent after the command: the scrambled lines, each followed by CR LF.
QByteArray EncodeBlock(const QStringList &lines, quint8 key = ScrambleKey);

// The lines of a received block, descrambled and decoded (what the partner reads).
QStringList DecodeBlock(const QByteArray &block, quint8 key = ScrambleKey);

// The 4-byte big-endian length that precedes a block, and its reading (4 bytes expected).
QByteArray EncodeLength(qint32 length);
qint32 DecodeLength(const QByteArray &fourBytes);

// A text line in Windows-1252 followed by CR LF, and the decoding of a received line (LF and a CR before it
// removed).
QByteArray EncodeTextLine(const QString &line);
QString DecodeTextLine(QByteArray line);

// The acknowledgement of an order numbered `partnerNumber`.
QString Acknowledgement(qint64 partnerNumber);

// True when the text before the first ";" is exactly "ordre Recu ID" (no ";" at all: false).
bool IsAcknowledgement(const QString &reply);

// The partner's number: the text after the first ";" of the acknowledgement.
QString PartnerNumberText(const QString &reply);

// The partner's number of an acknowledgement when it is a whole number from 1 to MaxPartnerNumber written in
// digits only ("12345"); 0 for anything else ("0", "-4", "4.5", "3000000000", "A12", "").
qint64 PartnerNumber(const QString &reply);

// A partner's text fit for a terminal or a message box: control and format characters (escape sequences, line
// breaks, direction marks) replaced by "?", cut to `maxLength` characters with "…".
QString PrintableText(const QString &text, int maxLength = 200);

} // namespace tcporder
