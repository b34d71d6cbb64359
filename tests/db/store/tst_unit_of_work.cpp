#include "DriversStore.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "db/DbOperation.h"
#include "db/DbUnit.h"
#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"

#include <QTest>

namespace
{

// A driver written by a store, then a second one by a statement of a subsystem.
void writeTwoDrivers(TestDatabase &tdb, DriversStore &store)
{
    store.append();
    store.field("NOM").setAsString("Jojo");
    QVERIFY(store.post());
    DbOperation op(tdb.db(), false);
    auto insert = op.prepare("insert into CHAUFFEURS (ID, NOM) values (90, 'Max')");
    insert->execute();
    op.commit();
}

} // namespace

// A unit of work: the stores' writes and the operations made while it runs are one transaction.
class TestUnitOfWork : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everythingIsCommittedTogetherOrNothing_data()
    {
        QTest::addColumn<bool>("committed");
        QTest::addColumn<int>("drivers");
        QTest::newRow("committed") << true << 2;
        QTest::newRow("ended without commit") << false << 0;
    }
    void everythingIsCommittedTogetherOrNothing()
    {
        QFETCH(bool, committed);
        QFETCH(int, drivers);
        TestDatabase tdb;
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        {
            DbUnit unit(tdb.db());
            writeTwoDrivers(tdb, store);
            QVERIFY(tdb.db().connected()); // the operations that ended kept the unit's connection
            {
                DbUnit inner(tdb.db()); // joins, and leaves the commit to the outer unit
                QVERIFY(inner.joined());
                inner.commit();
            }
            // a store reloaded within the unit sees what the unit wrote
            DriversStore reader;
            reader.SetUIBDatabase(&tdb.db());
            reader.open();
            QCOMPARE(reader.recordCount(), 2);
            if (committed)
                unit.commit();
        }
        QVERIFY(!tdb.db().connected());
        QCOMPARE(tdb.count("CHAUFFEURS"), drivers);
    }

    // Within a unit a refused write is thrown to the unit's owner, who rolls everything back, instead of being
    // shown while the work goes on.
    void aRefusedWriteReachesTheUnitsOwner()
    {
        TestDatabase tdb;
        MessageRecorder messages;
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();
        DbUnit unit(tdb.db());
        writeTwoDrivers(tdb, store);
        store.append();
        store.field("NOM").setAsString(QString(40, 'x')); // longer than the column
        QVERIFY_THROWS_EXCEPTION(fb::Error, store.post());
        QVERIFY(messages.texts.isEmpty());
        // closing the connection would end the unit half way
        QVERIFY_THROWS_EXCEPTION(fb::Error, tdb.db().disconnect());
    }

    // After a rollback the store shows again what it showed: the new record being typed, or the edit under way.
    void aStoreIsPutBackAsItWas()
    {
        TestDatabase tdb;
        tdb.exec("insert into CHAUFFEURS (ID, NOM) values (1, 'Lulu')");
        DriversStore store;
        store.SetUIBDatabase(&tdb.db());
        store.open();

        store.append();
        store.field("NOM").setAsString("Nouveau");
        TStore::Snapshot before = store.snapshot();
        {
            DbUnit unit(tdb.db());
            QVERIFY(store.post());
        }
        store.restore(before);
        QCOMPARE(store.state(), platform::RecordSet::State::Insert);
        QCOMPARE(store.recordCount(), 1);
        QVERIFY(store.field("ID").isNull());
        QCOMPARE(store.field("NOM").asString(), "Nouveau");
        store.cancel();

        QVERIFY(store.locate("ID", 1));
        store.edit();
        store.field("NOM").setAsString("Lucienne");
        before = store.snapshot();
        {
            DbUnit unit(tdb.db());
            QVERIFY(store.post());
        }
        store.RefreshData();
        store.restore(before);
        QCOMPARE(store.state(), platform::RecordSet::State::Edit);
        QCOMPARE(store.field("ID").asInteger(), 1);
        QCOMPARE(store.field("NOM").asString(), "Lucienne");
        QCOMPARE(tdb.scalar("select NOM from CHAUFFEURS where ID = 1").toString(), "Lulu");
    }
};

CADRELLE_TEST(TestUnitOfWork)

#include "tst_unit_of_work.moc"
