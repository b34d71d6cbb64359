/*
 * Checks what a connection does behind a Statement. A text prepared once is reused by later
 * transactions. Read-committed readers see other connections' commits while a snapshot does not,
 * and schema changes on a table in use still go through. TestRowBatch checks that fb::RowBatch
 * writes many rows in one go and reports each refused row by its index, either to a handler or by
 * throwing the first error after the other rows ran. TestRestingLines, which runs only when a
 * local server answers, checks that a disconnect keeps the server attachment aside for the next
 * connect, counting requests through Database::roundTrips.
 */
#include "ServerDatabase.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"
#include "platform/fb/RowBatch.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

// Opens its own transaction, read-committed by default, so the count sees only committed rows.
// With SnapshotWrite the count reflects the snapshot taken at its first statement. The transaction
// is committed before returning.
int countOf(fb::Database &db, fb::TransactionOptions options = fb::ReadCommittedRead)
{
    fb::Transaction tr(db, options);
    fb::Statement st(tr, "select count(*) from T");
    st.execute();
    st.fetch();
    const int n = st.asInteger(0);
    tr.commit();
    return n;
}

// A null note picks the one-column text; an empty but non-null QString still takes the NOTE text
// and binds it. Every call uses one of these two texts, and the reuse and request-count tests rely
// on that.
void insert(fb::Database &db, int id, const QString &note = {})
{
    fb::Transaction tr(db);
    fb::Statement st(tr, note.isNull() ? "insert into T (ID) values (:id)"
                                       : "insert into T (ID, NOTE) values (:id, :note)");
    st.setInteger("id", id);
    if (!note.isNull())
        st.setString("note", note);
    st.execute();
    tr.commit();
}

// Returns the server's id for the current attachment, so equal ids before and after a disconnect
// mean the same attachment was reused. The transaction is not committed here and is left to the
// Transaction's destructor.
qint64 attachmentId(fb::Database &db)
{
    fb::Transaction tr(db, fb::ReadCommittedRead);
    fb::Statement st(tr, "select current_connection from rdb$database");
    st.execute();
    st.fetch();
    return st.asInt64(0);
}

} // namespace

// A statement's text is prepared once per connection, and reads share one read-committed read-only transaction:
// what the program sees and writes stays the same.
class TestStatementReuse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a fresh empty database with table T, so every count starts at zero.
    void init()
    {
        t_ = std::make_unique<TestDatabase>(TestDatabase::Empty);
        t_->exec("create table T (ID integer, V varchar(20))");
    }
    void cleanup() { t_.reset(); }

    void aPreparedTextRunsInEveryTransaction()
    {
        insert(t_->db(), 1);
        insert(t_->db(), 2); // the same text, prepared by the first, in another transaction
        QCOMPARE(countOf(t_->db()), 2);
        QCOMPARE(countOf(t_->db(), fb::SnapshotWrite), 2);
    }

    // Building a Statement prepares it but must not start the transaction; only execute does, as
    // the active() checks on either side show. The rollback then leaves T empty.
    void preparingStartsNoTransaction()
    {
        fb::Transaction tr(t_->db());
        fb::Statement st(tr, "insert into T (ID) values (1)");
        QVERIFY(!tr.active());
        st.execute();
        QVERIFY(tr.active());
        tr.rollback();
        QCOMPARE(countOf(t_->db()), 0);
    }

    // other_ is a second, separate connection to the same file, so its insert commits in a
    // transaction the reader does not own. Running the same open statement again must then count
    // 1.
    void readsSeeWhatOthersCommittedSince()
    {
        TestDatabase::configure(other_, t_->path());
        fb::Transaction reading(t_->db(), fb::ReadCommittedRead);
        fb::Statement st(reading, "select count(*) from T");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 0);
        insert(other_, 7);
        st.execute(); // same reader, still open
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 1);
        QCOMPARE(countOf(t_->db()), 1);
        other_.close();
    }

    // A SnapshotWrite transaction fixes its view at its first statement, so the other connection's
    // commit stays invisible until this transaction commits; the next snapshot then counts 1.
    void aSnapshotKeepsItsIsolation()
    {
        TestDatabase::configure(other_, t_->path());
        fb::Transaction snapshot(t_->db(), fb::SnapshotWrite);
        fb::Statement st(snapshot, "select count(*) from T");
        st.execute();
        QVERIFY(st.fetch());
        insert(other_, 7);
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 0); // its own snapshot, taken at its first statement
        snapshot.commit();
        QCOMPARE(countOf(t_->db(), fb::SnapshotWrite), 1);
        other_.close();
    }

    // The uncommitted insert must stay invisible to countOf's separate reader, and that reader
    // must neither commit nor end the writing transaction, which stays active until rolled back.
    void sharedReadsCommitNothingOfTheWriters()
    {
        fb::Transaction writing(t_->db());
        fb::Statement write(writing, "insert into T (ID) values (3)");
        write.execute();
        QCOMPARE(countOf(t_->db()), 0); // a reader does not see the pending write, nor ends it
        QVERIFY(writing.active());
        writing.rollback();
        QCOMPARE(countOf(t_->db()), 0);
    }

    void aTableUsedByTheConnectionCanChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("drop") << "drop table T";
        QTest::newRow("recreate") << "recreate table T (ID integer)";
        QTest::newRow("widen a column") << "alter table T alter V type varchar(40)";
    }
    // Each row changes T after insert and countOf have prepared statements on it, and exec must
    // succeed anyway. In the alter row, a 40-character value only fits if the insert is prepared
    // anew against the widened column.
    void aTableUsedByTheConnectionCanChange()
    {
        QFETCH(QString, change);
        insert(t_->db(), 1);
        QCOMPARE(countOf(t_->db()), 1);
        t_->exec(change); // the statements prepared on T are let go first
        if (change.startsWith("alter")) {
            fb::Transaction tr(t_->db());
            fb::Statement st(tr, "insert into T (ID, V) values (2, :v)");
            st.setString("v", QString(40, 'x'));
            st.execute(); // prepared again: the column takes 40 characters now
            tr.commit();
        }
    }

    // rowsAffected reports the latest execute only: two rows match ID <= 2, then one matches ID <=
    // 1, giving 2 and then 1, not a running total of 3.
    void rowsAffectedStillCountsTheLastExecute()
    {
        insert(t_->db(), 1);
        insert(t_->db(), 2);
        fb::Transaction tr(t_->db());
        fb::Statement st(tr, "update T set V = 'x' where ID <= :n");
        st.setInteger("n", 2);
        st.execute();
        QCOMPARE(st.rowsAffected(), 2);
        st.setInteger("n", 1);
        st.execute();
        QCOMPARE(st.rowsAffected(), 1);
        tr.commit();
    }

private:
    std::unique_ptr<TestDatabase> t_;
    // A second connection used by the visibility tests; configure points it at t_'s file.
    fb::Database other_;
};
CADRELLE_TEST(TestStatementReuse)

// Rows written together: the same rows as one statement per row would write, and a refused row told with its own
// error while the others are written.
class TestRowBatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Table R has a primary key and the R_PRIX check, so a row can be refused for either of two
    // distinct reasons.
    void init()
    {
        t_ = std::make_unique<TestDatabase>(TestDatabase::Empty);
        t_->exec("create table R (ID integer not null primary key, NOM varchar(30), PRIX numeric(15, 4), "
                 "JOUR timestamp, NOTE blob sub_type text, constraint R_PRIX check (PRIX >= 0))");
    }
    void cleanup() { t_.reset(); }

    void writesEachRowWithItsValues_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1;
        QTest::newRow("a few") << 7;
        QTest::newRow("more than a block") << 1200;
    }
    // Every fifth row has a null name. Each row's price is i*12345 at scale 4, so row 5 gets
    // 6.1725, and its day cycles over 30 days. Only row 3 gets a 5000-character note that must go
    // into a blob; the other rows pass a null QString, whose length reads back as 0.
    void writesEachRowWithItsValues()
    {
        QFETCH(int, rows);
        fb::Transaction tr(t_->db());
        fb::RowBatch batch(tr, "insert into R (ID, NOM, PRIX, JOUR, NOTE) values (:id, :nom, :prix, :jour, :note)");
        for (int i = 1; i <= rows; ++i) {
            batch.row().setInteger("id", i);
            i % 5 == 0 ? batch.row().setNull("nom") : batch.row().setString("nom", QString("Ligne n° %1 €").arg(i));
            batch.row().setDecimal("prix", fb::Decimal{i * 12345LL, 4});
            batch.row().setDateTime("jour", QDateTime(QDate(2026, 12, 1).addDays(i % 30), QTime(8, 30)));
            batch.row().setString("note", i == 3 ? QString(5000, QChar(u'é')) : QString());
            batch.addRow();
        }
        batch.execute();
        tr.commit();
        QCOMPARE(t_->count("R"), rows);
        // Checks rows 1, 3, 5 and the last, skipping any past the row count. With one row, only ID
        // 1 is read, twice, since 3 and 5 are beyond it and the last row is 1 again.
        for (int i : {1, 3, 5, rows}) {
            if (i > rows)
                continue;
            fb::Transaction read(t_->db(), fb::ReadCommittedRead);
            fb::Statement st(read, "select NOM, PRIX, JOUR, char_length(NOTE) from R where ID = :id");
            st.setInteger("id", i);
            st.execute();
            QVERIFY(st.fetch());
            QCOMPARE(st.isNull(0), i % 5 == 0);
            if (i % 5 != 0)
                QCOMPARE(st.asString(0), QString("Ligne n° %1 €").arg(i));
            QCOMPARE(st.asDecimal(1).value, i * 12345LL);
            QCOMPARE(st.asDateTime(2), QDateTime(QDate(2026, 12, 1).addDays(i % 30), QTime(8, 30)));
            QCOMPARE(st.asInteger(3), i == 3 ? 5000 : 0);
        }
    }

    // Rows are counted from 0. The row at index 3 reuses key 2 and the row at index 4 has price
    // -1, so the handler gets 3 and then 4. The other four rows, IDs 1, 2, 3 and 6, are written.
    void aRefusedRowIsToldAndTheOthersWritten()
    {
        fb::Transaction tr(t_->db());
        fb::RowBatch batch(tr, "insert into R (ID, PRIX) values (:id, :prix)");
        for (int i = 1; i <= 6; ++i) {
            batch.row().setInteger("id", i == 4 ? 2 : i);                    // row 3 repeats the key of row 1
            batch.row().setDecimal("prix", fb::Decimal{i == 5 ? -1 : i, 0}); // row 4 breaks the check
            batch.addRow();
        }
        QList<int> refused;
        QStringList messages;
        // The handler collects each refusal in row order; with a handler given, execute does not
        // throw and the commit keeps the accepted rows.
        batch.execute([&](int row, const fb::Error &e) {
            refused << row;
            messages << e.message();
        });
        tr.commit();
        QCOMPARE(refused, (QList<int>{3, 4}));
        // The duplicate-key wording is matched loosely, on either PRIMARY or unique.
        QVERIFY2(messages.value(0).contains("PRIMARY", Qt::CaseInsensitive) ||
                     messages.value(0).contains("unique", Qt::CaseInsensitive),
                 qPrintable(messages.value(0)));
        QVERIFY2(messages.value(1).contains("R_PRIX"), qPrintable(messages.value(1)));
        QCOMPARE(t_->count("R"), 4);
        QCOMPARE(t_->scalar("select list(ID, ',') from (select ID from R order by ID)").toString(), "1,2,3,6");
    }

    // The row for ID 2 with price -5 breaks the check. With no handler, execute throws only after
    // the rows for IDs 1 and 3 are applied, so after the commit the prices read 10, 0 and 10.
    void withoutAHandlerTheFirstRefusalIsThrownOnceTheOthersRan()
    {
        fb::Transaction tr(t_->db());
        fb::RowBatch batch(tr, "update R set PRIX = :prix where ID = :id");
        for (int i = 1; i <= 3; ++i)
            t_->exec(QString("insert into R (ID, PRIX) values (%1, 0)").arg(i));
        for (int i = 1; i <= 3; ++i) {
            batch.row().setInteger("id", i);
            batch.row().setDecimal("prix", fb::Decimal{i == 2 ? -5 : 10, 0});
            batch.addRow();
        }
        QVERIFY_THROWS_EXCEPTION(fb::Error, batch.execute());
        tr.commit();
        QCOMPARE(t_->scalar("select list(PRIX, ',') from (select PRIX from R order by ID)").toString(),
                 "10.0000,0.0000,10.0000");
    }

private:
    std::unique_ptr<TestDatabase> t_;
};
CADRELLE_TEST(TestRowBatch)

// A connection to a server set disconnected lets its attachment rest, and takes it up again at its next connection.
class TestRestingLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Skips every test of the class when no server answers, before a ServerDatabase with table T
    // is created.
    void init()
    {
        if (!ServerDatabase::serverAnswers())
            QSKIP("Aucun serveur Firebird ne répond sur 127.0.0.1:3050");
        s_ = std::make_unique<ServerDatabase>(TestDatabase::Empty);
        s_->db().executeImmediate("create table T (ID integer, NOTE blob sub_type text)");
    }
    void cleanup() { s_.reset(); }

    void disconnectingKeepsTheAttachmentForTheNextConnection()
    {
        fb::Database &db = s_->db();
        QSignalSpy connected(&db, &fb::Database::afterConnect);
        QSignalSpy disconnected(&db, &fb::Database::afterDisconnect);
        const qint64 first = attachmentId(db);
        db.disconnect();
        QVERIFY(!db.connected());
        QCOMPARE(disconnected.count(), 1);
        // Read after the earlier attaches, so that only the reconnection is counted.
        const int connections = int(connected.count());
        const quint64 before = db.roundTrips();
        QCOMPARE(attachmentId(db), first);
        QCOMPARE(connected.count(), connections + 1);
        QCOMPARE(db.roundTrips() - before, quint64(1)); // the statement's one request: no attachment, no preparing
    }

    // Disconnecting still rolls back the open transaction even though the attachment is kept
    // aside: the pending insert is gone and tr is no longer active.
    void disconnectingRollsBackAsBefore()
    {
        fb::Database &db = s_->db();
        fb::Transaction tr(db);
        fb::Statement st(tr, "insert into T (ID) values (1)");
        st.execute();
        db.disconnect();
        QVERIFY(!tr.active());
        QCOMPARE(countOf(db), 0);
    }

    // Another connection removes the resting attachment by deleting its row in mon$attachments.
    // The next use must notice the dead attachment, attach anew and still run the insert, as the
    // changed id and a count of 1 show.
    void aRestingAttachmentKilledMeanwhileIsReplaced()
    {
        fb::Database &db = s_->db();
        const qint64 first = attachmentId(db);
        db.disconnect();
        fb::Database admin;
        TestDatabase::configure(admin, s_->name());
        fb::Transaction tr(admin);
        fb::Statement kill(tr, "delete from mon$attachments where mon$attachment_id = :id");
        kill.setInt64("id", first);
        kill.execute();
        tr.commit();
        admin.close();
        insert(db, 5); // on a new attachment, as if nothing had happened
        QVERIFY(attachmentId(db) != first);
        QCOMPARE(countOf(db), 1);
    }

    void closingRestingLinesLetsTheDatabaseBeDropped()
    {
        fb::Database &db = s_->db();
        QCOMPARE(countOf(db), 0);
        db.disconnect();
        fb::Database::dropDatabase(s_->name(), "SYSDBA", "plumbrook"); // would say "in use" otherwise
        // The name carries the localhost: prefix, which is cut off here to get the file path on
        // this machine.
        QVERIFY(!QFile::exists(s_->name().mid(QString("localhost:").size())));
        // Reset here after the drop, so cleanup has nothing left to release.
        s_.reset();
    }

    void requestsOfTheCommonSteps_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("requests");
        QTest::newRow("a read prepared before") << "read" << 1;
        QTest::newRow("a write prepared before, committed") << "write" << 3;
        // the text goes in the message, the server makes the blob: no request of its own
        QTest::newRow("a write with a text for a blob") << "note" << 3;
    }
    // Each step runs once to attach and prepare its text, then again after a disconnect, and only
    // the second run's round trips are counted. A prepared read costs 1 request and a committed
    // write 3, with or without a blob text.
    void requestsOfTheCommonSteps()
    {
        QFETCH(QString, step);
        QFETCH(int, requests);
        fb::Database &db = s_->db();
        // run uses the same SQL texts both times, so the second run can use the statements
        // prepared by the first.
        const auto run = [&] {
            if (step == "read")
                countOf(db);
            else
                insert(db, 1, step == "note" ? QStringLiteral("Quai n°3 — appeler à 8 h") : QString());
        };
        run();
        db.disconnect();
        const quint64 before = db.roundTrips();
        run();
        QCOMPARE(int(db.roundTrips() - before), requests);
    }

private:
    // Rebuilt for each test by init; the drop test resets it itself.
    std::unique_ptr<ServerDatabase> s_;
};
CADRELLE_TEST(TestRestingLines)

#include "tst_roundtrips.moc"
