#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// PDF/A-3 documents with files attached: what Qt's PDF writer produces in its PDF/A-1b mode (fonts embedded, an sRGB
// output intent) is turned into a PDF/A-3b file carrying attachments and metadata of its own, and the files attached
// to any PDF are read back.
namespace platform::pdf
{

// A file carried inside a PDF.
struct EmbeddedFile {
    QString name;     // as the reader shows it: "factur-x.xml"
    QString mimeType; // "text/xml"
    QString description;
    // How the file relates to the document: "Data" (the data the pages show), "Source", "Alternative",
    // "Supplement" or "Unspecified".
    QString relationship = QStringLiteral("Data");
    QDateTime modified; // the moment of writing when invalid
    QByteArray content;
};

// A property of an XMP extension schema, with its value in the document.
struct XmpProperty {
    QString name;
    QString value;
    QString description;
    QString valueType = QStringLiteral("Text");
    QString category = QStringLiteral("external");
};

// An XMP schema the PDF/A standard does not know: declared in the metadata's extension schemas and filled in.
struct XmpExtension {
    QString schema; // its name in words
    QString namespaceUri;
    QString prefix;
    QList<XmpProperty> properties;
};

// What a PDF/A-3 file carries besides its pages.
struct PdfA3Content {
    QList<EmbeddedFile> files; // each listed in the catalogue's /AF and in its embedded files
    QList<XmpExtension> extensions;
};

// The PDF/A-1b document `pdf` written by QPdfWriter, as a PDF/A-3b document: the files attached, listed in the
// catalogue's /AF, and the XMP metadata written anew (its title, creator, producer and dates kept, part 3,
// conformance B, the extension schemas). Raises platform::Error when `pdf` cannot be read.
QByteArray ToPdfA3(const QByteArray &pdf, const PdfA3Content &content);

// The files attached to a PDF (its embedded-files name tree), in name order. Raises platform::Error when the data
// is no PDF that can be read.
QList<EmbeddedFile> EmbeddedFiles(const QByteArray &pdf);

// Whether the data starts as a PDF file does.
bool LooksLikePdf(const QByteArray &data);

} // namespace platform::pdf
