#include "RecordSetFixture.h"
#include "TestRegistry.h"

#include "platform/Error.h"
#include "platform/money/Currency.h"

#include <QSignalSpy>
#include <QTest>

using platform::Currency;
using platform::FieldType;
using platform::RecordSet;
using State = platform::RecordSet::State;

namespace
{

// One field of the given type, opened empty.
std::unique_ptr<RecordSet> oneField(FieldType type, int size)
{
    auto set = std::make_unique<RecordSet>();
    set->addField("V", type, size);
    set->open();
    return set;
}

// Loads "id;name;price" rows in one bulk load (an empty name is left unset).
void bulkLoad(RecordSet &set, const QStringList &rows)
{
    RecordSet::BulkLoad load(set);
    for (const QString &row : rows) {
        const QStringList v = row.split(';');
        load.beginRow();
        load.setValue(set.field("ID").index(), v.value(0).toInt());
        if (!v.value(1).isEmpty())
            load.setValue(set.field("NOM").index(), v.value(1));
        load.setValue(set.field("PRIX").index(), v.value(2));
        load.endRow();
    }
}

} // namespace

class TestRecordSetBulkLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A value loaded in bulk is stored exactly as Field::setValue stores it, whether it comes in its storage form
    // (moved in) or in another form (converted).
    void storesWhatSetValueStores_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QVariant>("value");
        const auto add = [](const char *name, FieldType type, int size, const QVariant &value) {
            QTest::newRow(name) << int(type) << size << value;
        };
        add("integer", FieldType::Integer, 0, 42);
        add("integer from text", FieldType::Integer, 0, QString("42"));
        add("integer from large", FieldType::Integer, 0, qlonglong(7));
        add("large integer", FieldType::LargeInt, 0, qlonglong(1) << 40);
        add("large from int", FieldType::LargeInt, 0, 12);
        add("string", FieldType::String, 5, QString("Lyon"));
        add("string cut to its size", FieldType::String, 5, QString("Marseille"));
        add("string from number", FieldType::String, 0, 12);
        add("memo", FieldType::Memo, 0, QString("ligne 1\nligne 2"));
        add("float", FieldType::Float, 0, 2.5);
        add("float from int", FieldType::Float, 0, 3);
        add("currency", FieldType::Currency, 0, QVariant::fromValue(Currency::fromScaled(12345, 2)));
        add("currency from text", FieldType::Currency, 0, QString("123,45"));
        add("currency from double", FieldType::Currency, 0, 0.1);
        add("date", FieldType::Date, 0, QDate(2026, 12, 12));
        add("date from date-time", FieldType::Date, 0, QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
        add("invalid date", FieldType::Date, 0, QDate());
        add("date-time", FieldType::DateTime, 0, QDateTime(QDate(2026, 3, 29), QTime(2, 30)));
        add("date-time from date", FieldType::DateTime, 0, QDate(2026, 3, 29));
        add("time", FieldType::Time, 0, QTime(8, 15));
        add("boolean", FieldType::Boolean, 0, true);
        add("boolean from text", FieldType::Boolean, 0, QString("oui"));
        add("blob", FieldType::Blob, 0, QByteArray("\x89PNG\0", 5));
        add("graphic from text", FieldType::Graphic, 0, QString("é"));
        add("null", FieldType::Integer, 0, QVariant());
        add("empty text for a number", FieldType::Float, 0, QString(" "));
    }
    void storesWhatSetValueStores()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QVariant, value);
        auto posted = oneField(FieldType(type), size);
        bool postedRaised = false;
        try {
            posted->append();
            posted->field("V").setValue(value);
            posted->post();
        } catch (const platform::Error &) {
            postedRaised = true;
        }
        auto loaded = oneField(FieldType(type), size);
        bool loadedRaised = false;
        try {
            RecordSet::BulkLoad load(*loaded);
            load.beginRow();
            load.setValue(0, QVariant(value));
            load.endRow();
        } catch (const platform::Error &) {
            loadedRaised = true;
        }
        QCOMPARE(loadedRaised, postedRaised);
        if (postedRaised)
            return;
        const QVariant expected = posted->valueAt(0, 0), actual = loaded->valueAt(0, 0);
        QCOMPARE(actual.metaType(), expected.metaType());
        QCOMPARE(actual.isNull(), expected.isNull());
        QCOMPARE(loaded->field("V").asString(), posted->field("V").asString());
    }

    // The filter and the current index apply once at the end, as if each record had been posted; bookmarks and
    // the natural order continue the records already there.
    void appliesFilterAndIndexAtTheEnd()
    {
        auto set = deliveries({"1;Martin;30"});
        set->addIndex("NOM__IdxA", "NOM");
        set->setIndexName("NOM__IdxA");
        set->setFilter("PRIX>10");
        set->setFiltered(true);
        const RecordSet::Bookmark martin = set->bookmark();

        bulkLoad(*set, {"2;Dupont;10", "3;Bernard;20", "4;Martin;5", "5;Alain;20", "6;Martin;40"});

        QCOMPARE(column(*set, "ID"), QStringList({"5", "3", "1", "6"}));
        QCOMPARE(set->state(), State::Browse);
        QCOMPARE(set->field("ID").asInteger(), 1); // the current record stays current
        QVERIFY(set->bookmarkValid(martin));
        set->setFiltered(false);
        set->setIndexName("");
        QCOMPARE(column(*set, "ID"), QStringList({"1", "2", "3", "4", "5", "6"}));
        set->last();
        QVERIFY(set->bookmark() != martin);
        QVERIFY(set->bookmarkValid(set->bookmark()));

        auto empty = deliveries();
        bulkLoad(*empty, {"7;Zoé;1", "8;Yves;2"});
        QCOMPARE(empty->recNo(), 1); // on the first record when there was none
        QCOMPARE(empty->field("NOM").asString(), QString("Zoé"));
        QVERIFY(empty->bof());
        QVERIFY(!empty->eof());
    }

    // No insert, post or scroll events and no signals per record: observers hear one reset at the end. onNewRecord
    // still gives its defaults, calculated fields are computed, and the fields of the open row read and write.
    void eventsAndSignals()
    {
        auto set = std::make_unique<RecordSet>();
        set->addField("ID", FieldType::Integer);
        set->addField("SUIVI", FieldType::String, 20);
        set->addCalculatedField("DOUBLE", FieldType::Integer);
        set->onCalcFields = [](RecordSet &s) { s.field("DOUBLE").setAsInteger(s.field("ID").asInteger() * 2); };
        set->onNewRecord = [](RecordSet &s) { s.field("SUIVI").setAsString("Prête"); };
        QStringList fired;
        const auto note = [&fired](const char *name) { return [&fired, name](RecordSet &) { fired << name; }; };
        set->beforeInsert = note("beforeInsert");
        set->afterInsert = note("afterInsert");
        set->beforePost = note("beforePost");
        set->afterPost = note("afterPost");
        set->beforeScroll = note("beforeScroll");
        set->afterScroll = note("afterScroll");
        set->open();
        QSignalSpy resets(set.get(), &RecordSet::viewReset);
        QSignalSpy inserted(set.get(), &RecordSet::rowInserted);
        QSignalSpy fields(set.get(), &RecordSet::fieldChanged);

        {
            RecordSet::BulkLoad load(*set);
            for (int id = 1; id <= 3; ++id) {
                load.beginRow();
                QCOMPARE(set->state(), State::Insert);
                load.setValue(0, id);
                QCOMPARE(set->field("ID").asInteger(), id);
                if (id == 2)
                    set->field("SUIVI").setAsString("Livrée");
                load.endRow();
            }
            QCOMPARE(resets.count(), 0); // nothing until the load ends
        }
        QCOMPARE(fired, QStringList());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(fields.count(), 0);
        QCOMPARE(column(*set, "SUIVI"), QStringList({"Prête", "Livrée", "Prête"}));
        QCOMPARE(column(*set, "DOUBLE"), QStringList({"2", "4", "6"}));
        QVERIFY(!set->isModified());
        QCOMPARE(set->state(), State::Browse);
    }

    // A row that fails (a required field left empty, a value that does not convert) goes; the rows before stay.
    void failedRowIsDroppedAndTheOthersStay()
    {
        auto set = deliveries();
        set->field("NOM").setRequired(true);
        QVERIFY_THROWS_EXCEPTION(platform::Error, bulkLoad(*set, {"1;Martin;30", "2;;10", "3;Alain;20"}));
        QCOMPARE(column(*set, "ID"), QStringList({"1"}));
        QCOMPARE(set->state(), State::Browse);

        set->field("NOM").setRequired(false);
        QVERIFY_THROWS_EXCEPTION(platform::Error, bulkLoad(*set, {"2;Dupont;10", "3;Alain;douze"}));
        QCOMPARE(column(*set, "ID"), QStringList({"1", "2"}));
        QVERIFY(!set->isEditing());
    }

    // A record being edited is posted first; a closed set refuses a load; a finished load takes no more rows.
    void startsFromBrowseMode()
    {
        auto set = deliveries({"1;Martin;30"});
        set->edit();
        set->field("NOM").setAsString("Martine");
        bulkLoad(*set, {"2;Dupont;10"});
        QCOMPARE(column(*set, "NOM"), QStringList({"Martine", "Dupont"}));

        RecordSet::BulkLoad load(*set);
        QVERIFY_THROWS_EXCEPTION(platform::Error, load.setValue(0, 3)); // no row begun
        load.finish();
        QVERIFY_THROWS_EXCEPTION(platform::Error, load.beginRow());

        auto closed = deliveries();
        closed->close();
        QVERIFY_THROWS_EXCEPTION(platform::Error, RecordSet::BulkLoad{*closed});

        // closed by a handler in the middle of a load: it stays closed
        auto closing = deliveries({"1;Martin;30"});
        closing->onNewRecord = [](RecordSet &s) { s.close(); };
        QVERIFY_THROWS_EXCEPTION(platform::Error, bulkLoad(*closing, {"2;Dupont;10"}));
        QVERIFY(!closing->isActive());
        QCOMPARE(closing->state(), State::Inactive);
        QCOMPARE(closing->rowCount(), 0);

        // a handler that moves or posts while a loaded row is open is refused, and the rows before it stay
        auto moving = deliveries();
        int loaded = 0;
        moving->onNewRecord = [&loaded](RecordSet &s) {
            if (++loaded == 2)
                s.first();
        };
        QVERIFY_THROWS_EXCEPTION(platform::Error, bulkLoad(*moving, {"1;Martin;30", "2;Dupont;10"}));
        QCOMPARE(moving->rowCount(), 1);
        QCOMPARE(moving->state(), State::Browse);
    }
};
CADRELLE_TEST(TestRecordSetBulkLoad)

#include "tst_bulkload.moc"
