/*
 * Builds, reads and inspects OpenDocument text files for tests, with QuaZip for the zip and QDom
 * for content.xml. writeOdt assembles the XML parts and hands them to writeZip, which writes
 * entries in the given order with data descriptors off so each local header holds the sizes.
 * textAfterBookmark parses with namespaces, finds the named bookmark depth first, climbs to its
 * enclosing paragraph and has ShownText replay that paragraph's text as shown, keeping only what
 * lies between the bookmark and the next one. odfContainerFault instead reads the raw bytes of the
 * first local file header.
 */
#include "OdtFiles.h"

#include <QDomDocument>
#include <QFile>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <stdexcept>

namespace odtfiles
{

namespace
{

// Namespace declarations pasted into the root element of both content.xml and styles.xml.
const char *kNs = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                  "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                  "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"";

// Depth first in document order, returning the first text:bookmark or text:bookmark-end named
// `name`, or a null element; text:bookmark-start is never matched, so for a range the text is
// taken after its end.
QDomElement findBookmark(const QDomNode &node, const QString &name)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement e = child.toElement();
        if (e.isNull())
            continue;
        const bool point = e.localName() == "bookmark" || e.localName() == "bookmark-end";
        if (e.namespaceURI() == kTextNs && point && e.attributeNS(kTextNs, "name") == name)
            return e;
        const QDomElement inside = findBookmark(e, name);
        if (!inside.isNull())
            return inside;
    }
    return {};
}

bool isBookmark(const QDomElement &e)
{
    // Any local name starting with "bookmark" counts, so a start, an end or a point bookmark all
    // end the collected text.
    return e.namespaceURI() == kTextNs && e.localName().startsWith("bookmark");
}

bool isParagraph(const QDomElement &e)
{
    return e.namespaceURI() == kTextNs && (e.localName() == "p" || e.localName() == "h");
}

// The text of a paragraph as the word processor shows it, from the bookmark `target` to the next bookmark.
// White space follows the format's rules: in text, a run of blanks shows as one space, none at the start of the
// paragraph; text:s, text:tab and text:line-break show as they are.
class ShownText
{
public:
    explicit ShownText(const QDomElement &target) : target_(target) {}

    void walk(const QDomNode &node)
    {
        // Stops at the next sibling once done_ is set; nested walks stop too, since they run on
        // the same object and share the flag.
        for (QDomNode child = node.firstChild(); !child.isNull() && !done_; child = child.nextSibling())
            visit(child);
    }
    QString after() const { return shown_.mid(start_); }

private:
    void visit(const QDomNode &node)
    {
        if (node.isText()) {
            // Example: "  a \n b" at paragraph start gives "a b": leading blanks are dropped
            // because blankBefore_ starts true, and each later run yields one space.
            for (const QChar c : node.nodeValue()) {
                const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                if (blank && !blankBefore_)
                    shown_ += u' ';
                else if (!blank)
                    shown_ += c;
                blankBefore_ = blank;
            }
            return;
        }
        const QDomElement e = node.toElement();
        if (e.isNull())
            return;
        // Bookmarks add no text: once capture has started, any bookmark ends the walk; before
        // that, only the target starts the capture and others are skipped.
        if (isBookmark(e)) {
            if (start_ >= 0)
                done_ = true;
            else if (e == target_)
                start_ = shown_.size();
            return;
        }
        if (e.namespaceURI() == kTextNs && e.localName() == "s")
            shown_ += QString(e.attributeNS(kTextNs, "c", "1").toInt(), u' ');
        else if (e.namespaceURI() == kTextNs && e.localName() == "tab")
            shown_ += u'\t';
        else if (e.namespaceURI() == kTextNs && e.localName() == "line-break")
            shown_ += u'\n';
        else
            return walk(e);
        // After an explicit space, tab or break, a following blank in text shows again as a space.
        blankBefore_ = false;
    }

    QDomElement target_;
    QString shown_;
    // -1 until the target bookmark is met; after() cuts the shown text at this index.
    qsizetype start_ = -1;
    bool blankBefore_ = true; // blanks at the start of the paragraph do not show
    bool done_ = false;
};

quint16 le16(const QByteArray &bytes, int at)
{
    // The caller must supply at least at + 2 bytes; odfContainerFault checks for 30 before reading
    // offsets up to 28.
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

void writeZip(const QString &path, const QList<ZipEntry> &entries)
{
    QuaZip zip(path);
    // With descriptors off, general-purpose bit 3 stays clear and the sizes sit in the local
    // header, which odfContainerFault requires of the first entry.
    zip.setDataDescriptorWritingEnabled(false);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("cannot create the test zip");
    for (const ZipEntry &e : entries) {
        QuaZipFile file(&zip);
        // Stored entries use method 0 and level 0; the others deflate at zlib's default level.
        const int method = e.stored ? 0 : Z_DEFLATED;
        const int level = e.stored ? 0 : Z_DEFAULT_COMPRESSION;
        // Failing to create the zip or any entry throws std::runtime_error.
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, method, level))
            throw std::runtime_error("cannot write a test zip entry");
        file.write(e.data);
        file.close();
    }
    zip.close();
}

void writeOdt(const QString &path, const QString &body)
{
    const QString content = QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content %1 "
                                    "office:version=\"1.2\"><office:body><office:text>%2</office:text></office:body>"
                                    "</office:document-content>")
                                .arg(kNs, body);
    const QString styles = QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles %1 "
                                   "office:version=\"1.2\"/>")
                               .arg(kNs);
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // mimetype comes first and stored, as odfContainerFault checks; no meta.xml is written.
    writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                    {"content.xml", content.toUtf8()},
                    {"styles.xml", styles.toUtf8()},
                    {"META-INF/manifest.xml", manifest}});
}

QStringList entryNames(const QString &path)
{
    QuaZip zip(path);
    // An unreadable or missing file gives an empty list.
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    return zip.getFileNameList();
}

QByteArray entry(const QString &path, const QString &name)
{
    QuaZipFile file(path, name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString textAfterBookmark(const QString &contentXml, const QString &name)
{
    QDomDocument doc;
    // Namespace processing is on so namespaceURI and localName are filled; a parse failure or an
    // absent bookmark gives a null string.
    if (!doc.setContent(contentXml, true))
        return {};
    const QDomElement bookmark = findBookmark(doc, name);
    if (bookmark.isNull())
        return {};
    QDomNode paragraph = bookmark.parentNode();
    // Climbs past spans and other inline elements to the enclosing text:p or text:h, so text after
    // the bookmark in a sibling span is still read.
    while (!paragraph.isNull() && !isParagraph(paragraph.toElement()))
        paragraph = paragraph.parentNode();
    ShownText text(bookmark);
    text.walk(paragraph);
    return text.after();
}

QString odfContainerFault(const QString &path, const QByteArray &mediaType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    // 30 bytes of fixed local header, 8 for the name "mimetype", then the media type as the first
    // entry's data.
    const QByteArray head = file.read(30 + 8 + mediaType.size());
    if (head.size() < 30 || !head.startsWith("PK\x03\x04"))
        return "not a zip";
    QStringList faults;
    // Offset 6 is the general-purpose flag word; bit 0x0008 means the sizes follow the data in a
    // descriptor.
    if (le16(head, 6) & 0x0008)
        faults << "data descriptor on the first entry";
    // Offset 8 is the compression method; 0 means stored.
    if (le16(head, 8) != 0)
        faults << "first entry compressed";
    // Offsets 26 and 28 hold the file name and extra field lengths; the name starts at 30.
    const int nameLength = le16(head, 26);
    if (le16(head, 28) != 0)
        faults << "extra field on the first entry";
    if (head.mid(30, nameLength) != "mimetype")
        faults << "first entry " + QString::fromUtf8(head.mid(30, nameLength));
    else if (head.mid(30 + nameLength, mediaType.size()) != mediaType)
        faults << "wrong media type";
    // Faults are joined with "; "; none gives an empty string.
    return faults.join("; ");
}

} // namespace odtfiles
