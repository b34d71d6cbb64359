/*
 * Checks that a TStore loading rows through its select statement gives each column the right field
 * type and value. fillMixte builds a MIXTE table with three rows that cover every column kind,
 * NULLs and the 30/12/1899 date. MixteStore declares its fields from the statement's columns, adds
 * a calculated LIBELLE and a per-row adjustment hook, and loads ordered by ID descending. The
 * loaded values are checked directly and against a RecordSet filled by append/post, and
 * conversions into fields of other types are checked one data row at a time. The last test covers
 * index, filter, the viewReset signal and RefreshData during a load.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DbOperation.h"
#include "db/TStore.h"
#include "platform/fb/Database.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"
#include "platform/money/Currency.h"

#include <QSignalSpy>
#include <QTest>

using platform::Currency;
using platform::FieldType;

namespace
{

// One column for each type that fieldTypeOfEachColumnType checks; PHOTO is a binary blob and NOTE
// a text blob.
const char *const kTable = "create table MIXTE (ID integer, NOM varchar(10), CODE char(4), PRIX numeric(18,4), "
                           "TAUX double precision, PETIT smallint, GRAND bigint, JOUR date, MOMENT timestamp, "
                           "HEURE time, ACTIF boolean, PHOTO blob sub_type 0, NOTE blob sub_type 1)";

// Rows with every column type, NULLs and the zero date 30/12/1899.
void fillMixte(TestDatabase &tdb)
{
    tdb.exec(kTable);
    // Row 3 fills every column: PRIX uses all 18 digits a numeric(18,4) allows, GRAND is beyond
    // the 32-bit range, PHOTO holds a zero byte, and NOTE joins two lines with a line feed.
    tdb.exec("insert into MIXTE values (3, 'Zoé', 'AB', 12345678901234.5678, 0.5, -2, 9000000000, '2026-12-12', "
             "'2026-12-12 08:30:15', '17:45:00', true, x'89504E470001', 'ligne 1' || ascii_char(10) || 'ligne 2')");
    // Row 1 carries the zero date in both JOUR and MOMENT, and PRIX 0.1, which must later equal 1
    // at scale 1; its other columns stay NULL.
    tdb.exec("insert into MIXTE (ID, NOM, JOUR, MOMENT, PRIX) values (1, 'Éric', '1899-12-30', '1899-12-30 00:00', "
             "0.1)");
    // Row 2 is NULL everywhere but ID, so its NOM can only come from MixteStore's adjustment hook.
    tdb.exec("insert into MIXTE (ID) values (2)");
}

// A store over MIXTE whose fields are made from the columns, as a query result's fields are.
class MixteStore : public TStore
{
public:
    // Fields are declared in column order from a statement that is only read for its metadata; its
    // transaction ends with the constructor, before any load.
    explicit MixteStore(fb::Database &db)
    {
        fb::Transaction tr(db);
        fb::Statement st(tr, "select * from MIXTE");
        // VarChar columns get size 10, NOM's declared length; every other type gets size 0.
        for (int c = 0; c < st.columnCount(); ++c)
            addField(st.column(c).name, FieldTypeOfColumn(st.column(c).type),
                     st.column(c).type == fb::ColumnType::VarChar ? 10 : 0);
        // LIBELLE is not a column; onCalcFields fills it for each record from NOM and ID, so 'Zoé'
        // and 3 give "Zoé 3".
        addCalculatedField("LIBELLE", FieldType::String, 40);
        onCalcFields = [](RecordSet &s) {
            s.field("LIBELLE").setAsString(s.field("NOM").asString() + " " + s.field("ID").asString());
        };
        // The descending order makes ID 3 the first record and ID 1 the last, which recNo 1 and
        // the row indexes in the tests rely on.
        SetsqlSelect("select * from MIXTE order by ID desc");
        SetUIBDatabase(&db);
    }
    // One open over the three rows leaves this at 3.
    int adjusted = 0;

protected:
    // Runs once per fetched row with the statement on that row; a field written here lands in the
    // record being loaded, so ID 2 reads "Ajouté".
    void adjustLoadedRow(const fb::Statement &row) override
    {
        ++adjusted;
        if (row.asInteger("ID") == 2)
            field("NOM").setAsString("Ajouté");
    }
};

// The same rows copied field by field with append/post, the way records are added one at a time.
std::unique_ptr<platform::RecordSet> postedCopy(TestDatabase &tdb, const MixteStore &shape)
{
    // Calculated fields are skipped so the copy holds only the columns, which the loop below fills
    // by column name.
    auto set = std::make_unique<platform::RecordSet>();
    for (const auto &f : shape.fields())
        if (!f->isCalculated())
            set->addField(f->name(), f->type(), f->size());
    set->open();
    DbOperation op(tdb.db(), false);
    // Same order as the store's select, so row n of the copy pairs with row n of the store.
    auto st = op.prepare("select * from MIXTE order by ID desc");
    st->execute();
    while (st->fetch()) {
        // Each row goes through append, field writes and post, the way a record added by hand is
        // stored.
        set->append();
        for (int c = 0; c < st->columnCount(); ++c)
            CopyColumn(*st, c, set->field(st->column(c).name));
        set->post();
    }
    set->first();
    return set;
}

} // namespace

class TestStoreLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks FieldTypeOfColumn: smallint joins integer as Integer, bigint becomes LargeInt, char
    // becomes String, numeric(18,4) Currency, and the blob sub-types split into Blob and Memo.
    void fieldTypeOfEachColumnType()
    {
        TestDatabase tdb;
        fillMixte(tdb);
        MixteStore store(tdb.db());
        const QList<QPair<QString, FieldType>> expected{
            {"ID", FieldType::Integer},     {"NOM", FieldType::String},    {"CODE", FieldType::String},
            {"PRIX", FieldType::Currency},  {"TAUX", FieldType::Float},    {"PETIT", FieldType::Integer},
            {"GRAND", FieldType::LargeInt}, {"JOUR", FieldType::Date},     {"MOMENT", FieldType::DateTime},
            {"HEURE", FieldType::Time},     {"ACTIF", FieldType::Boolean}, {"PHOTO", FieldType::Blob},
            {"NOTE", FieldType::Memo}};
        for (const auto &[name, type] : expected)
            QVERIFY2(store.field(name).type() == type, qPrintable(name));
    }

    // Every column lands in its field exactly: decimals exact, the zero date as no date, NULL as null, large
    // objects whole; a loaded store holds what copying each record with append/post gives.
    void loadsEveryColumnTypeAsCopyingDoes()
    {
        TestDatabase tdb;
        fillMixte(tdb);
        MixteStore store(tdb.db());
        store.open();
        // Three rows loaded, the hook ran once for each, and the cursor sits on the first record,
        // ID 3.
        QCOMPARE(store.recordCount(), 3);
        QCOMPARE(store.adjusted, 3);
        QCOMPARE(store.recNo(), 1);

        QCOMPARE(store.field("ID").asInteger(), 3);
        QCOMPARE(store.field("NOM").asString(), QString("Zoé"));
        QCOMPARE(store.field("CODE").asString(), QString("AB"));
        // 12345678901234.5678 compared as the scaled integer 123456789012345678 with four
        // decimals, so no floating rounding can pass.
        QCOMPARE(store.field("PRIX").asCurrency(), Currency::fromScaled(123456789012345678LL, 4));
        QCOMPARE(store.field("GRAND").asInt64(), 9000000000LL);
        QCOMPARE(store.field("MOMENT").asDateTime(), QDateTime(QDate(2026, 12, 12), QTime(8, 30, 15)));
        QCOMPARE(store.field("HEURE").asTime(), QTime(17, 45));
        // The explicit length 6 keeps the zero byte inside the expected array.
        QCOMPARE(store.field("PHOTO").asBytes(), QByteArray("\x89PNG\0\1", 6));
        QCOMPARE(store.field("NOTE").asString(), QString("ligne 1\nligne 2"));
        QCOMPARE(store.field("LIBELLE").asString(), QString("Zoé 3"));

        // Second record is ID 2.
        store.next();
        QCOMPARE(store.field("NOM").asString(), QString("Ajouté")); // the row adjustment wrote its field
        QVERIFY(store.field("PRIX").isNull());
        QVERIFY(store.field("PHOTO").isNull());
        store.next();
        // Third record is ID 1; 0.1 read from a four-decimal column must equal 1 at scale 1.
        QCOMPARE(store.field("PRIX").asCurrency(), Currency::fromScaled(1, 1));
        QVERIFY(store.field("JOUR").isNull());   // 30/12/1899 reads as no date
        QVERIFY(store.field("MOMENT").isNull()); // and so does its midnight

        const auto copy = postedCopy(tdb, store);
        // For every row and every copied field, the loaded and posted values must agree in type,
        // nullness and display text; row 1 is ID 2, whose NOM came from the hook and not the
        // database.
        for (int row = 0; row < 3; ++row)
            for (const auto &f : copy->fields()) {
                const QVariant loaded = store.valueAt(row, store.field(f->name()).index());
                const QVariant posted = copy->valueAt(row, f->index());
                if (f->name() == "NOM" && row == 1)
                    continue; // adjusted by the store
                // The metaType check fails a load whose value shows the same text but is held in
                // another type than the one post produced.
                QVERIFY2(loaded.metaType() == posted.metaType() && loaded.isNull() == posted.isNull() &&
                             f->displayTextOf(loaded) == f->displayTextOf(posted),
                         qPrintable(QString("%1, ligne %2").arg(f->name()).arg(row)));
            }
    }

    // A column into a field of another type converts as the field's accessor reads it.
    void convertsColumnsIntoOtherFieldTypes_data()
    {
        // Each row gives an SQL expression, the target field type as an int, and the QVariant the
        // field must then hold.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("expected");
        const auto add = [](const char *name, const char *expression, FieldType type, const QVariant &expected) {
            QTest::newRow(name) << QString(expression) << int(type) << expected;
        };
        add("numeric as float", "cast(12.5 as numeric(18,4))", FieldType::Float, 12.5);
        add("numeric as currency", "cast(12.3456 as numeric(18,4))", FieldType::Currency,
            QVariant::fromValue(Currency::fromScaled(123456, 4)));
        // A double 2.5 put into a Currency field gives exactly 25 at scale 1.
        add("double as currency", "cast(2.5 as double precision)", FieldType::Currency,
            QVariant::fromValue(Currency::fromScaled(25, 1)));
        add("integer as string", "cast(42 as integer)", FieldType::String, QString("42"));
        add("bigint as integer", "cast(7 as bigint)", FieldType::Integer, 7);
        add("integer as large", "cast(7 as integer)", FieldType::LargeInt, qlonglong(7));
        add("text as integer", "cast('12' as varchar(5))", FieldType::Integer, 12);
        add("timestamp as date", "cast('2026-12-12 10:30' as timestamp)", FieldType::Date, QDate(2026, 12, 12));
        add("date as date-time", "cast('2026-12-12' as date)", FieldType::DateTime,
            QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        // The zero date still reads as null once widened to a date-time, or, on the next row, cut
        // down to a date.
        add("zero date as date-time", "cast('1899-12-30' as date)", FieldType::DateTime, QVariant());
        add("zero timestamp as date", "cast('1899-12-30 10:00' as timestamp)", FieldType::Date, QVariant());
        add("text blob as blob", "cast('x' as blob sub_type 1)", FieldType::Blob, QByteArray("x"));
        add("text as memo", "cast('Zoé' as varchar(10))", FieldType::Memo, QString("Zoé"));
        // A NULL column leaves even a String field holding an invalid QVariant, not an empty
        // string.
        add("null", "cast(null as integer)", FieldType::String, QVariant());
    }
    void convertsColumnsIntoOtherFieldTypes()
    {
        QFETCH(QString, expression);
        QFETCH(int, type);
        QFETCH(QVariant, expected);
        TestDatabase tdb;
        // The local subclass only makes the protected SetsqlSelect reachable; the store has the
        // single field V.
        struct ExpressionStore : TStore {
            using TStore::SetsqlSelect;
        } store;
        store.addField("V", FieldType(type));
        // rdb$database has one row, so the load gives exactly one record.
        store.SetsqlSelect("select " + expression + " as V from rdb$database");
        store.SetUIBDatabase(&tdb.db());
        store.open();
        QCOMPARE(store.recordCount(), 1);
        // The whole QVariant is compared, so the value's type must match as well as its content.
        QCOMPARE(store.field("V").value(), expected);
    }

    // The store's index and filter apply to what it loads; observers hear one reset per load and the
    // records come back on a refresh.
    void loadFollowsIndexAndFilterAndTellsOnce()
    {
        TestDatabase tdb;
        fillMixte(tdb);
        MixteStore store(tdb.db());
        // Ascending index on NOM; the filter ID>1 keeps IDs 2 and 3, and "Ajouté" sorts before
        // "Zoé".
        store.addIndex("NOM__IdxA", "NOM");
        store.setIndexName("NOM__IdxA");
        store.setFilter("ID>1");
        store.setFiltered(true);
        // The spies are set before open so they count the load's own signals.
        QSignalSpy resets(&store, &platform::RecordSet::viewReset);
        QSignalSpy inserted(&store, &platform::RecordSet::rowInserted);
        store.open();
        QCOMPARE(store.recordCount(), 2);
        QCOMPARE(store.field("NOM").asString(), QString("Ajouté"));
        store.next();
        QCOMPARE(store.field("NOM").asString(), QString("Zoé"));
        // The load sends one viewReset and no rowInserted, not one insert signal per row.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserted.count(), 0);

        // ID 4 passes the filter and 'Aaron' sorts first, so after the refresh there are three
        // records and the first is 'Aaron'.
        tdb.exec("insert into MIXTE (ID, NOM) values (4, 'Aaron')");
        store.RefreshData();
        QCOMPARE(store.recordCount(), 3);
        QCOMPARE(store.field("NOM").asString(), QString("Aaron"));
        // After the refresh the database is left disconnected.
        QVERIFY(!tdb.db().connected());
    }
};
CADRELLE_TEST(TestStoreLoad)

#include "tst_storeload.moc"
