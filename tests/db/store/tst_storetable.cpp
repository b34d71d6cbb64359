/*
 * Tests a store declared only by a StoreTable, which describes ECHANTILLONS with its key, its
 * columns and each column's write mode. The static samplesTable feeds both the statement-text
 * tests and SamplesStore, which takes its fields and its select and update statements from
 * defineColumns. Samples are written into the fields with put, posted, read back into a fresh
 * store and checked with compareWith. Other tests cover exact money storage, updating an existing
 * row and deleting by key. createSamples must run before a store that reads or writes is opened,
 * since the stores select from the table and number new rows from its sequence.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/StoreTable.h"
#include "db/TStore.h"
#include "platform/fb/Database.h"
#include "platform/money/Currency.h"

#include <QTest>

using platform::Currency;
using platform::FieldType;

namespace
{

// A table with a column of every kind a store holds; CREE_PAR is filled by the database alone.
void createSamples(TestDatabase &tdb)
{
    // CREE_PAR has a default and is marked Never in the table, so only the default or a direct
    // insert ever sets it.
    tdb.exec("create table ECHANTILLONS (ID integer not null primary key, QUANTITE integer, LIBELLE varchar(40), "
             "MONTANT numeric(18,4), JOUR date, MOMENT timestamp, NOTE blob sub_type text, FICHIER blob sub_type 0, "
             "CREE_PAR varchar(20) default 'base')");
    tdb.exec("create sequence GEN_ECHANTILLONS_ID");
    // The write-back test expects the first row the store numbers to get ID 100.
    tdb.exec("alter sequence GEN_ECHANTILLONS_ID restart with 99");
}

const StoreTable &samplesTable()
{
    // Built once and shared by every test. CREE_PAR (Never) appears in the select but not in the
    // upsert, and TOTAL (Local) is a store field that appears in no statement.
    static const StoreTable table{"ECHANTILLONS",
                                  "ID",
                                  {
                                      {"ID", FieldType::Integer},
                                      {"QUANTITE", FieldType::Integer},
                                      {"LIBELLE", FieldType::String, 40},
                                      {"MONTANT", FieldType::Currency},
                                      {"JOUR", FieldType::Date},
                                      {"MOMENT", FieldType::DateTime},
                                      {"NOTE", FieldType::Memo},
                                      {"FICHIER", FieldType::Blob},
                                      {"CREE_PAR", FieldType::String, 20, StoreColumn::Never},
                                      {"TOTAL", FieldType::Currency, 0, StoreColumn::Local},
                                  }};
    return table;
}

// A store declared as a table and nothing else: no statement written by hand.
class SamplesStore : public TStore
{
public:
    // defineColumns supplies both the fields and the statements.
    explicit SamplesStore(fb::Database &db)
    {
        defineColumns(samplesTable());
        SetUIBDatabase(&db);
    }
};

// One member per written column; a default-built Sample holds only null QVariants, which is the
// "all null" row.
struct Sample {
    QVariant quantite, libelle, montant, jour, moment, note, fichier;
};

// Names in the same order as valueOf's array, so index i pairs a column with its value.
const char *const kWritten[] = {"QUANTITE", "LIBELLE", "MONTANT", "JOUR", "MOMENT", "NOTE", "FICHIER"};

QVariant valueOf(const Sample &s, int i)
{
    // Order must stay aligned with kWritten.
    const QVariant values[] = {s.quantite, s.libelle, s.montant, s.jour, s.moment, s.note, s.fichier};
    return values[i];
}

void put(TStore &store, const Sample &s)
{
    // Writes the seven columns of kWritten; ID, CREE_PAR and TOTAL are left as they are.
    for (int i = 0; i < int(std::size(kWritten)); ++i)
        store.field(kWritten[i]).setValue(valueOf(s, i));
}

// Every written field of the current record holds exactly the sample's value (null for null).
void compareWith(const TStore &store, const Sample &s)
{
    for (int i = 0; i < int(std::size(kWritten)); ++i) {
        const platform::Field &f = store.field(kWritten[i]);
        const QVariant expected = valueOf(s, i);
        // Nullness is checked on its own first, so a null expected value is never compared through
        // value().
        QVERIFY2(f.isNull() == expected.isNull(), kWritten[i]);
        if (!expected.isNull())
            QVERIFY2(f.value() == expected, qPrintable(QString(kWritten[i]) + ": " + f.value().toString()));
    }
}

Sample fullSample()
{
    // The explicit length 12 keeps the leading zero byte; the 70000 bytes added below push the
    // blob past one segment.
    QByteArray bytes("\x00\x01\xFF\xFE\x89PNG\r\n\x1A\n", 12);
    bytes += QByteArray(70000, '\xA5'); // more than one blob segment
    return {42,
            QString("Zoé l'Ardéchoise"),
            QVariant::fromValue(Currency::fromRaw(123456789012345678)), // 12345678901234,5678: eighteen digits
            QDate(2026, 2, 28),
            QDateTime(QDate(2026, 12, 13), QTime(5, 7, 9, 123)),
            QString("Reçu à l'entrepôt : 3 palettes\nligne 2 — « fragile »\n") + QString(5000, QChar(u'é')),
            bytes};
}

} // namespace

// Lets Sample be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Sample)

class TestStoreTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void generatedStatements()
    {
        const StoreTable &t = samplesTable();
        // CREE_PAR is selected but missing from the upsert, and TOTAL is in neither; one UPDATE OR
        // INSERT ... MATCHING(ID) serves new and existing records, with each parameter named after
        // its column with an s prefix.
        QCOMPARE(t.selectText(), QString("select ID, QUANTITE, LIBELLE, MONTANT, JOUR, MOMENT, NOTE, FICHIER, CREE_PAR "
                                         "from ECHANTILLONS"));
        QCOMPARE(t.upsertText(), QString("UPDATE OR INSERT INTO ECHANTILLONS(ID, QUANTITE, LIBELLE, MONTANT, JOUR, "
                                         "MOMENT, NOTE, FICHIER) VALUES (:sID, :sQUANTITE, :sLIBELLE, :sMONTANT, "
                                         ":sJOUR, :sMOMENT, :sNOTE, :sFICHIER) MATCHING(ID) "));
        // The delete matches on the key column alone.
        QCOMPARE(t.deleteText(), QString("DELETE FROM ECHANTILLONS WHERE  ID = :sID"));
        QCOMPARE(t.generatorName(), QString("ECHANTILLONS"));
    }

    void generatorFollowsTheKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("expected");
        // With an integer key and no generator set, the name is the table's; a text key gives no
        // generator; a named generator wins.
        QTest::newRow("whole-number key") << "ID" << "" << "ECHANTILLONS";
        QTest::newRow("text key") << "LIBELLE" << "" << "";
        QTest::newRow("named generator") << "ID" << "AUTRE" << "AUTRE";
    }
    void generatorFollowsTheKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, generator);
        QFETCH(QString, expected);
        // Copied so the shared static table is left unchanged.
        StoreTable t = samplesTable();
        t.key = key;
        t.generator = generator;
        QCOMPARE(t.generatorName(), expected);
    }

    void storeTakesItsFieldsFromTheTable()
    {
        TestDatabase tdb;
        SamplesStore store(tdb.db());
        // One field per column, counting the Local TOTAL and the Never CREE_PAR.
        QCOMPARE(store.fieldCount(), int(samplesTable().columns.size()));
        for (const StoreColumn &c : samplesTable().columns) {
            const platform::Field *f = store.findField(c.name);
            QVERIFY2(f, qPrintable(c.name));
            QCOMPARE(f->type(), c.type);
            QCOMPARE(f->size(), c.size);
        }
        QCOMPARE(store.sqlSelect(), samplesTable().selectText());
        QCOMPARE(store.sqlUpdate(), samplesTable().upsertText());
    }

    void everyColumnTypeWrittenAndReadBack_data()
    {
        QTest::addColumn<Sample>("sample");
        QTest::newRow("every value") << fullSample();
        // Raw -1 is -0.0001 at four decimals; the blob is a single zero byte and the timestamp
        // ends one millisecond before midnight.
        QTest::newRow("small and negative") << Sample{-7,
                                                      QString(""),
                                                      QVariant::fromValue(Currency::fromRaw(-1)), // -0,0001
                                                      QDate(1900, 1, 1),
                                                      QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)),
                                                      QString("x"),
                                                      QByteArray(1, '\0')};
        QTest::newRow("all null") << Sample{};
    }
    void everyColumnTypeWrittenAndReadBack()
    {
        QFETCH(Sample, sample);
        TestDatabase tdb;
        createSamples(tdb);
        MessageRecorder messages;
        SamplesStore store(tdb.db());
        store.open();
        // The table was just created, so the store opens empty.
        QVERIFY(store.isEmpty());
        store.append();
        put(store, sample);
        QVERIFY(store.post());
        // Posting showed no message.
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(store.field("ID").asInteger(), 100); // the table's generator numbers the new row
        QCOMPARE(tdb.count("ECHANTILLONS"), 1);
        // CREE_PAR was not written, so the row took the column default.
        QCOMPARE(tdb.scalar("select CREE_PAR from ECHANTILLONS").toString(), QString("base"));

        SamplesStore reloaded(tdb.db());
        reloaded.open();
        QCOMPARE(reloaded.recordCount(), 1);
        QCOMPARE(reloaded.field("ID").asInteger(), 100);
        compareWith(reloaded, sample);
        QCOMPARE(reloaded.field("CREE_PAR").asString(), QString("base"));
        // TOTAL is Local, never loaded, so it stays null.
        QVERIFY(reloaded.field("TOTAL").isNull());
    }

    void moneyIsStoredExactly()
    {
        TestDatabase tdb;
        createSamples(tdb);
        SamplesStore store(tdb.db());
        store.open();
        // The 18-digit maximum, -0.0001, and 100000.0001, which needs all four decimals.
        for (const qint64 raw : {qint64(123456789012345678), qint64(-1), qint64(1000000001)}) {
            store.append();
            store.field("MONTANT").setAsCurrency(Currency::fromRaw(raw));
            QVERIFY(store.post());
        }
        // The values cast to text and joined in ID order are compared as strings, so no floating
        // conversion can hide a rounding.
        QCOMPARE(tdb.scalar("select list(cast(MONTANT as varchar(30)), '|') from (select MONTANT from ECHANTILLONS "
                            "order by ID)")
                     .toString(),
                 QString("12345678901234.5678|-0.0001|100000.0001"));
    }

    void postOfAnExistingRowUpdatesIt()
    {
        TestDatabase tdb;
        createSamples(tdb);
        tdb.exec("insert into ECHANTILLONS (ID, LIBELLE, MONTANT, NOTE, CREE_PAR) values (7, 'avant', 1.5, 'note', "
                 "'import')");
        tdb.exec("insert into ECHANTILLONS (ID, LIBELLE) values (8, 'voisin')");
        SamplesStore store(tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 2);
        QVERIFY(store.locate("ID", 7));
        QCOMPARE(store.field("CREE_PAR").asString(), QString("import"));
        // 1.5 held as raw 15000 at four decimals.
        QCOMPARE(store.field("MONTANT").asCurrency(), Currency::fromRaw(15000));
        store.edit();
        const Sample s = fullSample();
        put(store, s);
        store.field("CREE_PAR").setAsString("magasin"); // not written: the row keeps its own
        QVERIFY(store.post());
        // The key stays 7 and the row count stays 2, so post updated the row rather than inserting
        // one; row 8 is untouched.
        QCOMPARE(store.field("ID").asInteger(), 7);
        QCOMPARE(tdb.count("ECHANTILLONS"), 2);
        QCOMPARE(tdb.scalar("select CREE_PAR from ECHANTILLONS where ID = 7").toString(), QString("import"));
        QCOMPARE(tdb.scalar("select LIBELLE from ECHANTILLONS where ID = 8").toString(), QString("voisin"));

        SamplesStore reloaded(tdb.db());
        reloaded.open();
        QVERIFY(reloaded.locate("ID", 7));
        compareWith(reloaded, s);

        // a value taken away is written as null
        reloaded.edit();
        reloaded.field("MONTANT").clear();
        reloaded.field("NOTE").clear();
        QVERIFY(reloaded.post());
        QVERIFY(tdb.scalar("select MONTANT from ECHANTILLONS where ID = 7").isNull());
        QVERIFY(tdb.scalar("select NOTE from ECHANTILLONS where ID = 7").isNull());
    }

    void deleteRemovesOnlyItsRow()
    {
        TestDatabase tdb;
        createSamples(tdb);
        tdb.exec("insert into ECHANTILLONS (ID, LIBELLE) values (1, 'un')");
        tdb.exec("insert into ECHANTILLONS (ID, LIBELLE) values (2, 'deux')");
        SamplesStore store(tdb.db());
        store.open();
        QVERIFY(store.locate("ID", 2));
        // remove deletes the current row by its key, leaving ID 1 alone.
        QVERIFY(store.remove());
        QCOMPARE(tdb.count("ECHANTILLONS"), 1);
        QCOMPARE(tdb.scalar("select LIBELLE from ECHANTILLONS").toString(), QString("un"));
    }
};
CADRELLE_TEST(TestStoreTable)

#include "tst_storetable.moc"
