/*
 * Tests OdtDocument on small OpenDocument text packages that the odtfiles helpers write into a
 * temporary folder. The tests cover listing bookmarks, inserting text right after a bookmark,
 * saving a copy, and the French errors for an unknown bookmark, an unwritable target and
 * unreadable input. Each test writes kBody or a hand-made zip, opens it, then checks the result in
 * one of two ways: through OdtDocument itself (bookmarks, contentXml), or by reading the saved zip
 * back with odtfiles and QuaZip. Insertion checks compare the text after a bookmark before and
 * after the change, so they hold whatever the template already had there.
 */
#include "ErrorOf.h"
#include "OdtFiles.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/office/OdtDocument.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <quazip/quazip.h>

using platform::OdtDocument;

namespace
{

// Point bookmarks, a range and texts around them; "après" stays after the inserted values.
const QString kBody = "<text:p>Nom :<text:bookmark text:name=\"nom\"/> après</text:p>"
                      "<text:p><text:bookmark-start text:name=\"plage\"/>modèle<text:bookmark-end "
                      "text:name=\"plage\"/>, fin</text:p>"
                      "<text:p>É<text:span>ü<text:bookmark text:name=\"dans\"/></text:span></text:p>"
                      "<text:p><text:bookmark text:name=\"vide\"></text:bookmark></text:p>";

// The central-directory facts of one zip entry that show whether it was copied as stored rather
// than re-encoded: compression method, CRC-32 of the uncompressed data, and compressed size.
struct ZipEntryInfo {
    QString name;
    quint16 method;
    quint32 crc;
    quint64 compressedSize;
};

// Returns the entries in the archive's directory order, so index i in two such lists compares the
// same position in two archives.
QList<ZipEntryInfo> entryInfos(const QString &path)
{
    QuaZip zip(path);
    zip.open(QuaZip::mdUnzip);
    QList<ZipEntryInfo> infos;
    for (const QuaZipFileInfo64 &i : zip.getFileInfoList64())
        infos.append({i.name, i.method, i.crc, i.compressedSize});
    return infos;
}

} // namespace

class TestOdtDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // kBody holds its bookmarks in the order nom, plage, dans, vide. The list must follow that
    // order and name the range once, even though it has both a start and an end element.
    // hasBookmark compares names exactly: "Nom" is only paragraph text, not the bookmark "nom".
    void listsPointBookmarksAndRangesInDocumentOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        odtfiles::writeOdt(path, kBody);
        OdtDocument doc(path);
        QCOMPARE(doc.bookmarks(), (QStringList{"nom", "plage", "dans", "vide"}));
        QVERIFY(doc.hasBookmark("plage"));
        QVERIFY(!doc.hasBookmark("Nom"));
    }

    // Each row pairs a bookmark with a value that must read back unchanged apart from CRLF. The
    // values cover markup characters and an existing entity, line breaks, runs of spaces, a space
    // before a break, a tab, and a character needing a UTF-16 surrogate pair. The last three rows
    // target the other bookmark shapes in kBody: a range end, a point inside a span, and an
    // element with an explicit end tag.
    void insertedTextSitsRightAfterTheBookmark_data()
    {
        QTest::addColumn<QString>("bookmark");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "nom"
                               << "Dupont";
        QTest::newRow("markup characters") << "nom"
                                           << "<&> \"Fils\" l'Aîné &amp;";
        QTest::newRow("line breaks") << "nom"
                                     << "ligne 1\nligne 2\r\nligne 3";
        QTest::newRow("runs of spaces") << "nom"
                                        << "  a   b ";
        QTest::newRow("space before a line break") << "nom"
                                                   << "a \n b";
        QTest::newRow("tab") << "nom"
                             << "a\tb";
        QTest::newRow("beyond the basic plane") << "nom"
                                                << "camion 🚚 ✓";
        QTest::newRow("after a range") << "plage"
                                       << "valeur";
        QTest::newRow("inside a span, after accents") << "dans"
                                                      << "x";
        QTest::newRow("empty element with an end tag") << "vide"
                                                       << "rempli";
    }
    void insertedTextSitsRightAfterTheBookmark()
    {
        QFETCH(QString, bookmark);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        odtfiles::writeOdt(path, kBody);
        // Captures whatever already follows the bookmark, so one check fits every shape; for "nom"
        // this is " après".
        const QString before = odtfiles::textAfterBookmark(odtfiles::entry(path, "content.xml"), bookmark);

        OdtDocument doc(path);
        doc.insertAfterBookmark(bookmark, text);
        doc.saveAs(dir.filePath("out.odt"));

        const QString content = odtfiles::entry(dir.filePath("out.odt"), "content.xml");
        // A CRLF reads back as one line break, so the expectation folds it: "ligne 1\nligne
        // 2\r\nligne 3" is expected as "ligne 1\nligne 2\nligne 3". Lone LF, tabs and spaces must
        // come back as given.
        QString expected = text;
        expected.replace("\r\n", "\n");
        // The value sits directly after the bookmark and before the old text: inserting "x" at
        // "nom" makes the text after it read "x après".
        QCOMPARE(odtfiles::textAfterBookmark(content, bookmark), expected + before);
        // The other bookmarks are where they were.
        QCOMPARE(OdtDocument(dir.filePath("out.odt")).bookmarks(), (QStringList{"nom", "plage", "dans", "vide"}));
    }

    // Each insertion goes right after the bookmark, so a later one lands in front of the earlier:
    // B then A gives "AB après". contentXml already reflects insertions before any save.
    void secondInsertionGoesBeforeTheFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        odtfiles::writeOdt(path, kBody);
        OdtDocument doc(path);
        doc.insertAfterBookmark("nom", "B");
        doc.insertAfterBookmark("nom", "A");
        QCOMPARE(odtfiles::textAfterBookmark(doc.contentXml(), "nom"), QString("AB après"));
    }

    // An unknown name raises platform::Error quoting the bookmark and the source path. The content
    // XML must be left exactly as it was, so the check happens before anything is changed.
    void unknownBookmarkIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        odtfiles::writeOdt(path, kBody);
        OdtDocument doc(path);
        const QString before = doc.contentXml();
        QCOMPARE(errorOf<platform::Error>([&] { doc.insertAfterBookmark("fax", "x"); }),
                 "Le signet « fax » n'existe pas dans le document « " + path + " ».");
        QCOMPARE(doc.contentXml(), before);
    }

    // The template puts mimetype second and compressed, and stores the picture and a folder entry
    // uncompressed. After saving, mimetype must come first and the container fault must be gone,
    // while each other entry keeps its place and its stored bytes.
    void savedFileKeepsEveryOtherEntryAndPutsMimetypeFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        // A generator seeded with 7 gives the same 4096 picture bytes on every run.
        QByteArray picture(4096, '\0');
        QRandomGenerator gen(7);
        for (char &c : picture)
            c = static_cast<char>(gen.bounded(256));
        // A template written carelessly: mimetype second and compressed, a stored picture.
        odtfiles::writeZip(path, {{"content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:"
                                                  "opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:"
                                                  "opendocument:xmlns:text:1.0\"><office:body><office:text><text:p>"
                                                  "<text:bookmark text:name=\"a\"/></text:p></office:text>"
                                                  "</office:body></office:document-content>"},
                                  {"mimetype", "application/vnd.oasis.opendocument.text"},
                                  {"styles.xml", QByteArray(2000, 'x')},
                                  {"Pictures/logo.png", picture, true},
                                  {"Configurations2/", QByteArray(), true},
                                  {"META-INF/manifest.xml", "<manifest/>"}});
        // Precondition: the template really is a faulty container; otherwise the later check that
        // the fault is gone would prove nothing.
        QVERIFY(!odtfiles::odfContainerFault(path).isEmpty());

        OdtDocument doc(path);
        doc.insertAfterBookmark("a", "valeur");
        const QString out = dir.filePath("out.odt");
        doc.saveAs(out);

        QCOMPARE(odtfiles::odfContainerFault(out), QString());
        QCOMPARE(odtfiles::entryNames(out), (QStringList{"mimetype", "content.xml", "styles.xml", "Pictures/logo.png",
                                                         "Configurations2/", "META-INF/manifest.xml"}));
        // Indexes 2 to 5 are styles.xml, the picture, the folder entry and the manifest, at the
        // same positions in both archives. Indexes 0 and 1 hold content.xml and mimetype in the
        // input, which the save rewrites and reorders, so they are left out.
        const auto in = entryInfos(path);
        const auto written = entryInfos(out);
        // Equal method, CRC and compressed size show a raw copy rather than a re-encoded one; the
        // decompressed bytes are compared as well.
        for (int i = 2; i < 6; ++i) { // copied as they were stored: same method, same compressed bytes
            QCOMPARE(written[i].name, in[i].name);
            QCOMPARE(written[i].method, in[i].method);
            QCOMPARE(written[i].crc, in[i].crc);
            QCOMPARE(written[i].compressedSize, in[i].compressedSize);
            QCOMPARE(odtfiles::entry(out, in[i].name), odtfiles::entry(path, in[i].name));
        }
        QCOMPARE(odtfiles::textAfterBookmark(odtfiles::entry(out, "content.xml"), "a"), QString("valeur"));
    }

    // Saving over an existing non-ODF file replaces it with a valid container. Saving into a
    // folder that doesn't exist raises the French save error.
    void saveReplacesAnExistingFileAndFailsCleanlyInAMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        odtfiles::writeOdt(path, kBody);
        OdtDocument doc(path);
        const QString out = dir.filePath("out.odt");
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("ancien");
        old.close();
        doc.saveAs(out);
        QCOMPARE(odtfiles::odfContainerFault(out), QString());

        const QString missing = dir.filePath("absent/out.odt");
        QCOMPARE(errorOf<platform::Error>([&] { doc.saveAs(missing); }),
                 "Impossible d'enregistrer le document « " + missing + " ».");
        // Only t.odt and out.odt remain after the failed save, so no partial or temporary file is
        // left in the folder.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == 2);
    }

    // %1 is filled with the path. The malformed row gives only the message's start, since the
    // parser's own detail follows the colon.
    void unreadableDocumentsRaiseAFrenchError_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "Le document « %1 » est introuvable.";
        QTest::newRow("not a zip") << "text"
                                   << "Le document « %1 » est illisible : ce n'est pas un document texte OpenDocument.";
        QTest::newRow("no body") << "nobody"
                                 << "Le document « %1 » est illisible : ce n'est pas un document texte OpenDocument.";
        QTest::newRow("malformed body") << "malformed"
                                        << "Le contenu du document « %1 » est mal formé : ";
    }
    // "missing" writes nothing at path. "text" is a plain file, "nobody" is a valid zip holding
    // only mimetype, and "malformed" has a content.xml that isn't well-formed XML.
    void unreadableDocumentsRaiseAFrenchError()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.odt");
        if (kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("pas un zip");
        } else if (kind == "nobody") {
            odtfiles::writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.text", true}});
        } else if (kind == "malformed") {
            odtfiles::writeZip(
                path, {{"mimetype", "application/vnd.oasis.opendocument.text", true}, {"content.xml", "<a><b></a>"}});
        }
        // The constructor alone must throw. startsWith ignores the parser detail after the prefix,
        // and the actual message is printed on failure.
        const QString error = errorOf<platform::Error>([&] { OdtDocument doc(path); });
        QVERIFY2(error.startsWith(message.arg(path)), qPrintable(error));
    }
};
CADRELLE_TEST(TestOdtDocument)
#include "tst_odt_document.moc"
