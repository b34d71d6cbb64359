#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Reading and writing .odt files for the tests, apart from the code under test: QuaZip for the zip, the DOM for
// the body.
namespace odtfiles
{

const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// One zip entry to write: its name, its bytes, stored or deflated.
struct ZipEntry {
    QString name;
    QByteArray data;
    bool stored = false;
};

// Writes the entries in their order.
void writeZip(const QString &path, const QList<ZipEntry> &entries);

// A small text document: mimetype, content.xml holding `body` (inside office:text), styles.xml and manifest.
void writeOdt(const QString &path, const QString &body);

// Names of the entries in their order.
QStringList entryNames(const QString &path);
// The uncompressed bytes of one entry (empty when missing).
QByteArray entry(const QString &path, const QString &name);

// The text that follows the bookmark (text:bookmark, or the text:bookmark-end of a range) in its paragraph,
// up to the next bookmark: text:s as spaces, text:tab as "\t", text:line-break as "\n". Null when the
// bookmark is not there.
QString textAfterBookmark(const QString &contentXml, const QString &name);

// The reasons the file is not a well-formed OpenDocument container as the format asks: the first local
// header must be "mimetype", stored, without extra field or data descriptor, holding the media type; empty
// when it is.
QString odfContainerFault(const QString &path, const QByteArray &mediaType = "application/vnd.oasis.opendocument.text");

} // namespace odtfiles
