/*
 * Checks how an fb::Database attaches and reports it. Connecting happens on the first statement,
 * and afterConnect and afterDisconnect are emitted once per change of state. A prepared statement
 * must outlive a disconnect. Attach failures come back as fb::Error carrying the server's or the
 * loader's text. Other tests check how a configured client-library name maps to a file to load,
 * and that two library files can serve two databases in one process. Tests that need a server
 * first probe the local port with serverAnswers and skip when nothing listens.
 */
#include "ErrorOf.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "platform/fb/Client.h"
#include "platform/fb/Error.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Only tells whether something accepts a TCP connection on the loopback port within one second,
// not that it is a Firebird server; the socket is closed when it goes out of scope.
bool serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

} // namespace

class TestFbConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fresh TestDatabase starts detached and the scalar query attaches it, so the connected spy
    // reads 1. setConnected(false) and disconnect() both detach, and a second detach on a closed
    // connection must not emit again, which keeps the disconnect count at 1.
    void connectsOnDemandAndSignals()
    {
        TestDatabase t(TestDatabase::Empty);
        QSignalSpy connected(&t.db(), &fb::Database::afterConnect);
        QSignalSpy disconnected(&t.db(), &fb::Database::afterDisconnect);
        QVERIFY(!t.db().connected());
        QCOMPARE(t.scalar("select 1 from rdb$database").toInt(), 1);
        QVERIFY(t.db().connected());
        QCOMPARE(connected.count(), 1);
        t.db().setConnected(false);
        QVERIFY(!t.db().connected());
        QCOMPARE(disconnected.count(), 1);
        t.db().disconnect(); // already closed: nothing happens
        QCOMPARE(disconnected.count(), 1);
        t.db().connect();
        QCOMPARE(connected.count(), 2);
    }

    // The statement is prepared on the first attachment; after disconnect, the test expects
    // execute to attach again by itself and still return the row.
    void statementSurvivesReconnection()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Transaction tr(t.db());
        fb::Statement st(tr, "select 7 from rdb$database");
        t.db().disconnect();
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 7);
    }

    void serverConnection()
    {
        if (!serverAnswers())
            QSKIP("Aucun serveur Firebird ne répond sur 127.0.0.1:3050");
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        // The host prefix sends the attach through the network server instead of opening the file
        // in process, which the TCPv4 protocol read below confirms.
        const QString name = "localhost:" + dir.path() + "/server.fdb";
        fb::Database::createDatabase(name, "SYSDBA", "plumbrook");
        fb::Database db;
        TestDatabase::configure(db, name);
        fb::Transaction tr(db);
        fb::Statement st(tr, "select mon$remote_protocol from mon$attachments where mon$attachment_id = "
                             "current_connection");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asString(0), QString("TCPv4"));
        tr.commit();
        db.disconnect();
        fb::Database::dropDatabase(name, "SYSDBA", "plumbrook");
        QVERIFY(!QFile::exists(dir.path() + "/server.fdb"));
    }

    void wrongPasswordGivesServerText()
    {
        if (!serverAnswers())
            QSKIP("Aucun serveur Firebird ne répond sur 127.0.0.1:3050");
        fb::Database db;
        TestDatabase::configure(db, "localhost:employee");
        db.setPassWord("faux");
        // The text that errorOf gives back for the fb::Error from connect must carry the server's
        // own wording about the password, and the database must stay detached.
        const QString message = errorOf<fb::Error>([&] { db.connect(); });
        QVERIFY2(message.contains("password", Qt::CaseInsensitive), qPrintable(message));
        QVERIFY(!db.connected());
    }

    // Needs no server: attaching to a path that does not exist must throw an fb::Error whose
    // message names that path and whose gdsCode is nonzero.
    void missingFileGivesServerText()
    {
        fb::Database db;
        TestDatabase::configure(db, "/tmp/absent-cadrelle/nulle-part.fdb");
        try {
            db.connect();
            QFAIL("connected to a missing file");
        } catch (const fb::Error &e) {
            QVERIFY2(e.message().contains("/tmp/absent-cadrelle/nulle-part.fdb"), qPrintable(e.message()));
            QVERIFY(e.gdsCode() != 0);
        }
        QVERIFY(!db.connected());
    }

    // A library path that cannot be loaded is reported with the program's own message, which names
    // the path, not with a server error.
    void missingLibraryNamesThePath()
    {
        fb::Database db;
        TestDatabase::configure(db, "/tmp/x.fdb");
        db.setLibraryName("/opt/absent/libfbclient.so");
        const QString message = errorOf<fb::Error>([&] { db.connect(); });
        QVERIFY2(message.startsWith("Impossible de charger la bibliothèque cliente Firebird"), qPrintable(message));
        QVERIFY(message.contains("/opt/absent/libfbclient.so"));
    }

    // The folder holding a file named libfbclient.so is kept in folder_ so that it survives past
    // this data function until the libraryNames rows run.
    void libraryNames_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        QTemporaryDir *dir = new QTemporaryDir; // kept for the test's duration
        dir->setAutoRemove(true);
        QFile lib(dir->path() + "/libfbclient.so");
        QVERIFY(lib.open(QIODevice::WriteOnly));
        folder_.reset(dir);
        const QString local = dir->path() + "/libfbclient.so";
        // As the rows trace it, an empty name falls back to the default soname. A Windows client
        // name such as fbclient.dll, or FBEMBED.DLL even with backslashes, becomes the
        // libfbclient.so in its own folder when that file exists, and the default otherwise. A
        // Linux path is kept as it stands.
        QTest::newRow("empty") << ""
                               << "libfbclient.so.2";
        QTest::newRow("windows name in folder with the library") << dir->path() + "/fbclient.dll" << local;
        QTest::newRow("embedded name, backslashes")
            << QString(dir->path() + "/FBEMBED.DLL").replace('/', '\\') << local;
        QTest::newRow("gds32 without library beside") << "/opt/none/gds32.dll"
                                                      << "libfbclient.so.2";
        QTest::newRow("bare windows name") << "fbclient.dll"
                                           << "libfbclient.so.2";
        QTest::newRow("linux path as it stands") << "/opt/fb/lib/libfbclient.so"
                                                 << "/opt/fb/lib/libfbclient.so";
    }
    void libraryNames()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        QCOMPARE(fb::resolveClientLibrary(configured), expected);
    }

    // Attaches the same file through a second client library at a fixed path, and skips when that
    // file is absent. The last check expects fb::Client::forLibrary to hand out one client object
    // per library path, with the empty path meaning the default one.
    void twoLibrariesInOneProcess()
    {
        TestDatabase t(TestDatabase::Empty);
        fb::Database other;
        TestDatabase::configure(other, t.path());
        other.setLibraryName("/usr/lib/x86_64-linux-gnu/firebird/3.0/lib/libfbclient.so");
        if (!QFile::exists(other.libraryName()))
            QSKIP("Pas de seconde copie de libfbclient sur cette machine");
        t.db().disconnect();
        fb::Transaction tr(other);
        fb::Statement st(tr, "select 2 from rdb$database");
        st.execute();
        QVERIFY(st.fetch());
        QCOMPARE(st.asInteger(0), 2);
        QVERIFY(&fb::Client::forLibrary(other.libraryName()) != &fb::Client::forLibrary(QString()));
    }

    // Only checks that the variable is set for the test process, not where it points.
    void lockFolderIsSet() { QVERIFY(qEnvironmentVariableIsSet("FIREBIRD_LOCK")); }

private:
    // Owns the temporary library folder made by libraryNames_data; each call of that function
    // replaces it, and it is removed with the test object.
    std::unique_ptr<QTemporaryDir> folder_;
};
CADRELLE_TEST(TestFbConnection)
#include "tst_connection.moc"
