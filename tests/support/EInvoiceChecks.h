#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Checks of electronic invoices with the official EN 16931 artefacts (the CII schema with xmllint, the business
// rules' XSLT with Saxon-HE on Java) and of the PDF/A-3 files that carry them (read with qpdf).
namespace einvoice
{

// The folder of the artefacts: $CADRELLE_EN16931, else "shared/en16931" beside the source tree or one level up;
// empty when there is none.
QString artefactsFolder();
// Empty when the artefacts, xmllint, java and Saxon-HE are all there; otherwise what is missing (for QSKIP).
QString missingTools();

// xmllint over every file at once: its complaints, empty when each file follows the schema.
QStringList schemaErrors(const QStringList &files);
// The broken rules (failed assertions flagged fatal) of each file, "BR-CO-25 : text", from one run of Saxon over
// all the files; a file with an empty list breaks no rule. A file Saxon could not check has "(non vérifié)".
QHash<QString, QStringList> fatalAssertions(const QStringList &files);

// What a PDF/A-3 invoice file carries, as qpdf reads it.
struct PdfFacts {
    bool readable = false;
    QString version;               // "1.7"
    QStringList afNames;           // the attached-file entries listed in the catalogue's /AF
    QString relationship;          // /AFRelationship of the first one
    QString mimeType;              // /Subtype of its embedded file stream
    QByteArray attachment;         // its content
    QString xmp;                   // the catalogue's metadata
    bool metadataFiltered = false; // the metadata stream carries a /Filter
    bool outputIntent = false;     // an output intent with an ICC profile
    bool fontsEmbedded = false;    // every font descriptor has its font file
    int pages = 0;
};
PdfFacts inspectPdf(const QString &path);
// What keeps the file from being the PDF/A-3b carrier of `content` under `name` (one attachment, relationship Data,
// MIME text/xml, in /AF; fonts embedded; an sRGB output intent; unfiltered XMP saying part 3, conformance B);
// empty when nothing does.
QStringList pdfA3Faults(const PdfFacts &facts, const QString &name, const QByteArray &content);

// The text of the XMP element `name` of namespace `ns` (first one), empty when absent.
QString xmpValue(const QString &xmp, const QString &ns, const QString &name);

} // namespace einvoice
