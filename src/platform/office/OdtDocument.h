#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform
{

// An OpenDocument text file held in memory to fill the bookmarks of a template. The zip entries are kept as
// they were read (their compressed bytes included); only the body, "content.xml", changes. Failures raise
// platform::Error with a French text.
class OdtDocument
{
public:
    // Reads the whole file.
    explicit OdtDocument(const QString &path);
    ~OdtDocument();
    OdtDocument(const OdtDocument &) = delete;
    OdtDocument &operator=(const OdtDocument &) = delete;

    const QString &path() const { return path_; }

    // Names of the body's bookmarks in document order: point bookmarks (text:bookmark) and ranges
    // (text:bookmark-start … text:bookmark-end).
    QStringList bookmarks() const;
    bool hasBookmark(const QString &name) const;

    // Inserts text right after the bookmark (after the end of a range). The text is escaped; a line break
    // ("\n", "\r\n" or "\r") becomes text:line-break, a tab text:tab, and runs of spaces are kept. A second
    // insertion after the same bookmark goes before the first one. Raises platform::Error when the bookmark
    // does not exist.
    void insertAfterBookmark(const QString &name, const QString &text);

    // The body as it stands, with the insertions made so far.
    const QString &contentXml() const { return content_; }

    // Writes the document as an .odt file: "mimetype" first and stored uncompressed, the other entries in
    // their order and byte for byte, content.xml with the insertions. An existing file is replaced only once
    // the new one is complete.
    void saveAs(const QString &path) const;

private:
    struct Entry;
    struct Mark;

    void read();
    std::vector<Mark> scanBookmarks() const;
    void writeEntries(const QString &zipPath) const;

    QString path_;
    QString content_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace platform
