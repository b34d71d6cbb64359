/*
 * Tests the document frame that loads a chosen file into the blob field of a company documents
 * store and shows, opens or saves it from there. Host wires a fresh test database, the store, the
 * frame, and a desktop recorder that answers file dialogs. attach appends a record and clicks the
 * load button, so the frame reads the recorded path. Each test builds its own Host and checks the
 * store fields, the container widget, the recorded messages and the files on disk. cleanup closes
 * any viewer window left open, so the next test starts without one.
 */
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "reference/TcdsEntreprisesDocuments.h"
#include "reference/TfAfficheDocuments.h"
#include "reference/TfrOLEBD.h"
#include "reference/widgets/TDocumentContainer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A small PDF-like payload padded with 3000 zero bytes, so the byte-for-byte comparisons fail if
// the bytes are cut at a zero or handled as text.
QByteArray pdfBytes()
{
    QByteArray bytes("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj << /Type /Catalog >> endobj\n");
    bytes.append(QByteArray(3000, '\0'));
    bytes.append("\n%%EOF\n");
    return bytes;
}

// Draws a 320x200 PNG in memory; tests compare stored bytes against a second call instead of
// keeping the first result.
QByteArray pictureBytes()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor("#2a6f97"));
    QPainter p(&image);
    p.setBrush(QColor("#f4a261"));
    p.drawEllipse(QPoint(160, 100), 70, 70);
    p.setPen(Qt::white);
    p.drawText(image.rect().adjusted(0, 0, 0, -10), Qt::AlignHCenter | Qt::AlignBottom, "bon de livraison");
    // Painting is ended before the image is encoded into the buffer.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The returned full path is what attach hands to the file dialog; all files share the test's
// temporary folder.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Lists temp folders named "cadrelle-*"; the timer test compares this list before and after
// showing documents to catch leftover folders.
QStringList ourTemporaryFolders() { return QDir::temp().entryList({"cadrelle-*"}, QDir::Dirs); }

// A documents store on a fresh database with a frame that shows it, as the companies window sets them up.
struct Host
{
    TestDatabase tdb;
    DesktopRecorder desktop; // answers the file dialogs; no application opens a document
    TcdsEntreprisesDocuments store;
    TfrOLEBD frame;
    // The store gets its database and opens before the frame is bound to it; ChampBlob names the
    // byte column, ChampLibelle the label column, and Titre begins the viewer's window title.
    Host()
    {
        desktop.opens = false;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        frame.SetDatasetBlob(&store);
        frame.ChampBlob = "DOCUMENT";
        frame.ChampLibelle = "DESIGNATION";
        frame.Titre = "Dupuis";
        frame.resize(420, 320);
    }
    // Appends a record for company 5 with a fixed save time, sets the path the dialog will answer,
    // then clicks the load button; the record stays in edit and callers post it.
    void attach(const QString &path)
    {
        store.append();
        store.field("ID_ENTREPRISES").setAsInteger(5);
        store.field("DATE_ENR").setAsDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
        desktop.chosen = path;
        QTest::mouseClick(frame.findChild<QPushButton *>("vLoadDoc"), Qt::LeftButton);
    }
};
} // namespace

class TestDocumentFrame : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir files_;

private Q_SLOTS:
    // Runs after every test and closes viewers that the open test creates, so a later search of
    // top-level widgets finds only its own.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfAfficheDocuments *>(w))
                w->close();
    }

    // Loading fills DESIGNATION and the container's name with the file name; after posting, the
    // database holds that name and exactly the file's bytes, with no message shown.
    void chargerKeepsTheNameAndTheExactBytes()
    {
        Host host;
        MessageRecorder messages;
        host.attach(writeFile(files_, "bon 12.pdf", pdfBytes()));
        QVERIFY(host.store.isEditing()); // the user posts it
        QCOMPARE(host.store.field("DESIGNATION").asString(), QString("bon 12.pdf"));
        QCOMPARE(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->fileName(), QString("bon 12.pdf"));
        QVERIFY(host.store.post());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(host.tdb.scalar("select DOCUMENT from ENTREPRISES_DOCUMENTS").toByteArray(), pdfBytes());
        QCOMPARE(host.tdb.scalar("select DESIGNATION from ENTREPRISES_DOCUMENTS").toString(), QString("bon 12.pdf"));
    }

    void longFileNamesKeepTheirExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("short") << "tarif 2016.pdf" << "tarif 2016.pdf";
        // 60 a's plus ".pdf" fitted to 50 gives 46 a's plus ".pdf", 50 characters with the
        // extension kept; without an extension the name is cut to 50.
        QTest::newRow("long") << QString(60, 'a') + ".pdf" << QString(46, 'a') + ".pdf";
        QTest::newRow("no extension") << QString(60, 'b') << QString(50, 'b');
    }
    void longFileNamesKeepTheirExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, fitted);
        QCOMPARE(FittingFileName(name, 50), fitted);
    }

    // The container follows the current record on its own after a delay, hence QTRY_COMPARE;
    // moving first then next must swap between the picture view and the file view.
    void timerFollowsTheCurrentRecordWithoutLeavingFiles()
    {
        Host host;
        host.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.frame));
        const QStringList before = ourTemporaryFolders();
        host.attach(writeFile(files_, "photo quai.png", pictureBytes()));
        QVERIFY(host.store.post());
        host.attach(writeFile(files_, "bon 12.pdf", pdfBytes()));
        QVERIFY(host.store.post());
        host.store.first();
        QTRY_COMPARE(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->fileName(), QString("photo quai.png"));
        QVERIFY(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->showsPicture());
        QCOMPARE(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->bytes(), pictureBytes());
        QVERIFY(SaveScreenshot(host.frame, "document-frame-picture"));
        host.store.next();
        QTRY_COMPARE(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->fileName(), QString("bon 12.pdf"));
        QVERIFY(!host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->showsPicture());
        QVERIFY(SaveScreenshot(host.frame, "document-frame-file"));
        // Showing both documents left no new "cadrelle-*" folder behind.
        QCOMPARE(ourTemporaryFolders(), before);
        QCOMPARE(host.store.field("DOCUMENT").asBytes(), pdfBytes()); // showing never changes the bytes
    }

    // A record with a name but no blob; the recorder is created after the post, so only messages
    // raised by ChargeBlob count.
    void emptyBlobLeavesTheContainerEmpty()
    {
        Host host;
        host.store.append();
        host.store.field("DESIGNATION").setAsString("vide.txt");
        QVERIFY(host.store.post());
        MessageRecorder messages;
        host.frame.ChargeBlob();
        QVERIFY(host.frame.findChild<TDocumentContainer *>("OleContainerDocs")->isEmpty());
        QVERIFY(messages.texts.isEmpty());
    }

    void ouvrirHandsATemporaryCopyToTheRegisteredApplication()
    {
        Host host;
        host.attach(writeFile(files_, "bon 12.pdf", pdfBytes()));
        QVERIFY(host.store.post());
        QString opened;
        QByteArray seen;
        // The replacement opener records the path and reads the file as the application would
        // receive it; the previous opener is restored at the end.
        const platform::DesktopOpener previous = platform::setDesktopOpener([&](const QString &path) {
            opened = path;
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            seen = file.readAll();
            return true;
        });
        MessageRecorder messages;
        QTest::mouseClick(host.frame.findChild<QPushButton *>("bOpenDocLivraison"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(QFileInfo(opened).fileName(), QString("bon 12.pdf"));
        QCOMPARE(seen, pdfBytes());
        TfAfficheDocuments *viewer = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<TfAfficheDocuments *>(w))
                viewer = v;
        QVERIFY(viewer);
        // The title starts with the frame's Titre, the file name and the record's save date.
        QVERIFY(viewer->windowTitle().startsWith("Dupuis - bon 12.pdf - 12/12/2026"));
        QVERIFY(QFile::exists(opened)); // while the viewer holds the document
        QPointer<TfAfficheDocuments> guard(viewer);
        viewer->close();
        // QPointer turns null once the viewer is deleted; only then must the temporary copy be
        // gone.
        QTRY_VERIFY(!guard);
        QVERIFY(!QFile::exists(opened));
        platform::setDesktopOpener(previous);
    }

    void ouvrirWithoutARecordSaysSo()
    {
        Host host;
        MessageRecorder messages;
        QTest::mouseClick(host.frame.findChild<QPushButton *>("bOpenDocLivraison"), Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Opération impossible : Il n'y a rien à ouvrir"});
    }

    // Button1 saves to the chosen path: the recorder sees two dialog requests, the save one
    // starting from the stored file name, and the saved file matches the original bytes.
    void detacherSavesTheBytesUnchanged()
    {
        Host host;
        host.attach(writeFile(files_, "photo quai.png", pictureBytes()));
        QVERIFY(host.store.post());
        const QString target = files_.filePath("copie.png");
        host.desktop.chosen = target;
        QTest::mouseClick(host.frame.findChild<QPushButton *>("Button1"), Qt::LeftButton);
        QCOMPARE(host.desktop.requests.size(), 2); // the load, then the save
        QCOMPARE(QFileInfo(host.desktop.requests.last().start).fileName(), QString("photo quai.png"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pictureBytes());
    }
};
CADRELLE_TEST(TestDocumentFrame)

#include "tst_document_frame.moc"
