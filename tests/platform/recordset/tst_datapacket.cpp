/*
 * Checks that a RecordSet writes its fields and rows as a DATAPACKET XML document and reads one
 * back. On reading, the set either defines its fields from the file's METADATA or maps the file's
 * fields by name onto fields it already has. withEveryType builds a set with one field of each
 * storage type, a row of sampleValues and a row of nulls, and the round trip must give back the
 * same bytes. The other tests load a packet written by hand from a file, reject broken input while
 * keeping the set as it was, and save files with default or owner-only access.
 */
#include "RecordSetFixture.h"
#include "TestRegistry.h"

#include "platform/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Currency;
using platform::FieldType;
using platform::RecordSet;

namespace
{

// One column passed to addField as it stands; size is 0 for every type but the string field.
struct TypedField {
    const char *name;
    FieldType type;
    int size;
};

// The order matters: sampleValues gives one value per entry in this order, and withEveryType
// writes field i from value i.
const TypedField everyType[] = {
    {"ENTIER", FieldType::Integer, 0},  {"GRAND", FieldType::LargeInt, 0},   {"TEXTE", FieldType::String, 30},
    {"REEL", FieldType::Float, 0},      {"MONTANT", FieldType::Currency, 0}, {"JOUR", FieldType::Date, 0},
    {"MOMENT", FieldType::DateTime, 0}, {"HEURE", FieldType::Time, 0},       {"NOTE", FieldType::Memo, 0},
    {"DONNEES", FieldType::Blob, 0},    {"LOGO", FieldType::Graphic, 0},     {"ACTIF", FieldType::Boolean, 0},
};

// Edge values for each type: an integer next to the 32-bit lower bound, 9007199254740993 (2^53 +
// 1, which a double cannot hold exactly), text with quotes, a non-ASCII sign and XML special
// characters, and 0.1 + 0.2, which is not exactly 0.3 in binary.
QVariantList sampleValues()
{
    // Every byte value from 0 to 255 appears once, so the blob must survive encoding of each of
    // them.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return {-2147483647,
            QVariant(qint64(9007199254740993)),
            "Crème brûlée \"€\" <&> 'x'",
            0.1 + 0.2,
            QVariant::fromValue(Currency::parse("-1234,5678")),
            QDate(2018, 3, 15),
            QDateTime(QDate(2018, 3, 15), QTime(14, 2, 11, 7)),
            QTime(23, 59, 58, 999),
            "ligne 1\nligne 2\r\n\ttabulée",
            bytes,
            QByteArray("\x89PNG\r\n\x1a\n", 8),
            false};
}

// Returns an open set with two posted rows: row 0 holds sampleValues, and row 1 gives only ENTIER
// a value. CALCULE has no onCalcFields; it is there so the test can check that calculated fields
// are not saved.
std::unique_ptr<RecordSet> withEveryType()
{
    auto set = std::make_unique<RecordSet>();
    for (const TypedField &f : everyType)
        set->addField(f.name, f.type, f.size);
    set->addCalculatedField("CALCULE", FieldType::Integer);
    set->open();
    set->append();
    const QVariantList values = sampleValues();
    // Positions line up because fields were added in everyType order, so indexes 0 to 11 match the
    // values; the calculated field comes after them and is not written.
    for (int i = 0; i < values.size(); ++i)
        set->field(i).setValue(values.at(i));
    set->post();
    set->append(); // a row of nulls
    // Only ENTIER gets a value, so the other fields of row 1 stay null, which the round-trip test
    // checks from index 1 on.
    set->field("ENTIER").setAsInteger(2);
    set->post();
    return set;
}

// Three string fields. The first row gives type an empty attribute and the later rows leave it
// out. One value carries an escaped ampersand, and one has backslashes and accented letters.
const char handWritten[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0">
  <METADATA>
    <FIELDS>
      <FIELD attrname="variable" fieldtype="string" WIDTH="12"/>
      <FIELD attrname="data" fieldtype="string" WIDTH="255"/>
      <FIELD attrname="type" fieldtype="string" WIDTH="5"/>
    </FIELDS>
    <PARAMS/>
  </METADATA>
  <ROWDATA>
    <ROW variable="vFBServeur" data="serveur" type=""/>
    <ROW variable="vFBPath" data="C:\Données\BRISANE.FDB"/>
    <ROW variable="vFBPassword" data="secret &amp; sûr"/>
  </ROWDATA>
</DATAPACKET>
)";

} // namespace

class TestRecordSetDataPacket : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Besides the round trip, the saved text is checked for the packet's encodings: dates as
    // yyyyMMdd, date-times with milliseconds right after the seconds ("14:02:11007"), booleans in
    // capitals, graphics as bin.hex with a Graphics subtype, and no trace of calculated fields.
    void roundTripsEveryType()
    {
        auto written = withEveryType();
        const QByteArray xml = written->saveToXml();
        QVERIFY(xml.contains("<DATAPACKET Version=\"2.0\">"));
        QVERIFY(xml.contains("<PARAMS/>"));
        QVERIFY(xml.contains("JOUR=\"20180315\""));
        QVERIFY(xml.contains("MOMENT=\"20180315T14:02:11007\""));
        QVERIFY(xml.contains("ACTIF=\"FALSE\""));
        QVERIFY(xml.contains("fieldtype=\"string\" WIDTH=\"30\""));
        QVERIFY(xml.contains("fieldtype=\"bin.hex\" SUBTYPE=\"Graphics\""));
        QVERIFY(!xml.contains("CALCULE"));

        // With no fields defined, loadFromXml takes the field list from METADATA and opens the
        // set.
        RecordSet read; // no fields: defined from the file
        read.loadFromXml(xml);
        QVERIFY(read.isActive());
        QCOMPARE(read.fieldCount(), int(std::size(everyType)));
        for (const TypedField &f : everyType) {
            QCOMPARE(read.field(f.name).type(), f.type);
            QCOMPARE(read.field(f.name).size(), f.size);
        }
        QCOMPARE(read.recordCount(), 2);
        const QVariantList values = sampleValues();
        // Each expected value goes through field(i).converted, so the check compares against what
        // the field stores (for example the currency at its own scale), not against the raw input.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(read.valueAt(0, i), read.field(i).converted(values.at(i)));
        // Starts at 1 because ENTIER, at index 0, holds 2 in the second row.
        for (int i = 1; i < values.size(); ++i)
            QVERIFY2(read.valueAt(1, i).isNull(), everyType[i].name);
        // Saving what was read must give the same bytes as the first save, so a read followed by a
        // write loses nothing.
        QCOMPARE(read.saveToXml(), xml);
    }

    void loadsAFileWrittenByHand()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cadrelle_Transport.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handWritten);
        file.close();

        // The file defines the fields, so the set opens with the file's three string fields and
        // its declared widths.
        RecordSet prefs;
        prefs.loadFromFile(path);
        QCOMPARE(prefs.recordCount(), 3);
        QCOMPARE(prefs.field("variable").size(), 12);
        // While filtered, a new setFilter applies at once, which the later filters rely on without
        // calling setFiltered again.
        prefs.setFilter("variable='vFBPath'");
        prefs.setFiltered(true);
        QCOMPARE(prefs.recordCount(), 1);
        QCOMPARE(prefs.field("data").asString(), QString("C:\\Données\\BRISANE.FDB"));
        // The vFBPath row has no type attribute, so the field reads as null.
        QVERIFY(prefs.field("type").isNull());
        prefs.setFilter("variable='vFBPassword'");
        QCOMPARE(prefs.field("data").asString(), QString("secret & sûr"));
        prefs.setFilter("variable='CurrentUser'");
        QVERIFY(prefs.isEmpty());
    }

    // With fields already defined, the file's fields are matched by name without regard to case
    // ("DATA" takes "data"), values are cut to the set's size (4 characters), a set field missing
    // from the file stays null, and a file field missing from the set is dropped, so fieldCount
    // stays 3.
    void mapsFieldsByNameIntoADefinedSet()
    {
        RecordSet set;
        set.addField("DATA", FieldType::String, 4); // other case, shorter
        set.addField("ABSENT", FieldType::Integer);
        set.addField("variable", FieldType::String, 12);
        set.loadFromXml(handWritten);
        QCOMPARE(set.fieldCount(), 3);
        QCOMPARE(column(set, "variable"), QStringList({"vFBServeur", "vFBPath", "vFBPassword"}));
        QCOMPARE(column(set, "DATA"), QStringList({"serv", "C:\\D", "secr"}));
        QVERIFY(set.field("ABSENT").isNull());
    }

    // Names with a space, a degree sign or a leading digit are not valid XML attribute names, yet
    // they must survive a save and a load.
    void keepsFieldNamesThatAreNotXmlNames()
    {
        RecordSet set;
        set.addField("N° client", FieldType::String, 10);
        set.addField("2e adresse", FieldType::String, 10);
        set.open();
        set.append();
        set.field("N° client").setAsString("C-42");
        set.field("2e adresse").setAsString("ici");
        set.post();
        RecordSet read;
        read.loadFromXml(set.saveToXml());
        QCOMPARE(read.field("N° client").asString(), QString("C-42"));
        QCOMPARE(read.field("2e adresse").asString(), QString("ici"));
    }

    // Each row is input that loadFromXml must reject: not XML, the wrong root, no field list, an
    // unknown fieldtype, a date not in yyyyMMdd form, and a packet cut short at 300 bytes.
    void refusesBadFilesAndKeepsTheSet_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("not xml") << QByteArray("pas du xml");
        QTest::newRow("other root") << QByteArray("<ROOT/>");
        QTest::newRow("no fields") << QByteArray("<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>");
        QTest::newRow("unknown type") << QByteArray(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"xyz\"/></FIELDS></METADATA></DATAPACKET>");
        QTest::newRow("bad date") << QByteArray(
            "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"date\"/>"
            "</FIELDS></METADATA><ROWDATA><ROW A=\"2018-03-15\"/></ROWDATA>"
            "</DATAPACKET>");
        QTest::newRow("truncated") << QByteArray(handWritten).left(300);
    }
    // After the throw the set is still active and holds its one original row, so a failed load
    // replaces nothing.
    void refusesBadFilesAndKeepsTheSet()
    {
        QFETCH(QByteArray, xml);
        auto set = deliveries({"1;Alpha;1;1"});
        QVERIFY_THROWS_EXCEPTION(platform::Error, set->loadFromXml(xml));
        QVERIFY(set->isActive());
        QCOMPARE(column(*set, "NOM"), QStringList({"Alpha"}));
    }

    // With the default access, other users may read the file. With OwnerOnly, the owner keeps read
    // and write and no group or other bit is set. Only the target file is left in the directory.
    // Loading a missing file and saving into a missing directory both raise.
    void savesWholeFilesWithOwnerOnlyAccess()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Cadrelle_Transport.xml");
        auto set = deliveries({"1;Alpha;1;1"});
        set->saveToFile(path);
        QVERIFY(QFile::permissions(path) & QFileDevice::ReadOther);

        set->append();
        set->field("NOM").setAsString("Beta");
        set->post();
        set->saveToFile(path, RecordSet::FileAccess::OwnerOnly);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFile::permissions(path).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(!(QFile::permissions(path) & others));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"Cadrelle_Transport.xml"}));

        RecordSet read;
        read.loadFromFile(path);
        QCOMPARE(column(read, "NOM"), QStringList({"Alpha", "Beta"}));
        QVERIFY_THROWS_EXCEPTION(platform::Error, read.loadFromFile(dir.filePath("absent.xml")));
        QVERIFY_THROWS_EXCEPTION(platform::Error, read.saveToFile(dir.filePath("absent/dossier/f.xml")));
    }
};
CADRELLE_TEST(TestRecordSetDataPacket)
#include "tst_datapacket.moc"
