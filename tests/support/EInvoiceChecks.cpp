// qpdf's own smart pointer gives way to std::shared_ptr
#define POINTERHOLDER_TRANSITION 4

#include "EInvoiceChecks.h"

#include "TestPaths.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace einvoice
{

namespace
{

// Fixed location of the Saxon jar; missingTools reports it when it is absent.
const char *const SaxonJar = "/usr/share/java/Saxon-HE.jar";

// Meaningful only when artefactsFolder is not empty.
QString schema()
{
    return artefactsFolder() + QStringLiteral("/cii-d16b/CrossIndustryInvoice_100pD16B.xsd");
}

QString rules()
{
    return artefactsFolder() + QStringLiteral("/EN16931-CII-validation.xslt");
}

// Standard output and standard error are merged into one text. The wait is capped at 600000 ms
// (ten minutes); on timeout there is only a warning, and whatever was printed so far is returned.
// status gets the exit code after a normal exit and -1 after a crash.
QString run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        qWarning() << program << "did not finish";
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

} // namespace

// The first candidate that holds the XSLT wins: the environment variable, then two folders derived
// from the test data folder. For example, with CADRELLE_TEST_DATA_DIR = /src/tests/data, source is
// /src/tests and the candidates are /src/shared/en16931 and /shared/en16931.
QString artefactsFolder()
{
    QStringList candidates;
    if (qEnvironmentVariableIsSet("CADRELLE_EN16931"))
        candidates << qEnvironmentVariable("CADRELLE_EN16931");
    const QString source = QDir(QString(CADRELLE_TEST_DATA_DIR) + QStringLiteral("/..")).absolutePath();
    candidates << source + QStringLiteral("/../shared/en16931") << source + QStringLiteral("/../../shared/en16931");
    for (const QString &folder : candidates)
        if (QFileInfo::exists(folder + QStringLiteral("/EN16931-CII-validation.xslt")))
            return QDir(folder).absolutePath();
    return {};
}

// Each absent piece is named along with the package that provides it, for example "manquent :
// xmllint (libxml2-utils), java (default-jre-headless)".
QString missingTools()
{
    QStringList missing;
    if (artefactsFolder().isEmpty())
        missing << QStringLiteral("les artefacts EN 16931 (../shared/en16931 ou $CADRELLE_EN16931)");
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        missing << QStringLiteral("xmllint (libxml2-utils)");
    if (QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())
        missing << QStringLiteral("java (default-jre-headless)");
    if (!QFileInfo::exists(QString::fromLatin1(SaxonJar)))
        missing << QStringLiteral("Saxon-HE (libsaxonhe-java)");
    return missing.isEmpty() ? QString() : QStringLiteral("manquent : ") + missing.join(QStringLiteral(", "));
}

// One xmllint run checks all files. Exit status 0 means all of them validated. Otherwise each
// valid file still prints a line ending in " validates", so those lines are dropped and the rest
// are complaints.
QStringList schemaErrors(const QStringList &files)
{
    int status = 0;
    const QString out =
        run(QStringLiteral("xmllint"),
            QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), schema()} + files, &status);
    if (status == 0)
        return {};
    QStringList complaints;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.endsWith(QLatin1String(" validates")))
            complaints << line;
    return complaints;
}

QHash<QString, QStringList> fatalAssertions(const QStringList &files)
{
    QHash<QString, QStringList> result;
    // The temporary folder and the copies in it are removed when the function returns.
    QTemporaryDir work;
    const QString in = work.filePath(QStringLiteral("in"));
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    QHash<QString, QString> names; // copy name -> file
    // Each file is copied under its index ("0.xml", "1.xml"…), so two inputs with the same base
    // name cannot overwrite each other in out/; names maps each report back to its path. A path
    // given twice is checked twice but keeps only one entry in the result.
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QStringLiteral("%1.xml").arg(i);
        QFile::copy(files[i], in + QLatin1Char('/') + name);
        names.insert(name, files[i]);
    }
    // Saxon is given the whole in/ folder and writes one SVRL report per input, under the same
    // name, into out/.
    const QString log =
        run(QStringLiteral("java"),
            {QStringLiteral("-cp"), QString::fromLatin1(SaxonJar), QStringLiteral("net.sf.saxon.Transform"),
             QStringLiteral("-s:") + in, QStringLiteral("-xsl:") + rules(), QStringLiteral("-o:") + out});
    const QString svrl = QStringLiteral("http://purl.oclc.org/dsdl/svrl");
    for (auto it = names.begin(); it != names.end(); ++it) {
        QFile report(out + QLatin1Char('/') + it.key());
        QDomDocument document;
        // A report that is missing or not XML means Saxon failed on that file, so its entry
        // carries the first 2000 characters of Saxon's log.
        if (!report.open(QIODevice::ReadOnly) || !document.setContent(&report, true)) {
            result.insert(it.value(), {QStringLiteral("(non vérifié) ") + log.left(2000)});
            continue;
        }
        QStringList broken;
        const QDomNodeList asserts = document.elementsByTagNameNS(svrl, QStringLiteral("failed-assert"));
        for (int i = 0; i < asserts.size(); ++i) {
            const QDomElement a = asserts.at(i).toElement();
            // Only assertions flagged "fatal" count; the others are ignored. Each kept one becomes
            // "id : text" with whitespace collapsed.
            if (a.attribute(QStringLiteral("flag")) == QLatin1String("fatal"))
                broken << a.attribute(QStringLiteral("id")) + QStringLiteral(" : ") + a.text().simplified();
        }
        result.insert(it.value(), broken);
    }
    return result;
}

// Any qpdf exception ends reading with a warning, leaving the facts gathered up to that point.
// readable becomes true only after processFile succeeds.
PdfFacts inspectPdf(const QString &path)
{
    PdfFacts facts;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.toLocal8Bit().constData());
        facts.readable = true;
        facts.version = QString::fromStdString(pdf.getPDFVersion());
        facts.pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle af = root.getKey("/AF");
        if (af.isArray()) {
            for (int i = 0; i < af.getArrayNItems(); ++i) {
                QPDFObjectHandle spec = af.getArrayItem(i);
                // The Unicode name /UF is used when present, else /F.
                facts.afNames << QString::fromStdString(spec.getKey("/UF").isString()
                                                            ? spec.getKey("/UF").getUTF8Value()
                                                            : spec.getKey("/F").getUTF8Value());
                // Only the first entry supplies the relationship, MIME type and content; the later
                // ones add only their names.
                if (i > 0)
                    continue;
                if (spec.getKey("/AFRelationship").isName())
                    facts.relationship = QString::fromStdString(spec.getKey("/AFRelationship").getName());
                QPDFObjectHandle stream = spec.getKey("/EF").getKey("/F");
                if (stream.isStream()) {
                    QPDFObjectHandle subtype = stream.getDict().getKey("/Subtype");
                    if (subtype.isName())
                        facts.mimeType = QString::fromStdString(subtype.getName());
                    // qpdf_dl_all fully decodes the stream, so attachment holds the plain bytes to
                    // compare with the expected XML.
                    const auto data = stream.getStreamData(qpdf_dl_all);
                    facts.attachment =
                        QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
                }
            }
        }
        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (metadata.isStream()) {
            facts.metadataFiltered = metadata.getDict().hasKey("/Filter");
            const auto data = metadata.getStreamData(qpdf_dl_all);
            facts.xmp =
                QString::fromUtf8(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
        }
        QPDFObjectHandle intents = root.getKey("/OutputIntents");
        // Only the first output intent is checked, and it must hold a profile stream.
        facts.outputIntent = intents.isArray() && intents.getArrayNItems() > 0 &&
                             intents.getArrayItem(0).getKey("/DestOutputProfile").isStream();
        bool sawFont = false;
        bool allEmbedded = true;
        // Every object in the file is scanned for font descriptors, wherever it is used.
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/FontDescriptor"))
                continue;
            sawFont = true;
            allEmbedded = allEmbedded &&
                          (object.hasKey("/FontFile") || object.hasKey("/FontFile2") || object.hasKey("/FontFile3"));
        }
        // A file with no font descriptor at all also gets false.
        facts.fontsEmbedded = sawFont && allEmbedded;
    } catch (const std::exception &e) {
        qWarning() << "qpdf:" << e.what();
    }
    return facts;
}

// An unreadable file gives the single fault "illisible". Otherwise each failed check adds a label
// with the value found; for example, two attachments a.xml and b.xml give "/AF : a.xml,b.xml".
QStringList pdfA3Faults(const PdfFacts &facts, const QString &name, const QByteArray &content)
{
    if (!facts.readable)
        return {QStringLiteral("illisible")};
    QStringList faults;
    auto expect = [&](bool ok, const QString &what) {
        if (!ok)
            faults << what;
    };
    const QString pdfaId = QStringLiteral("http://www.aiim.org/pdfa/ns/id/");
    expect(facts.afNames == QStringList{name}, QStringLiteral("/AF : ") + facts.afNames.join(QLatin1Char(',')));
    expect(facts.relationship == QLatin1String("/Data"), QStringLiteral("/AFRelationship ") + facts.relationship);
    expect(facts.mimeType == QLatin1String("/text/xml"), QStringLiteral("/Subtype ") + facts.mimeType);
    expect(facts.attachment == content, QStringLiteral("pièce jointe différente"));
    expect(facts.outputIntent, QStringLiteral("pas de profil de sortie"));
    expect(facts.fontsEmbedded, QStringLiteral("polices non incluses"));
    expect(!facts.metadataFiltered, QStringLiteral("XMP compressé"));
    expect(xmpValue(facts.xmp, pdfaId, QStringLiteral("part")) == QLatin1String("3"), QStringLiteral("pdfaid:part"));
    expect(xmpValue(facts.xmp, pdfaId, QStringLiteral("conformance")) == QLatin1String("B"),
           QStringLiteral("pdfaid:conformance"));
    return faults;
}

// Parsed with namespaces; XMP that does not parse, or that lacks the element, gives an empty
// string.
QString xmpValue(const QString &xmp, const QString &ns, const QString &name)
{
    QDomDocument document;
    if (!document.setContent(xmp, true))
        return {};
    const QDomNodeList nodes = document.elementsByTagNameNS(ns, name);
    return nodes.isEmpty() ? QString() : nodes.at(0).toElement().text().trimmed();
}

} // namespace einvoice
