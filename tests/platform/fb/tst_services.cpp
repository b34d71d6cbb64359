/*
 * Checks fb::Services backup and restore. With a progress callback, each output line is handed
 * over; without one, the call still returns only once the job is done. Failures come back as
 * fb::Error, and restoring onto an existing file needs the replace flag. A server case, skipped
 * when nothing answers on the local port, backs up and restores a database named with a localhost:
 * prefix. TestDatabaseFixture checks the TestDatabase helper: separate copies use separate files,
 * connections use UTF8, and the schema and demo scripts build and fill the tables when those
 * scripts are present.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Error.h"
#include "platform/fb/Services.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class TestFbServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The file is detached before each service call. The restore with replace set to true then
    // brings back the row deleted after the backup.
    void backupThenRestoreWithProgressLines()
    {
        TestDatabase t(TestDatabase::Empty);
        t.exec("create table A (ID integer, V varchar(20))");
        t.exec("insert into A values (1, 'sauvegardé')");
        t.db().disconnect();
        const fb::Services services(t.db());
        const QString backupFile = QFileInfo(t.path()).path() + "/copie.fbk";
        QStringList backupLines;
        services.backup(t.path(), backupFile, [&](const QString &line) { backupLines << line; });
        QVERIFY(QFileInfo(backupFile).size() > 0);
        // More than five lines shows that progress was reported line by line, and table A's name
        // is expected among them.
        QVERIFY2(backupLines.size() > 5, qPrintable(backupLines.join('\n')));
        QVERIFY(backupLines.join('\n').contains("A"));

        t.exec("delete from A");
        t.db().disconnect();
        QStringList restoreLines;
        services.restore(backupFile, t.path(), true, [&](const QString &line) { restoreLines << line; });
        QVERIFY(restoreLines.size() > 5);
        QCOMPARE(t.scalar("select V from A").toString(), QString("sauvegardé"));

        const QString fresh = QFileInfo(t.path()).path() + "/nouvelle.fdb";
        // No callback here: the restore to a new path must create the file, and a second restore
        // onto it with replace set to false must throw.
        services.restore(backupFile, fresh, false);
        QVERIFY(QFile::exists(fresh));
        try {
            services.restore(backupFile, fresh, false); // exists already and no replace
            QFAIL("restored over an existing database without replace");
        } catch (const fb::Error &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // The full schema makes the jobs take a while. The restored copy must hold as many user tables
    // as the source, which it only can if each call returned after its job finished.
    void quietBackupAndRestoreWaitForTheEnd()
    {
        TestDatabase t; // the whole schema: a backup that takes a moment
        const QString folder = QFileInfo(t.path()).path();
        const int tables = t.scalar("select count(*) from rdb$relations where rdb$system_flag = 0").toInt();
        t.db().disconnect();
        const fb::Services services(t.db());
        services.backup(t.path(), folder + "/quiet.fbk");
        services.restore(folder + "/quiet.fbk", folder + "/quiet.fdb", false);
        fb::Database restored;
        TestDatabase::configure(restored, folder + "/quiet.fdb");
        fb::Transaction tr(restored);
        fb::Statement st(tr, "select count(*) from rdb$relations where rdb$system_flag = 0");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), tables);
    }

    // The service error must name the missing folder.
    void backupToMissingFolderFails()
    {
        TestDatabase t(TestDatabase::Empty);
        const fb::Services services(t.db());
        try {
            services.backup(t.path(), "/tmp/absent-cadrelle/dossier/copie.fbk");
            QFAIL("backup into a missing folder reported success");
        } catch (const fb::Error &e) {
            QVERIFY2(e.message().contains("absent-cadrelle"), qPrintable(e.message()));
        }
    }

    // The database is named with a host prefix while the backup path has none, and the test then
    // finds the backup file at that local path.
    void serverBackupGoesThroughServiceManager()
    {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", 3050);
        if (!socket.waitForConnected(1000))
            QSKIP("Aucun serveur Firebird ne répond sur 127.0.0.1:3050");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        const QString path = dir.path() + "/server.fdb";
        fb::Database::createDatabase("localhost:" + path, "SYSDBA", "plumbrook");
        const fb::Services services("", "SYSDBA", "plumbrook");
        QStringList lines;
        services.backup("localhost:" + path, dir.path() + "/server.fbk", [&](const QString &l) { lines << l; });
        QVERIFY(QFile::exists(dir.path() + "/server.fbk"));
        QVERIFY(!lines.isEmpty());
        services.restore(dir.path() + "/server.fbk", "localhost:" + path, true);
        fb::Database::dropDatabase("localhost:" + path, "SYSDBA", "plumbrook");
    }
};
CADRELLE_TEST(TestFbServices)

class TestDatabaseFixture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two Empty databases must live at different paths, so a table made in a must not exist in b;
    // connections use the UTF8 character set by default.
    void copiesAreIndependent()
    {
        TestDatabase a(TestDatabase::Empty);
        TestDatabase b(TestDatabase::Empty);
        QVERIFY(a.path() != b.path());
        a.exec("create table ONLY_A (ID integer)");
        QCOMPARE(a.count("ONLY_A"), 0);
        QCOMPARE(b.scalar("select count(*) from rdb$relations where rdb$relation_name = 'ONLY_A'").toInt(), 0);
        QCOMPARE(a.db().characterSet(), QString("UTF8"));
    }

    // Skipped until data/schema.sql exists; with it, the default TestDatabase builds LIVRAISONS0
    // with no rows.
    void schemaScriptBuildsTheTables()
    {
        if (!QFile::exists(QString(CADRELLE_TEST_DATA_DIR) + "/schema.sql"))
            QSKIP("data/schema.sql n'existe pas encore");
        TestDatabase t;
        QVERIFY(t.scalar("select count(*) from rdb$relations where rdb$relation_name = 'LIVRAISONS0'").toInt() == 1);
        QCOMPARE(t.count("LIVRAISONS0"), 0);
    }

    void demoScriptFillsTheTables()
    {
        if (!QFile::exists(QString(CADRELLE_TEST_DATA_DIR) + "/demo.sql"))
            QSKIP("data/demo.sql n'existe pas encore");
        // Demo builds the schema and also fills it, so both tables hold rows.
        TestDatabase t(TestDatabase::Demo);
        QVERIFY(t.count("LIVRAISONS0") > 0);
        QVERIFY(t.count("ENTREPRISES") > 0);
    }
};
CADRELLE_TEST(TestDatabaseFixture)
#include "tst_services.moc"
