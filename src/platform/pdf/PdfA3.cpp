// qpdf's own smart pointer gives way to std::shared_ptr
#define POINTERHOLDER_TRANSITION 4

#include "platform/pdf/PdfA3.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>

namespace platform::pdf
{

namespace
{

// The RDF namespace is shared by every Description, Bag, Seq and li element written below.
const QString RdfNs = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");

std::string bytes(const QString &text)
{
    // toStdString encodes as UTF-8, which is what qpdf's string setters here receive.
    return text.toStdString();
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// Reads a PDF held in memory; `data` must outlive the result's use.
void open(QPDF &qpdf, const QByteArray &data)
{
    // Warnings are silenced so that a damaged but readable file is still processed. Failures still
    // surface as exceptions.
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("document.pdf", data.constData(), static_cast<size_t>(data.size()));
}

Error unreadable(const std::exception &e)
{
    // Any qpdf exception is wrapped in platform::Error, keeping its message.
    return Error(QStringLiteral("Le fichier n'est pas un PDF lisible : %1").arg(QString::fromUtf8(e.what())));
}

// "D:20261213153411Z", "D:20261213153411+01'00'" as the XMP writes dates: "2026-12-13T15:34:11Z".
QString xmpDate(const QString &pdfDate)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^D:(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(?:(Z)|([+-])(\d{2})'?(\d{2})'?)?)"));
    const QRegularExpressionMatch m = form.match(pdfDate);
    if (!m.hasMatch())
        return {};
    QString zone = QStringLiteral("Z");
    // Capture 7 is a literal Z, and captures 8 to 10 are sign, hours and minutes. For example,
    // "+01'00'" becomes "+01:00". A date with no zone is given "Z". Text that does not match
    // yields an empty string, so the XMP property is left out.
    if (!m.captured(8).isEmpty())
        zone = m.captured(8) + m.captured(9) + QLatin1Char(':') + m.captured(10);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
               .arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5), m.captured(6)) +
           zone;
}

QString pdfDate(const QDateTime &moment)
{
    // The result is always UTC and ends in Z, which xmpDate turns back into an XMP date.
    return moment.toUTC().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"));
}

// The document information the metadata repeats: PDF/A wants both to say the same.
struct DocumentInfo {
    QString title, author, creator, producer, created, modified;
};

QString infoText(QPDFObjectHandle info, const char *key)
{
    // A missing key, a non-string value or a missing Info dictionary gives an empty string.
    if (!info.isDictionary() || !info.hasKey(key) || !info.getKey(key).isString())
        return {};
    return text(info.getKey(key).getUTF8Value());
}

// This makes sure an Info dictionary exists, reads the values the XMP must repeat, and dates the
// document. The creation date is only filled when absent, while the modification date is always
// set to now. The returned modified field is now as well, so Info and XMP agree.
DocumentInfo readAndDateInfo(QPDF &qpdf, const QString &now)
{
    QPDFObjectHandle trailer = qpdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        // The new dictionary is made indirect before the trailer refers to it.
        info = qpdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    DocumentInfo d{infoText(info, "/Title"),    infoText(info, "/Author"),       infoText(info, "/Creator"),
                   infoText(info, "/Producer"), infoText(info, "/CreationDate"), now};
    if (d.created.isEmpty()) {
        d.created = now;
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(bytes(now)));
    }
    info.replaceKey("/ModDate", QPDFObjectHandle::newString(bytes(now)));
    return d;
}

void writeExtensionSchemas(QXmlStreamWriter &xml, const QList<XmpExtension> &extensions)
{
    const QString ext = QStringLiteral("http://www.aiim.org/pdfa/ns/extension/");
    const QString schema = QStringLiteral("http://www.aiim.org/pdfa/ns/schema#");
    const QString property = QStringLiteral("http://www.aiim.org/pdfa/ns/property#");
    xml.writeStartElement(RdfNs, QStringLiteral("Description"));
    xml.writeNamespace(ext, QStringLiteral("pdfaExtension"));
    xml.writeNamespace(schema, QStringLiteral("pdfaSchema"));
    xml.writeNamespace(property, QStringLiteral("pdfaProperty"));
    // An empty rdf:about describes the document itself, as in each Description written here.
    xml.writeAttribute(RdfNs, QStringLiteral("about"), QString());
    xml.writeStartElement(ext, QStringLiteral("schemas"));
    xml.writeStartElement(RdfNs, QStringLiteral("Bag"));
    // Each custom schema is declared with its namespace, prefix and typed properties, so its
    // values written later are described in the metadata itself.
    for (const XmpExtension &e : extensions) {
        xml.writeStartElement(RdfNs, QStringLiteral("li"));
        xml.writeAttribute(RdfNs, QStringLiteral("parseType"), QStringLiteral("Resource"));
        xml.writeTextElement(schema, QStringLiteral("schema"), e.schema);
        xml.writeTextElement(schema, QStringLiteral("namespaceURI"), e.namespaceUri);
        xml.writeTextElement(schema, QStringLiteral("prefix"), e.prefix);
        xml.writeStartElement(schema, QStringLiteral("property"));
        xml.writeStartElement(RdfNs, QStringLiteral("Seq"));
        for (const XmpProperty &p : e.properties) {
            xml.writeStartElement(RdfNs, QStringLiteral("li"));
            xml.writeAttribute(RdfNs, QStringLiteral("parseType"), QStringLiteral("Resource"));
            xml.writeTextElement(property, QStringLiteral("name"), p.name);
            xml.writeTextElement(property, QStringLiteral("valueType"), p.valueType);
            xml.writeTextElement(property, QStringLiteral("category"), p.category);
            xml.writeTextElement(property, QStringLiteral("description"), p.description);
            xml.writeEndElement();
        }
        xml.writeEndElement(); // Seq
        xml.writeEndElement(); // property
        xml.writeEndElement(); // li
    }
    xml.writeEndElement(); // Bag
    xml.writeEndElement(); // schemas
    xml.writeEndElement(); // Description
}

// One rdf:Description holding simple properties of one namespace.
void writeProperties(QXmlStreamWriter &xml, const QString &ns, const QString &prefix,
                     const QList<std::pair<QString, QString>> &values)
{
    xml.writeStartElement(RdfNs, QStringLiteral("Description"));
    xml.writeNamespace(ns, prefix);
    xml.writeAttribute(RdfNs, QStringLiteral("about"), QString());
    for (const auto &[name, value] : values)
        if (!value.isEmpty())
            xml.writeTextElement(ns, name, value);
    xml.writeEndElement();
}

QByteArray xmpPacket(const DocumentInfo &info, const QList<XmpExtension> &extensions)
{
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    // The packet header begins with a byte-order mark inside the begin attribute, as XMP packets
    // carry it.
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("begin=\"") + QChar(0xFEFF) +
                                                                  QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
    xml.writeNamespace(RdfNs, QStringLiteral("rdf")); // on the next element
    xml.writeStartElement(RdfNs, QStringLiteral("RDF"));

    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    xml.writeStartElement(RdfNs, QStringLiteral("Description"));
    xml.writeNamespace(dc, QStringLiteral("dc"));
    xml.writeAttribute(RdfNs, QStringLiteral("about"), QString());
    // The title is written as a language alternative with an x-default entry. The author is
    // written as a one-item ordered list under dc:creator.
    if (!info.title.isEmpty()) {
        xml.writeStartElement(dc, QStringLiteral("title"));
        xml.writeStartElement(RdfNs, QStringLiteral("Alt"));
        xml.writeStartElement(RdfNs, QStringLiteral("li"));
        xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        xml.writeCharacters(info.title);
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!info.author.isEmpty()) {
        xml.writeStartElement(dc, QStringLiteral("creator"));
        xml.writeStartElement(RdfNs, QStringLiteral("Seq"));
        xml.writeTextElement(RdfNs, QStringLiteral("li"), info.author);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();

    writeProperties(xml, QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"),
                    {{QStringLiteral("CreatorTool"), info.creator},
                     {QStringLiteral("CreateDate"), xmpDate(info.created)},
                     {QStringLiteral("ModifyDate"), xmpDate(info.modified)},
                     {QStringLiteral("MetadataDate"), xmpDate(info.modified)}});
    writeProperties(xml, QStringLiteral("http://ns.adobe.com/pdf/1.3/"), QStringLiteral("pdf"),
                    {{QStringLiteral("Producer"), info.producer}});
    // This declares PDF/A-3, conformance level B.
    writeProperties(
        xml, QStringLiteral("http://www.aiim.org/pdfa/ns/id/"), QStringLiteral("pdfaid"),
        {{QStringLiteral("part"), QStringLiteral("3")}, {QStringLiteral("conformance"), QStringLiteral("B")}});
    // The extension schemas are written before the values that use them. Each extension's values
    // then get their own Description in its namespace.
    if (!extensions.isEmpty())
        writeExtensionSchemas(xml, extensions);
    for (const XmpExtension &e : extensions) {
        QList<std::pair<QString, QString>> values;
        for (const XmpProperty &p : e.properties)
            values.append({p.name, p.value});
        writeProperties(xml, e.namespaceUri, e.prefix, values);
    }
    xml.writeEndElement(); // RDF
    xml.writeEndElement(); // xmpmeta
    // end="w" closes the packet and marks it writable.
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return packet;
}

void replaceMetadata(QPDF &qpdf, const QByteArray &xmp)
{
    QPDFObjectHandle root = qpdf.getRoot();
    QPDFObjectHandle metadata = root.getKey("/Metadata");
    const std::string data(xmp.constData(), static_cast<size_t>(xmp.size()));
    if (!metadata.isStream()) {
        metadata = QPDFObjectHandle::newStream(&qpdf, data);
        root.replaceKey("/Metadata", metadata);
    } else {
        // An existing metadata stream keeps its object and gets the new bytes. Filter and decode
        // parameters are cleared because the new data is unfiltered.
        metadata.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle dict = metadata.getDict();
    // Type and Subtype are set in both branches, so a reused stream also carries them.
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
}

void attach(QPDF &qpdf, const EmbeddedFile &file, const QString &now, QPDFObjectHandle &af)
{
    // A file without a valid modification time takes the conversion time for both of its dates.
    const QString date = file.modified.isValid() ? pdfDate(file.modified) : now;
    auto stream = QPDFEFStreamObjectHelper::createEFStream(
        qpdf, std::string(file.content.constData(), static_cast<size_t>(file.content.size())));
    // The MIME type is stored as the stream's subtype.
    stream.setSubtype(bytes(file.mimeType));
    stream.setCreationDate(bytes(date));
    stream.setModDate(bytes(date));
    // the dates made the parameters dictionary: its size and checksum join them
    QPDFObjectHandle params = stream.getObjectHandle().getDict().getKey("/Params");
    params.replaceKey("/Size", QPDFObjectHandle::newInteger(file.content.size()));
    const QByteArray md5 = QCryptographicHash::hash(file.content, QCryptographicHash::Md5);
    // The checksum is the raw 16-byte MD5 digest of the content, stored as a PDF string.
    params.replaceKey("/CheckSum", QPDFObjectHandle::newString(md5.toStdString()));
    auto spec = QPDFFileSpecObjectHelper::createFileSpec(qpdf, bytes(file.name), stream);
    if (!file.description.isEmpty())
        spec.setDescription(bytes(file.description));
    // The relationship is written as a name, so "Data" becomes /Data.
    spec.getObjectHandle().replaceKey("/AFRelationship", QPDFObjectHandle::newName("/" + bytes(file.relationship)));
    // The name tree is keyed by file name, so a file with the same name as an existing one
    // replaces it there.
    QPDFEmbeddedFileDocumentHelper(qpdf).replaceEmbeddedFile(bytes(file.name), spec);
    // The file spec is also listed in the catalog's /AF array, which ties the attachment to the
    // document.
    af.appendItem(spec.getObjectHandle());
}

QByteArray written(QPDF &qpdf)
{
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    // The output is raised to at least PDF 1.7 and written without object streams, so every object
    // appears at top level.
    writer.setMinimumPDFVersion("1.7");
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    // The writer's buffer is copied into the QByteArray before the writer goes away.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

} // namespace

// All dates use one timestamp taken once. Files are attached before the metadata is replaced, and
// the XMP is built from the Info values read earlier. Errors already of type Error pass through
// unchanged, and any other exception becomes an "unreadable PDF" Error.
QByteArray ToPdfA3(const QByteArray &pdf, const PdfA3Content &content)
{
    try {
        QPDF qpdf;
        open(qpdf, pdf);
        const QString now = pdfDate(QDateTime::currentDateTimeUtc());
        const DocumentInfo info = readAndDateInfo(qpdf, now);
        QPDFObjectHandle root = qpdf.getRoot();
        QPDFObjectHandle af = root.getKey("/AF");
        // A missing or non-array /AF is replaced by a new indirect array in the catalog.
        if (!af.isArray()) {
            af = qpdf.makeIndirectObject(QPDFObjectHandle::newArray());
            root.replaceKey("/AF", af);
        }
        for (const EmbeddedFile &file : content.files)
            attach(qpdf, file, now, af);
        replaceMetadata(qpdf, xmpPacket(info, content.extensions));
        return written(qpdf);
    } catch (const Error &) {
        throw;
    } catch (const std::exception &e) {
        throw unreadable(e);
    }
}

QList<EmbeddedFile> EmbeddedFiles(const QByteArray &pdf)
{
    QList<EmbeddedFile> files;
    try {
        QPDF qpdf;
        open(qpdf, pdf);
        QPDFEmbeddedFileDocumentHelper helper(qpdf);
        for (const auto &[key, spec] : helper.getEmbeddedFiles()) {
            QPDFObjectHandle stream = spec->getEmbeddedFileStream();
            // Specs without an embedded stream are skipped.
            if (!stream.isStream())
                continue;
            EmbeddedFile file;
            file.name = text(spec->getFilename());
            // When the spec names no file, the name-tree key stands in as the name.
            if (file.name.isEmpty())
                file.name = text(key);
            file.description = text(spec->getDescription());
            QPDFObjectHandle relationship = spec->getObjectHandle().getKey("/AFRelationship");
            // The name's leading slash is dropped, so /Data reads back as "Data". Without the key,
            // the relationship is empty.
            file.relationship = relationship.isName() ? text(relationship.getName()).mid(1) : QString();
            file.mimeType = text(QPDFEFStreamObjectHelper(stream).getSubtype());
            // qpdf_dl_all decodes every filter, so content holds the file's original bytes.
            const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
            file.content =
                QByteArray(reinterpret_cast<const char *>(data->getBuffer()), static_cast<qsizetype>(data->getSize()));
            files << file;
        }
    } catch (const std::exception &e) {
        throw unreadable(e);
    }
    // The list is sorted by file name, which may differ from the name-tree key order that qpdf
    // returns.
    std::sort(files.begin(), files.end(), [](const EmbeddedFile &a, const EmbeddedFile &b) { return a.name < b.name; });
    return files;
}

// This is true when "%PDF-" appears anywhere in the first 1024 bytes. Empty data gives false.
bool LooksLikePdf(const QByteArray &data)
{
    // the header may follow a little garbage: readers look for it in the first kilobyte
    return data.left(1024).contains("%PDF-");
}

} // namespace platform::pdf
