#include "platform/office/OdtDocument.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace platform
{

namespace
{

const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kContent = QStringLiteral("content.xml");
const QString kMimetype = QStringLiteral("mimetype");
const QByteArray kTextMimetype = "application/vnd.oasis.opendocument.text";

QString unreadable(const QString &path)
{
    return QStringLiteral("Le document « %1 » est illisible : ce n'est pas un document texte OpenDocument.")
        .arg(QDir::toNativeSeparators(path));
}

QString unwritable(const QString &path)
{
    return QStringLiteral("Impossible d'enregistrer le document « %1 ».").arg(QDir::toNativeSeparators(path));
}

// Characters that XML 1.0 does not allow in a document.
bool isXmlChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r';
}

QString escaped(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return QStringLiteral("&amp;");
    case u'<':
        return QStringLiteral("&lt;");
    case u'>':
        return QStringLiteral("&gt;");
    default:
        return QString(c);
    }
}

// The markup of a text inserted in a paragraph, with `p` the prefix of the text namespace ("text:"). Spaces
// that the word processor would collapse with their neighbours (a run, or a space at either end of the
// insertion or next to a line break or a tab) are written as text:s.
QString textMarkup(const QString &text, const QString &p)
{
    QString out;
    bool atStart = true; // at the start of the insertion, or after a line break or a tab
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ') {
            qsizetype run = 1;
            while (i + run < text.size() && text.at(i + run) == u' ')
                ++run;
            i += run - 1;
            const bool atEnd = i + 1 == text.size();
            qsizetype encoded = run;
            if (!atStart && !atEnd) {
                out += u' ';
                --encoded;
            }
            if (encoded == 1)
                out += QStringLiteral("<%1s/>").arg(p);
            else if (encoded > 1)
                out += QStringLiteral("<%1s %1c=\"%2\"/>").arg(p).arg(encoded);
            atStart = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += QStringLiteral("<%1line-break/>").arg(p);
            atStart = true;
        } else if (c == u'\t') {
            out += QStringLiteral("<%1tab/>").arg(p);
            atStart = true;
        } else if (isXmlChar(c)) {
            out += escaped(c);
            atStart = false;
        }
    }
    return out;
}

QuaZipNewInfo newInfo(const QuaZipFileInfo64 &info)
{
    QuaZipNewInfo result(info);
    result.extraLocal.clear(); // sizes are written anew: extra records (zip64 sizes) would no longer match
    result.extraGlobal.clear();
    return result;
}

} // namespace

struct OdtDocument::Entry {
    QuaZipFileInfo64 info;
    QByteArray raw;  // the bytes as stored in the zip (compressed)
    QByteArray data; // uncompressed, for mimetype and content.xml only
    int level = 0;   // compression level read from the entry's flags
};

struct OdtDocument::Mark {
    QString name;
    QString prefix;       // prefix of the text namespace at this place, with its colon
    qsizetype after = -1; // offset in content_ just after the bookmark or after the end of its range
};

OdtDocument::OdtDocument(const QString &path) : path_(path)
{
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Le document « %1 » est introuvable.").arg(QDir::toNativeSeparators(path)));
    read();
}

OdtDocument::~OdtDocument() = default;

void OdtDocument::read()
{
    QuaZip zip(path_);
    if (!zip.open(QuaZip::mdUnzip))
        throw Error(unreadable(path_));
    bool hasContent = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        auto entry = std::make_unique<Entry>();
        if (!zip.getCurrentFileInfo(&entry->info))
            throw Error(unreadable(path_));
        int method = 0;
        QuaZipFile raw(&zip);
        if (!raw.open(QIODevice::ReadOnly, &method, &entry->level, true))
            throw Error(unreadable(path_));
        entry->raw = raw.readAll();
        raw.close();
        const QString &name = entry->info.name;
        if (name == kContent || name == kMimetype) {
            QuaZipFile file(&zip);
            if (!file.open(QIODevice::ReadOnly))
                throw Error(unreadable(path_));
            entry->data = file.readAll();
            file.close();
            if (file.getZipError() != UNZ_OK)
                throw Error(unreadable(path_));
        }
        if (name == kContent) {
            hasContent = true;
            content_ = QString::fromUtf8(entry->data);
        }
        entries_.push_back(std::move(entry));
    }
    if (zip.getZipError() != UNZ_OK || !hasContent)
        throw Error(unreadable(path_));
    scanBookmarks(); // a body that is not well-formed XML fails here, when the template is read
}

std::vector<OdtDocument::Mark> OdtDocument::scanBookmarks() const
{
    std::vector<Mark> marks;
    QHash<QString, std::size_t> openRanges; // bookmark-start waiting for its end
    constexpr std::size_t none = std::size_t(-1);
    std::size_t pending = none; // the bookmark element being read, completed at its end tag
    QXmlStreamReader xml(content_);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.namespaceUri() == kTextNs) {
            const auto local = xml.name();
            const QString name = xml.attributes().value(kTextNs, QStringLiteral("name")).toString();
            const QString prefix = xml.prefix().isEmpty() ? QString() : xml.prefix().toString() + u':';
            if (local == u"bookmark" || local == u"bookmark-start") {
                marks.push_back({name, prefix, -1});
                pending = marks.size() - 1;
                if (local == u"bookmark-start")
                    openRanges.insert(name, marks.size() - 1);
            } else if (local == u"bookmark-end" && openRanges.contains(name)) {
                pending = openRanges.take(name);
            }
        } else if (token == QXmlStreamReader::EndElement && pending != none) {
            marks[pending].after = xml.characterOffset();
            pending = none;
        }
    }
    if (xml.hasError())
        throw Error(QStringLiteral("Le contenu du document « %1 » est mal formé : %2")
                        .arg(QDir::toNativeSeparators(path_), xml.errorString()));
    return marks;
}

QStringList OdtDocument::bookmarks() const
{
    QStringList names;
    for (const Mark &mark : scanBookmarks())
        names << mark.name;
    return names;
}

bool OdtDocument::hasBookmark(const QString &name) const
{
    return bookmarks().contains(name);
}

void OdtDocument::insertAfterBookmark(const QString &name, const QString &text)
{
    for (const Mark &mark : scanBookmarks()) {
        if (mark.name == name) {
            content_.insert(mark.after, textMarkup(text, mark.prefix));
            return;
        }
    }
    throw Error(QStringLiteral("Le signet « %1 » n'existe pas dans le document « %2 ».")
                    .arg(name, QDir::toNativeSeparators(path_)));
}

void OdtDocument::saveAs(const QString &path) const
{
    const QString partial = path + QStringLiteral(".part");
    try {
        writeEntries(partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        throw Error(unwritable(path));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw Error(unwritable(path));
    }
}

void OdtDocument::writeEntries(const QString &zipPath) const
{
    QuaZip zip(zipPath);
    zip.setDataDescriptorWritingEnabled(false); // sizes in the local headers: the mimetype entry stays plain
    if (!zip.open(QuaZip::mdCreate))
        throw Error(unwritable(zipPath.chopped(5)));
    auto write = [&](const QuaZipNewInfo &info, const QByteArray &bytes, quint32 crc, int method, int level, bool raw) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, info, nullptr, crc, method, level, raw) ||
            file.write(bytes) != bytes.size())
            throw Error(unwritable(zipPath.chopped(5)));
        file.close();
        if (file.getZipError() != ZIP_OK)
            throw Error(unwritable(zipPath.chopped(5)));
    };

    // The mimetype first, stored: what makes the file an OpenDocument one.
    const auto mimetype =
        std::find_if(entries_.begin(), entries_.end(), [](const auto &e) { return e->info.name == kMimetype; });
    if (mimetype != entries_.end())
        write(newInfo((*mimetype)->info), (*mimetype)->data, 0, 0, 0, false);
    else
        write(QuaZipNewInfo(kMimetype), kTextMimetype, 0, 0, 0, false);

    for (const auto &entry : entries_) {
        const QuaZipFileInfo64 &info = entry->info;
        if (info.name == kMimetype)
            continue;
        if (info.name == kContent) {
            write(newInfo(info), content_.toUtf8(), 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false);
            continue;
        }
        QuaZipNewInfo copy = newInfo(info);
        copy.uncompressedSize = static_cast<ulong>(info.uncompressedSize);
        write(copy, entry->raw, info.crc, info.method, entry->level, true);
    }
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        throw Error(unwritable(zipPath.chopped(5)));
}

} // namespace platform
