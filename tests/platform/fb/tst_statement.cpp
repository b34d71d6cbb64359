/*
 * Checks fb::Statement from the SQL text to the values read back. TestFbParams covers parseParams,
 * which turns :name markers into ? while leaving literals, comments, quoted names and PSQL bodies
 * alone, and the name lookup that setters and readers use. TestFbTypes writes and reads one table
 * holding a column of each type, covering conversions, nulls, blobs on either side of the message
 * size limit, exact decimals and character sets. TestFbDecimal checks fb::Decimal rescaling with
 * half-away-from-zero rounding, parsing of text and overflow.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Error.h"
#include "platform/fb/SqlParams.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QTest>

namespace
{

// A table with a column of each kind the program uses.
void createTypesTable(TestDatabase &t)
{
    // RAW, L1, NN and TN give an octets column, a Latin-1 column and two columns with no character
    // set, which the byte and fallback tests use.
    t.exec("create table T (ID integer not null primary key, I integer, S smallint, B bigint, D double precision, "
           "F float, N numeric(18,4), N2 numeric(9,2), V varchar(40), C char(5), DT date, TM time, TS timestamp, "
           "BO boolean, BL blob sub_type 0, TX blob sub_type text, RAW char(4) character set octets, "
           "L1 varchar(10) character set ISO8859_1, NN varchar(10) character set none, "
           "TN blob sub_type text character set none)");
}

} // namespace

class TestFbParams : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the text parseParams must produce and the names in marker order. A repeated
    // name is listed each time and a bare ? gives an empty name. Markers inside quotes, comments
    // or a trigger body are neither rewritten nor listed.
    void rewritesNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("named") << "select * from T where ID = :sID and V = :vNom"
                               << "select * from T where ID = ? and V = ?" << QStringList{"sID", "vNom"};
        QTest::newRow("repeated") << "update T set I = :x where ID = :x"
                                  << "update T set I = ? where ID = ?" << QStringList{"x", "x"};
        QTest::newRow("plain markers") << "insert into T (ID, V) values (?, ?)"
                                       << "insert into T (ID, V) values (?, ?)" << QStringList{"", ""};
        QTest::newRow("literal untouched")
            << "select ':pas' || '?' || 'l''x :y' from T where ID=:id"
            << "select ':pas' || '?' || 'l''x :y' from T where ID=?" << QStringList{"id"};
        QTest::newRow("comments untouched") << "select 1 /* :a ? */ from T -- :b\nwhere ID = :c"
                                            << "select 1 /* :a ? */ from T -- :b\nwhere ID = ?" << QStringList{"c"};
        QTest::newRow("quoted identifier") << "select \"A:B\" from T"
                                           << "select \"A:B\" from T" << QStringList{};
        QTest::newRow("trigger body") << "create trigger X for T before insert as begin new.I = :v; end"
                                      << "create trigger X for T before insert as begin new.I = :v; end"
                                      << QStringList{};
        // In execute block, only the header's parameters become markers; the :p after AS is a PSQL
        // variable and stays as it is.
        QTest::newRow("block header only")
            << "execute block (p integer = :p) returns (r integer) as declare v integer; begin v = :p; r = v; "
               "suspend; end"
            << "execute block (p integer = ?) returns (r integer) as declare v integer; begin v = :p; r = v; "
               "suspend; end"
            << QStringList{"p"};
        // the body starts at the word AS alone: not inside a name, a literal or a comment, in any case
        QTest::newRow("block whose header holds as in names")
            << "execute block (pass integer = :pass, alias_ varchar(5) = 'as', as1 integer = :a /* as */) returns "
               "(r integer) As begin r = :pass; suspend; end"
            << "execute block (pass integer = ?, alias_ varchar(5) = 'as', as1 integer = ? /* as */) returns "
               "(r integer) As begin r = :pass; suspend; end"
            << QStringList{"pass", "a"};
    }
    void rewritesNames()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const fb::ParsedSql parsed = fb::parseParams(sql);
        QCOMPARE(parsed.sql, expected);
        QCOMPARE(parsed.names, names);
    }

    // paramNames lists the repeated :sID once, unlike parseParams' names, and one setInteger fills
    // both places: 21 as ID and 21*2 = 42 in I. The ':sID' inside the literal stays text, so V
    // reads x:sID.
    void repeatedNameBoundOnce()
    {
        TestDatabase t(TestDatabase::Empty);
        t.exec("create table T (ID integer, I integer, V varchar(20))");
        fb::Transaction tr(t.db());
        fb::Statement ins(tr, "insert into T (ID, I, V) values (:sID, :sID * 2, :vNom || ':sID')");
        QCOMPARE(ins.paramNames(), (QStringList{"sID", "vNom"}));
        ins.setInteger(":SID", 21); // the name ignores case and a leading colon
        ins.setString("vnom", "x");
        ins.execute();
        QCOMPARE(ins.rowsAffected(), 1);
        // A plain ? is set by position, 0 being the first; the readers below find columns by name
        // whatever their case.
        fb::Statement sel(tr, "select I, V from T where ID = ?");
        sel.setParam(0, 21);
        sel.execute();
        QVERIFY(sel.fetch());
        QCOMPARE(sel.asInteger("i"), 42);
        QCOMPARE(sel.asString("V"), QString("x:sID"));
        QVERIFY(!sel.fetch());
    }

    // Setting a parameter or reading a column by a name the statement lacks throws fb::Error
    // instead of being ignored, while the alias UN is found as un.
    void unknownNamesRaise()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Transaction tr(t.db());
        fb::Statement st(tr, "select 1 as UN from rdb$database where 1 = :a");
        QVERIFY_THROWS_EXCEPTION(fb::Error, st.setInteger("b", 1));
        st.setInteger("a", 1);
        st.execute();
        QVERIFY(st.fetch());
        QVERIFY_THROWS_EXCEPTION(fb::Error, st.asInteger("DEUX"));
        QCOMPARE(st.asInteger("un"), 1);
    }

    // A parameter never set is sent as null, so the cast is null and the count is 1.
    void unsetParameterIsNull()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Transaction tr(t.db());
        fb::Statement st(tr, "select count(*) from rdb$database where cast(:a as integer) is null");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 1);
    }
};
CADRELLE_TEST(TestFbParams)

class TestFbTypes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One database for the class; every test starts with an empty table on a UTF-8 connection.
    void initTestCase()
    {
        // The database and table are made once for the class; init empties T before each test
        // instead of recreating it.
        t_ = std::make_unique<TestDatabase>(TestDatabase::Empty);
        createTypesTable(*t_);
    }
    void init()
    {
        // A test may leave the connection on another character set, so it is detached and set back
        // to UTF8 to make every test start alike.
        if (t_->db().characterSet() != "UTF8") {
            t_->db().disconnect();
            t_->db().setCharacterSet("UTF8");
        }
        t_->exec("delete from T");
    }
    void cleanupTestCase() { t_.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("integer") << "I" << QVariant(-2147483647) << QVariant(-2147483647);
        QTest::newRow("smallint") << "S" << QVariant(-32000) << QVariant(-32000);
        QTest::newRow("bigint") << "B" << QVariant(qlonglong(9007199254740993LL))
                                << QVariant(qlonglong(9007199254740993LL));
        QTest::newRow("double") << "D" << QVariant(1234.5678) << QVariant(1234.5678);
        QTest::newRow("float") << "F" << QVariant(0.5) << QVariant(0.5);
        QTest::newRow("numeric from double") << "N" << QVariant(12.3456) << QVariant(12.3456);
        QTest::newRow("varchar accents") << "V" << QVariant("Zoé à Noël €") << QVariant("Zoé à Noël €");
        QTest::newRow("varchar empty is not null") << "V" << QVariant("") << QVariant("");
        // C is CHAR(5), yet the row expects "ab" back, so the padding must not show in the value
        // read.
        QTest::newRow("char padded") << "C" << QVariant("ab") << QVariant("ab");
        QTest::newRow("date") << "DT" << QVariant(QDate(2026, 12, 12)) << QVariant(QDate(2026, 12, 12));
        QTest::newRow("old date") << "DT" << QVariant(QDate(1899, 12, 30)) << QVariant(QDate(1899, 12, 30));
        QTest::newRow("time") << "TM" << QVariant(QTime(23, 59, 58, 125)) << QVariant(QTime(23, 59, 58, 125));
        QTest::newRow("timestamp") << "TS" << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)))
                                   << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
        QTest::newRow("boolean") << "BO" << QVariant(true) << QVariant(true);
        QTest::newRow("text to integer") << "I" << QVariant("42") << QVariant(42);
        QTest::newRow("integer to text") << "V" << QVariant(42) << QVariant("42");
        QTest::newRow("date to timestamp")
            << "TS" << QVariant(QDate(2026, 3, 1)) << QVariant(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QTest::newRow("text blob") << "TX" << QVariant(QString("ligne 1\nligne 2 é€").repeated(5000))
                                   << QVariant(QString("ligne 1\nligne 2 é€").repeated(5000));
        QTest::newRow("short text blob") << "TX" << QVariant("ligne 1\nligne 2 é€") << QVariant("ligne 1\nligne 2 é€");
        QTest::newRow("short text into a blob without character set") << "TN" << QVariant("abc") << QVariant("abc");
        QTest::newRow("latin1 column") << "L1" << QVariant("Éèçà") << QVariant("Éèçà");
        // a value for a blob travels in the message up to 4 000 bytes, as a blob beyond: either way it is kept whole
        const QString atLimit(2000, QChar(u'é')); // two bytes each
        // 2000 two-byte characters make exactly 4000 UTF-8 bytes, and one more ASCII letter makes
        // 4001, so the next row crosses into the blob path.
        QTest::newRow("text blob at the message's limit") << "TX" << QVariant(atLimit) << QVariant(atLimit);
        QTest::newRow("text blob a byte over") << "TX" << QVariant(atLimit + "a") << QVariant(atLimit + "a");
        QTest::newRow("text blob empty is not null") << "TX" << QVariant("") << QVariant("");
        // 4000 bytes cycling through 0 to 255 include every byte value, zero among them; the next
        // row appends a zero byte to reach 4001.
        QByteArray bytes;
        for (int i = 0; i < 4000; ++i)
            bytes.append(char(i % 256));
        QTest::newRow("binary blob at the message's limit") << "BL" << QVariant(bytes) << QVariant(bytes);
        QTest::newRow("binary blob a byte over") << "BL" << QVariant(bytes + '\0') << QVariant(bytes + '\0');
        // One null row per column kind: an invalid QVariant must be stored as null and read back
        // as invalid.
        for (const char *column : {"I", "S", "B", "D", "N", "V", "C", "DT", "TM", "TS", "BO", "BL", "TX"})
            QTest::newRow(qPrintable(QString("null %1").arg(column))) << column << QVariant() << QVariant();
        // An invalid QDate is written as null, not as some date.
        QTest::newRow("invalid date is null") << "DT" << QVariant(QDate()) << QVariant();
    }
    // The insert commits in its own scope before a second transaction reads the value back. init
    // has emptied T, so ID 1 is free for every row.
    void roundTrip()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        TestDatabase &t = *t_;
        {
            fb::Transaction tr(t.db());
            fb::Statement st(tr, QString("insert into T (ID, %1) values (1, :v)").arg(column));
            st.setParam("v", written);
            st.execute();
            tr.commit();
        }
        fb::Transaction tr(t.db());
        fb::Statement st(tr, QString("select %1 from T").arg(column));
        st.execute();
        QVERIFY(st.fetch());
        // isNull by name must agree with whether the expected value is valid.
        QCOMPARE(st.isNull(column), !read.isValid());
        QCOMPARE(st.value(0), read);
    }

    // The typed readers convert: D = 2.5 read as an integer gives 3, V holding "12,75" reads as
    // 12.75, a timestamp reads as its date and a date as midnight. The null column S reads as 0, a
    // null string and an invalid date.
    void typedSettersAndReaders()
    {
        TestDatabase &t = *t_;
        fb::Transaction tr(t.db());
        fb::Statement ins(tr, "insert into T (ID, I, B, D, V, DT, TS, TM, BO, N) "
                              "values (1, :i, :b, :d, :v, :dt, :ts, :tm, :bo, :n)");
        ins.setInteger("i", 7);
        ins.setInt64("b", 5000000000LL);
        ins.setDouble("d", 2.5);
        ins.setString("v", "12,75");
        ins.setDate("dt", QDate(2026, 12, 12));
        ins.setDateTime("ts", QDateTime(QDate(2026, 12, 12), QTime(8, 30)));
        ins.setTime("tm", QTime(8, 30));
        ins.setBoolean("bo", false);
        // setDecimal with a raw value and a scale: 123456789012345 at scale 4 is 12345678901.2345,
        // which is how asString renders it below.
        ins.setDecimal("n", 123456789012345LL, 4);
        ins.execute();
        fb::Statement st(tr, "select * from T");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger("I"), 7);
        QCOMPARE(st.asInt64("B"), 5000000000LL);
        QCOMPARE(st.asString("I"), QString("7"));
        QCOMPARE(st.asDouble("D"), 2.5);
        QCOMPARE(st.asInteger("D"), 3); // rounded
        QCOMPARE(st.asDouble("V"), 12.75);
        QCOMPARE(st.asDate("TS"), QDate(2026, 12, 12));
        QCOMPARE(st.asDateTime("DT"), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        QCOMPARE(st.asTime("TM"), QTime(8, 30));
        QCOMPARE(st.asBoolean("BO"), false);
        QCOMPARE(st.asDecimal("N"), (fb::Decimal{123456789012345LL, 4}));
        QCOMPARE(st.asString("N"), QString("12345678901.2345"));
        QVERIFY(st.isNull("S"));
        QCOMPARE(st.asInteger("S"), 0);
        QCOMPARE(st.asString("S"), QString());
        QVERIFY(!st.asDate("S").isValid());
        // column() describes a result column: N is Numeric with scale 4, TX a TextBlob, and
        // columnNames keeps the table's order under select *.
        QCOMPARE(st.column(st.columnIndex("N")).type, fb::ColumnType::Numeric);
        QCOMPARE(st.column(st.columnIndex("N")).scale, 4);
        QCOMPARE(st.column(st.columnIndex("TX")).type, fb::ColumnType::TextBlob);
        QCOMPARE(st.columnNames().first(), QString("ID"));
    }

    // The written decimal is fitted to the column. -5 at scale 1 into N, of scale 4, reads as
    // -5000 at scale 4, shown as -0.5000. 12345 at scale 3 into N2, of scale 2, is 12.345, which
    // the server rounds to 1235, shown as 12.35.
    void exactDecimals_data()
    {
        QTest::addColumn<fb::Decimal>("written");
        QTest::addColumn<QString>("column");
        QTest::addColumn<fb::Decimal>("read");
        QTest::addColumn<QString>("text");
        QTest::newRow("same scale") << fb::Decimal{12345, 4} << "N" << fb::Decimal{12345, 4} << "1.2345";
        QTest::newRow("fewer decimals") << fb::Decimal{-5, 1} << "N" << fb::Decimal{-5000, 4} << "-0.5000";
        QTest::newRow("largest") << fb::Decimal{999999999999999999LL, 4} << "N" << fb::Decimal{999999999999999999LL, 4}
                                 << "99999999999999.9999";
        QTest::newRow("server rounds") << fb::Decimal{12345, 3} << "N2" << fb::Decimal{1235, 2} << "12.35";
        QTest::newRow("negative small") << fb::Decimal{-1, 2} << "N2" << fb::Decimal{-1, 2} << "-0.01";
    }
    void exactDecimals()
    {
        QFETCH(fb::Decimal, written);
        QFETCH(QString, column);
        QFETCH(fb::Decimal, read);
        QFETCH(QString, text);
        TestDatabase &t = *t_;
        fb::Transaction tr(t.db());
        fb::Statement ins(tr, QString("insert into T (ID, %1) values (1, :n)").arg(column));
        ins.setDecimal("n", written);
        ins.execute();
        fb::Statement st(tr, "select " + column + " from T");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asDecimal(0), read);
        QCOMPARE(st.asString(0), text);
    }

    // 200000 bytes, far past the message limit, travel as a blob, and the (i*7)%256 pattern covers
    // every byte value. RAW, a CHAR(4) in octets, must keep its four bytes, zero and high bytes
    // included, untouched by any character conversion.
    void binaryBlobKeepsEveryByte()
    {
        TestDatabase &t = *t_;
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i)
            bytes.append(char((i * 7) % 256));
        fb::Transaction tr(t.db());
        fb::Statement ins(tr, "insert into T (ID, BL, RAW) values (1, :bl, :raw)");
        ins.setBytes("bl", bytes);
        ins.setBytes("raw", QByteArray("\x00\x80\xff\x01", 4));
        ins.execute();
        fb::Statement st(tr, "select BL, RAW from T");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asBytes("BL"), bytes);
        QCOMPARE(st.value("BL").toByteArray(), bytes);
        QCOMPARE(st.asBytes("RAW"), QByteArray("\x00\x80\xff\x01", 4));
    }

    // Columns with no character set can hold bytes written by other programs. Read on a UTF8
    // connection, they are expected to be decoded as Windows-1252, for both a varchar and a text
    // blob.
    void windows1252Fallback()
    {
        TestDatabase &t = *t_;
        t.exec("insert into T (ID, NN) values (1, x'80203132')"); // "€ 12" as an old database holds it
        QCOMPARE(t.scalar("select NN from T").toString(), QString("€ 12"));
        t.exec("update T set TN = x'E9E8'");
        QCOMPARE(t.scalar("select TN from T").toString(), QString("éè"));
    }

    // On a NONE connection, the euro sign is stored as a single byte in NN, and it reads back as
    // the euro both on NONE and after going back to UTF8.
    void noneConnectionWritesTheAnsiByte()
    {
        TestDatabase &t = *t_;
        t.db().disconnect(); // the character set applies from the next connection
        t.db().setCharacterSet("NONE");
        // The attach parameters hold the dialect and an lc_ctype that follows setCharacterSet.
        QCOMPARE(t.db().params(), (QStringList{"sql_dialect=3", "lc_ctype=NONE"}));
        t.exec("insert into T (ID, NN) values (1, '€')");
        QCOMPARE(t.scalar("select octet_length(NN) from T").toInt(), 1);
        QCOMPARE(t.scalar("select NN from T").toString(), QString("€"));
        t.db().disconnect();
        t.db().setCharacterSet("UTF8");
        QCOMPARE(t.scalar("select NN from T").toString(), QString("€"));
    }

    // R is recreated because init only empties T. An insert with returning gives exactly one row
    // per execute: the second fetch is false, and running again with a new value gives the next
    // identity, 2.
    void returningAndProcedureGiveOneRow()
    {
        TestDatabase &t = *t_;
        t.exec("recreate table R (ID integer generated by default as identity, V varchar(5))");
        fb::Transaction tr(t.db());
        fb::Statement st(tr, "insert into R (V) values (:v) returning ID");
        st.setString("v", "a");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger("ID"), 1);
        QVERIFY(!st.fetch());
        st.setString("v", "b");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 2);
    }

    // CHAR(5) counts characters on a UTF8 connection: five two-byte letters fit, six ASCII
    // characters do not, and the server's truncation error comes through fb::Error.
    void textTooLongFailsClearly()
    {
        TestDatabase &t = *t_;
        fb::Transaction tr(t.db());
        fb::Statement st(tr, "insert into T (ID, C) values (1, :c)");
        st.setString("c", "ééééé"); // five characters, ten bytes: fits
        st.execute();
        st.setString("c", "123456");
        try {
            st.execute();
            QFAIL("a six-character text went into CHAR(5)");
        } catch (const fb::Error &e) {
            QVERIFY2(e.message().contains("truncation", Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }

private:
    // Shared by every test of the class; built in initTestCase and released in cleanupTestCase.
    std::unique_ptr<TestDatabase> t_;
};
CADRELLE_TEST(TestFbTypes)

class TestFbDecimal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // rescaled multiplies when the scale grows, so 12.5 becomes 125000 at scale 4. When the scale
    // shrinks it rounds half away from zero: 1.25 becomes 1.3, -1.25 becomes -1.3 and 1.2449
    // becomes 1.24.
    void rescales_data()
    {
        QTest::addColumn<fb::Decimal>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<fb::Decimal>("expected");
        QTest::newRow("more decimals") << fb::Decimal{125, 1} << 4 << fb::Decimal{125000, 4};
        QTest::newRow("half up") << fb::Decimal{125, 2} << 1 << fb::Decimal{13, 1};
        QTest::newRow("half away from zero") << fb::Decimal{-125, 2} << 1 << fb::Decimal{-13, 1};
        QTest::newRow("below half") << fb::Decimal{12449, 4} << 2 << fb::Decimal{124, 2};
    }
    void rescales()
    {
        QFETCH(fb::Decimal, value);
        QFETCH(int, scale);
        QFETCH(fb::Decimal, expected);
        QCOMPARE(value.rescaled(scale), expected);
    }

    // fromString accepts surrounding spaces, a comma or a point, and a missing integer part,
    // taking the scale from the digits after the separator: " -12,50 " gives -1250 at scale 2. Bad
    // or empty text gives a default Decimal.
    void readsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<fb::Decimal>("expected");
        QTest::newRow("integer") << "42" << true << fb::Decimal{42, 0};
        QTest::newRow("comma") << " -12,50 " << true << fb::Decimal{-1250, 2};
        QTest::newRow("point only decimals") << ".5" << true << fb::Decimal{5, 1};
        QTest::newRow("letters") << "12a" << false << fb::Decimal{};
        QTest::newRow("empty") << "" << false << fb::Decimal{};
    }
    void readsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(fb::Decimal, expected);
        // valid starts as the opposite of the expected flag, so each row proves that fromString
        // sets it.
        bool valid = !ok;
        QCOMPARE(fb::Decimal::fromString(text, &valid), expected);
        QCOMPARE(valid, ok);
    }

    // Scaling INT64_MAX/2 by 100 cannot fit in 64 bits, so rescaled must throw fb::Error.
    void overflowRaises() { QVERIFY_THROWS_EXCEPTION(fb::Error, (fb::Decimal{INT64_MAX / 2, 0}.rescaled(2))); }
};
CADRELLE_TEST(TestFbDecimal)
#include "tst_statement.moc"
