/*
 * Tests for the TcdsUsers dataset against a TestDatabase: how it stores and hides passwords, and
 * how it inserts, updates, fails and deletes. Each test opens a store through openOn, edits values
 * through field(), then posts. The USERS table is then checked with direct SQL. The password
 * column is compared with a hash computed here, separately from the program's own hashing.
 */
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "app/TcdsUsers.h"

#include <QMessageAuthenticationCode>
#include <QTest>

namespace {
// The expected stored value, computed apart from the program's own hash function.
QString expectedHash(const QString &password)
{
    // HMAC-SHA512 of the UTF-8 password with the key given here, hex-encoded in upper case. Its 64
    // bytes give 128 characters.
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(password.toUtf8(), "tovek", QCryptographicHash::Sha512).toHex().toUpper());
}

QString storedHash(TestDatabase &tdb, const QString &user)
{
    // The user name is pasted straight into the SQL text; only fixed test names are passed in.
    return tdb.scalar("select MOT_DE_PASSE from USERS where UTILISATEUR = '" + user + "'").toString();
}

void openOn(TcdsUsers &store, TestDatabase &tdb)
{
    // The database must be set before open() is called.
    store.SetUIBDatabase(&tdb.db());
    store.open();
}
} // namespace

class TestUsersStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The accented row includes a character outside Latin-1, which checks that hashing works on
    // the UTF-8 bytes.
    void typedPasswordIsStoredAsItsHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "secret";
        QTest::newRow("accents") << "élève€";
        QTest::newRow("ten characters") << "0123456789";
    }
    void typedPasswordIsStoredAsItsHash()
    {
        QFETCH(QString, password);
        TestDatabase tdb;
        TcdsUsers store;
        openOn(store, tdb);
        store.append();
        store.field("UTILISATEUR").setAsString("martin");
        store.field("MOT_DE_PASSE").setAsString(password);
        store.field("ROLE").setAsString("manager");
        store.field("ID_SITE").setAsInteger(2);
        QVERIFY(store.post());
        const QString stored = storedHash(tdb, "martin");
        QCOMPARE(stored.size(), 128);
        QVERIFY(QRegularExpression("^[0-9A-F]{128}$").match(stored).hasMatch());
        QCOMPARE(stored, expectedHash(password));
    }

    // A reloaded record shows an empty password, and posting an edit that leaves the password
    // untouched must keep the stored hash. Only typing a new password replaces the hash. The photo
    // starts with a 0xFF byte, which checks that binary data survives the round trip.
    void passwordIsKeptWithoutTypingAndNeverLoaded()
    {
        TestDatabase tdb;
        TcdsUsers store;
        openOn(store, tdb);
        store.append();
        store.field("UTILISATEUR").setAsString("martin");
        store.field("MOT_DE_PASSE").setAsString("secret");
        QVERIFY(store.post());

        TcdsUsers reloaded;
        openOn(reloaded, tdb);
        QCOMPARE(reloaded.recordCount(), 1);
        QVERIFY(reloaded.field("MOT_DE_PASSE").asString().isEmpty());
        reloaded.edit();
        reloaded.field("NOM").setAsString("Martin");
        reloaded.field("PHOTO").setAsBytes(QByteArray("\xff\xd8photo", 7));
        QVERIFY(reloaded.post());
        QCOMPARE(storedHash(tdb, "martin"), expectedHash("secret"));
        QCOMPARE(tdb.scalar("select NOM from USERS").toString(), QString("Martin"));
        QCOMPARE(tdb.scalar("select PHOTO from USERS").toByteArray(), QByteArray("\xff\xd8photo", 7));

        reloaded.edit();
        reloaded.field("MOT_DE_PASSE").setAsString("nouveau");
        QVERIFY(reloaded.post());
        QCOMPARE(storedHash(tdb, "martin"), expectedHash("nouveau"));
    }

    // Changing UTILISATEUR on an existing record and posting must leave two rows in the table, not
    // rename the existing one.
    void renamedUserIsANewRow()
    {
        TestDatabase tdb;
        tdb.exec("insert into USERS (UTILISATEUR, NOM) values ('dupont', 'Dupont')");
        TcdsUsers store;
        openOn(store, tdb);
        store.edit();
        store.field("UTILISATEUR").setAsString("durand");
        QVERIFY(store.post());
        QCOMPARE(tdb.count("USERS"), 2);
    }

    // When the database refuses the insert, post() still returns true. Exactly one message
    // prefixed with erreur: is shown, the unsaved record stays in the store, and the table stays
    // empty.
    void refusedWriteShowsErrorAndKeepsTheLocalChange()
    {
        TestDatabase tdb;
        TcdsUsers store;
        openOn(store, tdb);
        MessageRecorder messages;
        store.append();
        store.field("NOM").setAsString("Sans nom d'utilisateur"); // UTILISATEUR may not be null
        QVERIFY(store.post());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith("erreur: "), qPrintable(messages.last()));
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.field("NOM").asString(), QString("Sans nom d'utilisateur"));
        QCOMPARE(tdb.count("USERS"), 0);
    }

    void deleteRemovesTheUser()
    {
        TestDatabase tdb;
        tdb.exec("insert into USERS (UTILISATEUR) values ('dupont')");
        tdb.exec("insert into USERS (UTILISATEUR) values ('martin')");
        TcdsUsers store;
        openOn(store, tdb);
        QVERIFY(store.locate("UTILISATEUR", "dupont"));
        QVERIFY(store.remove());
        // With dupont removed, the list of remaining names is just martin.
        QCOMPARE(tdb.scalar("select list(UTILISATEUR) from USERS").toString(), QString("martin"));
        // Reloading from the database checks that the removal is not only local to the store.
        store.RefreshUsers();
        QCOMPARE(store.recordCount(), 1);
    }
};
CADRELLE_TEST(TestUsersStore)

#include "tst_users_store.moc"
