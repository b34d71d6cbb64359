/*
 * Tests the drivers and vehicles windows and their data sets on a fresh test database, plus the
 * demonstration database for screenshots. MessageRecorder collects the messages the windows show,
 * so each test can require none or a given one. DesktopRecorder supplies the file a photo dialog
 * returns and records the links opened for mail. The tests cover rebuilding a missing vehicles
 * table, navigator delete and insert, photo loading, blank-record handling, mail links and quoted
 * searches.
 */
#include "DesktopRecorder.h"
#include "MessageRecorder.h"
#include "Screenshots.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/dataware/DBImage.h"
#include "platform/dataware/DataGrid.h"
#include "platform/dataware/DataNavigator.h"
#include "reference/TCDSChauffeurs.h"
#include "reference/TCDSVehicules.h"
#include "reference/ui/TfChauffeurs.h"
#include "reference/ui/TfVehicules.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The vehicles table, its generator, index, trigger and columns, as the catalogue describes them.
QStringList vehicleSchema(TestDatabase &db)
{
    // Returns four strings: the column list as NAME:position in position order, then the counts of
    // the GEN_VEHICULES_ID generator, of the table's indices and of its triggers. Comparing two
    // results shows whether a second opening changed the schema.
    QStringList parts;
    const QString columns =
        db.scalar("select list(trim(RDB$FIELD_NAME) || ':' || RDB$FIELD_POSITION, ',') from (select RDB$FIELD_NAME, "
                  "RDB$FIELD_POSITION from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'VEHICULES' order by 2)")
            .toString();
    parts << columns;
    parts << db.scalar("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_VEHICULES_ID'").toString();
    parts << db.scalar("select count(*) from RDB$INDICES where RDB$RELATION_NAME = 'VEHICULES'").toString();
    parts << db.scalar("select count(*) from RDB$TRIGGERS where RDB$RELATION_NAME = 'VEHICULES'").toString();
    return parts;
}

// Writes a 40×30 image in the given format and returns its path; the bytes of that file are what
// the PHOTO column must hold.
QString picture(QTemporaryDir &dir, const char *format)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QString("photo.") + format);
    image.save(path, format);
    return path;
}

// Returns an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestDrivers : public QObject
{
    Q_OBJECT

private slots:
    // Trigger, table and generator are removed, so opening the window must create all three again.
    void vehiclesWindowCreatesItsTable()
    {
        TestDatabase db;
        MessageRecorder messages;
        db.exec("drop trigger VEHICULES_BI");
        db.exec("drop table VEHICULES");
        db.exec("drop generator GEN_VEHICULES_ID");
        db.db().disconnect();
        {
            // The window lives only in this block, so it is destroyed before the schema is
            // inspected.
            TfVehicules w(WorkContext{.database = &db.db()});
            QVERIFY(w.CDSVehicules1->isActive());
            QVERIFY(w.CDSVehicules1->isEmpty());
        }
        QVERIFY(messages.texts.isEmpty());
        const QStringList created = vehicleSchema(db);
        // mid(1) drops the column list: one generator, one index and one trigger.
        QCOMPARE(created.mid(1), QStringList({"1", "1", "1"}));
        // startsWith lets columns follow PHOTO, but the first seven must appear in this order.
        QVERIFY2(created.first().startsWith("ID:0,ID_SITE:1,NOM:2,IMMATRICULATION:3,MARQUE:4,MODELE:5,PHOTO:6"),
                 qPrintable(created.first()));
        // the trigger numbers a row inserted without identifier
        db.exec("insert into VEHICULES (NOM) values ('Porteur')");
        // The generator has just been created, so the first identifier the trigger hands out is 1.
        QCOMPARE(db.scalar("select ID from VEHICULES").toInt(), 1);
        {
            TfVehicules again(WorkContext{.database = &db.db()});
            QCOMPARE(again.CDSVehicules1->recordCount(), 1);
        }
        QCOMPARE(vehicleSchema(db), created);
        QVERIFY(messages.texts.isEmpty());
    }

    // The data set opens on ID 8 before ID 3, so the current record is the newest. Deleting it
    // leaves one row, and a row posted from the navigator gets ID_SITE 0 and a generated ID.
    void vehiclesNewestFirstAndDeleted()
    {
        TestDatabase db;
        MessageRecorder messages;
        db.exec("insert into VEHICULES (ID, NOM) values (3, 'Ancien')");
        db.exec("insert into VEHICULES (ID, NOM) values (8, 'Récent')");
        TfVehicules w(WorkContext{.database = &db.db()});
        QCOMPARE(w.CDSVehicules1->field("NOM").asString(), QString("Récent"));
        w.control<platform::DataNavigator>("DBNavigator1")->setConfirmDelete(false);
        w.control<platform::DataNavigator>("DBNavigator1")->click(platform::DataNavigator::Delete);
        QCOMPARE(db.count("VEHICULES"), 1);
        w.control<platform::DataNavigator>("DBNavigator1")->click(platform::DataNavigator::Insert);
        QCOMPARE(w.CDSVehicules1->recNo(), 2); // appended at the end
        w.CDSVehicules1->field("NOM").setAsString("Neuf");
        QVERIFY(w.CDSVehicules1->post());
        QCOMPARE(db.scalar("select ID_SITE from VEHICULES where NOM = 'Neuf'").toInt(), 0);
        QVERIFY(db.scalar("select ID from VEHICULES where NOM = 'Neuf'").toInt() > 0);
    }

    void driverPostedThenGivenAPhotoStaysOneRow_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("jpg") << "jpg";
        QTest::newRow("bmp") << "bmp";
    }
    // The driver is posted first and only then given a photo by double-clicking the image. Loading
    // the photo must update that row, not add a second one, and must store the file's bytes for
    // each of PNG, JPEG and BMP.
    void driverPostedThenGivenAPhotoStaysOneRow()
    {
        QFETCH(QString, format);
        TestDatabase db;
        MessageRecorder messages;
        DesktopRecorder desktop;
        QTemporaryDir dir;
        desktop.chosen = picture(dir, qPrintable(format));
        TfChauffeurs w(WorkContext{.database = &db.db()});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.control<platform::DataNavigator>("dbnvgrChauffeurs")->click(platform::DataNavigator::Insert);
        w.CdsChauffeursDyn->field("SURNOM").setAsString("Jojo");
        w.CdsChauffeursDyn->field("NOM").setAsString("Bernard");
        QVERIFY(w.CdsChauffeursDyn->post());
        QTest::mouseDClick(w.control<platform::DBImage>("dbimgChauffeur"), Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('|')));
        QCOMPARE(db.count("CHAUFFEURS"), 1);
        QCOMPARE(db.scalar("select SURNOM from CHAUFFEURS").toString(), QString("Jojo"));
        QCOMPARE(db.scalar("select ID_SITE from CHAUFFEURS").toInt(), 0);
        // the file's bytes, as they are
        QCOMPARE(db.scalar("select PHOTO from CHAUFFEURS").toByteArray(), fileBytes(desktop.chosen));
        QVERIFY(!w.control<platform::DBImage>("dbimgChauffeur")->image().isNull());
    }

    // An empty chosen path acts as a cancelled dialog and shows the abandon message, spelled as
    // the code has it. A file named .png that holds text must show the load error, leave PHOTO
    // null and leave the data set out of edit mode.
    void photoDialogCancelledOrUnreadable()
    {
        TestDatabase db;
        MessageRecorder messages;
        DesktopRecorder desktop;
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (1, 'Max')");
        TfChauffeurs w(WorkContext{.database = &db.db()});
        desktop.chosen.clear();
        w.ChargerPhoto();
        QCOMPARE(messages.last(), QString("Chargement de l'image abondoné"));
        QTemporaryDir dir;
        QFile text(dir.filePath("notes.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("pas une image");
        text.close();
        desktop.chosen = text.fileName();
        w.ChargerPhoto();
        QVERIFY2(messages.last().startsWith("Impossible de charger l'image: "), qPrintable(messages.last()));
        QVERIFY(db.scalar("select PHOTO from CHAUFFEURS").isNull());
        QVERIFY(!w.CdsChauffeursDyn->isEditing());
    }

    // From the first record, Insert still appends: with two drivers the blank record is row 2
    // (zero-based), the third row, with null fields.
    void insertLeavesOneBlankRecordAtTheEnd()
    {
        TestDatabase db;
        MessageRecorder messages;
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (1, 'Max')");
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (2, 'Lulu')");
        TfChauffeurs w(WorkContext{.database = &db.db()});
        w.CdsChauffeursDyn->first();
        w.control<platform::DataNavigator>("dbnvgrChauffeurs")->click(platform::DataNavigator::Insert);
        QCOMPARE(w.CdsChauffeursDyn->rowCount(), 3);
        QCOMPARE(w.CdsChauffeursDyn->currentRow(), 2);
        QVERIFY(w.CdsChauffeursDyn->field("SURNOM").isNull());
        w.control<platform::DataNavigator>("dbnvgrChauffeurs")->click(platform::DataNavigator::Insert); // an unchanged blank record is not doubled
        QCOMPARE(w.CdsChauffeursDyn->rowCount(), 3);
    }

    // Each trigger opens a mailto link with an empty subject and body. A driver without COURRIEL
    // gives a link with no recipient.
    void mailToTheDriver()
    {
        TestDatabase db;
        MessageRecorder messages;
        DesktopRecorder desktop;
        db.exec("insert into CHAUFFEURS (ID, SURNOM, COURRIEL) values (1, 'Max', 'm.petit@cadrelle.fr')");
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (2, 'Lulu')");
        TfChauffeurs w(WorkContext{.database = &db.db()});
        w.CdsChauffeursDyn->locate("ID", 1);
        w.control<QAction>("Envoyerunmail1")->trigger();
        w.CdsChauffeursDyn->locate("ID", 2);
        w.control<QAction>("Envoyerunmail1")->trigger();
        QCOMPARE(desktop.opened, QStringList({"mailto:m.petit@cadrelle.fr?subject=&body=", "mailto:?subject=&body="}));
    }

    // Searches bind the typed text, so quotes in it need no doubling. The match is not anchored at
    // the start: "'ours" finds the vehicle "L'ours". An empty text returns every row.
    void driverSearchBindsTheText()
    {
        TestDatabase db;
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (1, 'D''Artagnan')");
        db.exec("insert into CHAUFFEURS (ID, SURNOM) values (2, 'Porthos')");
        db.exec("insert into VEHICULES (ID, NOM) values (1, 'L''ours')");
        TCDSChauffeurs drivers;
        drivers.SetUIBDatabase(&db.db());
        drivers.RechercheSurnom("D'Ar");
        QCOMPARE(drivers.recordCount(), 1);
        drivers.RechercheSurnom("");
        QCOMPARE(drivers.recordCount(), 2);
        TCDSVehicules vehicles;
        vehicles.SetUIBDatabase(&db.db());
        vehicles.RechercheNom("'ours");
        QCOMPARE(vehicles.recordCount(), 1);
        // longer than the column (20 and 30 characters): nothing found, no error
        drivers.RechercheSurnom("D'Artagnan, mousquetaire");
        QCOMPARE(drivers.recordCount(), 0);
        vehicles.RechercheNom("L'ours, porteur de 19 tonnes, Lyon");
        QCOMPARE(vehicles.recordCount(), 0);
    }

    // The demonstration data holds at least four drivers and three vehicles; each window is shown
    // at a fixed size and saved through SaveScreenshot.
    void windowsOnTheDemonstration()
    {
        TestDatabase db(TestDatabase::Demo);
        MessageRecorder messages;
        TfChauffeurs drivers(WorkContext{.database = &db.db()});
        drivers.resize(1024, 520);
        drivers.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drivers));
        QVERIFY(drivers.CdsChauffeursDyn->recordCount() >= 4);
        SaveScreenshot(drivers, "chauffeurs");
        TfVehicules vehicles(WorkContext{.database = &db.db()});
        vehicles.resize(1024, 420);
        vehicles.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vehicles));
        QVERIFY(vehicles.CDSVehicules1->recordCount() >= 3);
        SaveScreenshot(vehicles, "vehicules");
    }
};

CADRELLE_TEST(TestDrivers)
#include "tst_drivers.moc"
