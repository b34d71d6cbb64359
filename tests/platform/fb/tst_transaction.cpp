/*
 * Runs fb::Transaction and fb::Script against a fresh TestDatabase. TestFbTransactions rebuilds an
 * empty database holding a one-column table T before each slot and drops it after. Its slots check
 * commit, rollback, retained commits, rollback on destruction and on disconnect, and whether
 * transaction options show up in the server's monitoring tables. TestFbScript checks how script
 * text is cut into statements with their starting lines, runs a script with a sequence and a
 * trigger, and checks how a failure is reported, either as an fb::Error or through a
 * continue-on-error callback.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Error.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QTest>

namespace
{

// Prepares, binds and runs one insert inside tr. The statement lives only for this call, so the
// row stays pending until tr commits or rolls back.
void insertRow(fb::Transaction &tr, int id)
{
    fb::Statement st(tr, "insert into T (ID) values (:id)");
    st.setInteger("id", id);
    st.execute();
}

} // namespace

class TestFbTransactions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt calls init before every test slot, so each slot starts from an empty database with only
    // table T.
    void init()
    {
        t_ = std::make_unique<TestDatabase>(TestDatabase::Empty);
        t_->exec("create table T (ID integer)");
    }
    // Destroys the database after each slot, before the next init builds another one.
    void cleanup() { t_.reset(); }

    void commitKeepsRollbackDiscards()
    {
        fb::Transaction tr(t_->db());
        insertRow(tr, 1);
        tr.commit();
        QVERIFY(!tr.active());
        // After commit the transaction is inactive. Using it again starts a new one, and the
        // rollback below discards row 2, so the list holds only 1.
        insertRow(tr, 2); // starts again on demand
        tr.rollback();
        QCOMPARE(t_->scalar("select list(ID) from T").toString(), QString("1"));
    }

    // Leaving the scope destroys tr with its insert uncommitted. A count of 0 shows that the
    // destructor rolls back rather than commits.
    void destructorRollsBack()
    {
        {
            fb::Transaction tr(t_->db());
            insertRow(tr, 1);
        }
        QCOMPARE(t_->count("T"), 0);
    }

    void disconnectRollsBackOpenTransactions()
    {
        fb::Transaction tr(t_->db());
        fb::Statement st(tr, "select ID from T");
        insertRow(tr, 1);
        st.execute();
        // Disconnecting while tr holds a pending insert and st has been executed must end tr
        // without committing. Running st again afterwards must work and fetch nothing, since the
        // insert was lost.
        t_->db().disconnect();
        QVERIFY(!tr.active());
        QCOMPARE(t_->count("T"), 0);
        st.execute(); // prepared again on the new connection
        QVERIFY(!st.fetch());
    }

    void commitRetainingKeepsTheCursorsTransactionRunning()
    {
        fb::Transaction tr(t_->db());
        insertRow(tr, 1);
        // commitRetaining makes row 1 durable but leaves tr active. The rollback then discards
        // only later work, so the count stays 1.
        tr.commitRetaining();
        QVERIFY(tr.active());
        tr.rollback();
        QCOMPARE(t_->count("T"), 1);
    }

    void optionsReachTheServer_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("isolation"); // MON$ISOLATION_MODE: 0 consistency, 1 concurrency, 2/3 read committed
        QTest::addColumn<int>("readOnly");
        QTest::newRow("store default") << int(fb::SnapshotWrite) << 1 << 0;
        QTest::newRow("read committed") << int(fb::ReadCommittedRead) << 2 << 1;
        QTest::newRow("consistency") << int(fb::ConsistencyWrite) << 0 << 0;
    }
    void optionsReachTheServer()
    {
        QFETCH(int, options);
        QFETCH(int, isolation);
        QFETCH(int, readOnly);
        fb::Transaction tr(t_->db(), fb::TransactionOptions(options));
        fb::Statement st(tr, "select MON$ISOLATION_MODE, MON$READ_ONLY, MON$LOCK_TIMEOUT from MON$TRANSACTIONS "
                             "where MON$TRANSACTION_ID = current_transaction");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), isolation);
        QCOMPARE(st.asInteger(1), readOnly);
        // The lock timeout is expected to be 0 when the NoWait bit is set and -1 otherwise. The &
        // binds tighter than ?:, so the bit test comes first.
        QCOMPARE(st.asInteger(2), options & int(fb::TransactionOption::NoWait) ? 0 : -1);
    }

    void readOnlyTransactionRefusesWrites()
    {
        // The row above shows that ReadCommittedRead is reported read-only, so an insert through
        // it must throw fb::Error.
        fb::Transaction tr(t_->db(), fb::ReadCommittedRead);
        QVERIFY_THROWS_EXCEPTION(fb::Error, insertRow(tr, 1));
    }

private:
    std::unique_ptr<TestDatabase> t_;
};
CADRELLE_TEST(TestFbTransactions)

class TestFbScript : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsStatements()
    {
        // The comment line, SET SQL DIALECT, SET NAMES and both SET TERM lines yield no pieces.
        // Semicolons inside the line comment, the block comment and the string literal do not
        // split. Between the SET TERM lines ^ ends a statement, so the trigger keeps its inner
        // semicolon. commit work becomes a Commit piece, and the last select ends with no
        // terminator.
        const QString text = "-- header; with a semicolon\n"
                             "SET SQL DIALECT 3;\n"
                             "SET NAMES UTF8;\n"
                             "create table A (V varchar(10)); /* ; */\n"
                             "insert into A values ('x;y');\n"
                             "SET TERM ^ ;\n"
                             "create trigger A_BI for A before insert as\n"
                             "begin\n"
                             "  new.V = upper(new.V);\n"
                             "end^\n"
                             "SET TERM ; ^\n"
                             "commit work;\n"
                             "select 1 from rdb$database";
        const QVector<fb::ScriptStatement> pieces = fb::Script::split(text);
        QCOMPARE(pieces.size(), 5);
        QCOMPARE(pieces[0].sql, QString("create table A (V varchar(10))"));
        QCOMPARE(pieces[0].line, 4);
        QCOMPARE(pieces[1].sql, QString("insert into A values ('x;y')"));
        QCOMPARE(pieces[1].line, 5);
        QVERIFY(pieces[2].sql.startsWith("create trigger A_BI"));
        QVERIFY(pieces[2].sql.endsWith("end"));
        QCOMPARE(pieces[2].line, 7);
        QCOMPARE(pieces[3].kind, fb::ScriptStatement::Commit);
        QCOMPARE(pieces[4].sql, QString("select 1 from rdb$database"));
        QCOMPARE(pieces[4].line, 13);
    }

    void runsTriggersGeneratorsAndData()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Script(t.db()).run("create sequence GEN_A_ID;\n"
                               "create table A (ID integer, V varchar(10));\n"
                               "SET TERM ^ ;\n"
                               "create trigger A_BI for A active before insert position 0 as\n"
                               "begin\n"
                               "  if (new.ID is null) then new.ID = gen_id(GEN_A_ID, 1);\n"
                               "  new.V = upper(new.V);\n"
                               "end^\n"
                               "SET TERM ; ^\n"
                               "insert into A (V) values ('abc');\n"
                               "insert into A (V) values ('déf');\n"
                               "alter sequence GEN_A_ID restart with 40;\n"
                               "insert into A (V) values ('x');\n");
        // The trigger fills IDs 1 and 2 from the sequence and upper-cases V, including the
        // accented letter. Restarting at 40 makes the next value 41, and the gen_id in the query
        // below returns 42.
        QCOMPARE(t.scalar("select list(ID || '=' || V, ' ') from A").toString(), QString("1=ABC 2=DÉF 41=X"));
        QCOMPARE(t.scalar("select gen_id(GEN_A_ID, 1) from rdb$database").toLongLong(), 42LL);
    }

    void failureNamesTheLineAndRollsBack()
    {
        TestDatabase t(TestDatabase::Empty);
        t.exec("create table A (ID integer)");
        try {
            fb::Script(t.db()).run("insert into A values (1);\n\n  insert into NOWHERE values (2);\n");
            QFAIL("the script ran through an error");
        } catch (const fb::Error &e) {
            QCOMPARE(e.line(), 3);
            QVERIFY2(e.message().startsWith("Ligne 3 : "), qPrintable(e.message()));
            QVERIFY(e.message().contains("NOWHERE"));
        }
        // The first insert succeeded before the error, yet the count is 0, so a failed run rolls
        // back the whole script.
        QCOMPARE(t.count("A"), 0);
    }

    void continueOnErrorRunsTheRest()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Script script(t.db());
        QStringList messages;
        QList<int> lines;
        script.setContinueOnError([&](const QString &message, int line) {
            messages << message;
            lines << line;
        });
        script.run("create table A (ID integer);\ncreate table A (ID integer);\ninsert into A values (5);\n");
        QCOMPARE(lines, QList<int>{2});
        QVERIFY(messages.first().contains("A"));
        QCOMPARE(t.count("A"), 1);
    }
};
CADRELLE_TEST(TestFbScript)
#include "tst_transaction.moc"
