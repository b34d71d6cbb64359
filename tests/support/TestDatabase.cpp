/*
 * Builds one template database per content kind on first request, caches its path under a mutex,
 * and gives each TestDatabase a file copy in a temporary folder of its own. The creation scripts
 * therefore run once per test process. scalar and count open their own transaction on the test's
 * connection, while exec passes the statement straight to the connection.
 */
#include "TestDatabase.h"

#include "db/Connection.h"
#include "platform/fb/Error.h"
#include "platform/fb/Script.h"
#include "platform/fb/Statement.h"
#include "platform/fb/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <map>

namespace
{

QString dataFile(const QString &name)
{
    return QString(CADRELLE_TEST_DATA_DIR) + '/' + name;
}

void runScriptIfPresent(fb::Database &db, const QString &name)
{
    const QString path = dataFile(name);
    if (QFileInfo::exists(path))
        fb::Script(db).runFile(path);
}

// Builds the database of one content kind in a folder that lives as long as the test process.
QString buildTemplate(TestDatabase::Content content)
{
    // Static so the template files outlive every TestDatabase that copies them.
    static QTemporaryDir folder;
    // The enum value names the file, so Demo gives template-1.fdb.
    const QString path = folder.path() + QString("/template-%1.fdb").arg(int(content));
    fb::Database::createDatabase(path, TestServerAccount.user, TestServerAccount.password);
    fb::Database db;
    TestDatabase::configure(db, path);
    db.setParams(db.params() << "force_write=0"); // test databases need no synchronous writes
    // Empty skips both scripts. Demo runs schema.sql before demo.sql, so the demo data meets an
    // existing schema. A missing script is skipped silently.
    if (content != TestDatabase::Empty)
        runScriptIfPresent(db, "schema.sql");
    if (content == TestDatabase::Demo)
        runScriptIfPresent(db, "demo.sql");
    // Disconnected before the file is handed out for copying.
    db.disconnect();
    return path;
}

QString templateFor(TestDatabase::Content content)
{
    static QMutex mutex;
    static std::map<TestDatabase::Content, QString> built;
    // Held across the build, so concurrent requests for one content build it only once.
    const QMutexLocker lock(&mutex);
    auto found = built.find(content);
    if (found == built.end())
        found = built.emplace(content, buildTemplate(content)).first;
    return found->second;
}

} // namespace

void TestDatabase::configure(fb::Database &db, const QString &databaseName)
{
    ConfigureConnection(db, databaseName, TestServerAccount);
}

TestDatabase::TestDatabase(Content content) : db_(std::make_unique<fb::Database>())
{
    path_ = dir_.path() + "/test.fdb";
    if (!QFile::copy(templateFor(content), path_))
        throw fb::Error("Impossible de copier la base de test vers " + path_);
    // Whatever permissions the template had, the copy is readable and writable by its owner only.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    configure(*db_, path_);
}

TestDatabase::~TestDatabase()
{
    try {
        // Caught because a destructor must not throw.
        db_->disconnect();
    } catch (const std::exception &) {
        // the folder goes anyway
    }
}

void TestDatabase::exec(const QString &sql)
{
    db_->executeImmediate(sql);
}

QVariant TestDatabase::scalar(const QString &sql)
{
    fb::Transaction transaction(*db_);
    fb::Statement statement(transaction, sql);
    statement.execute();
    // No row gives an invalid QVariant, and the transaction is still committed.
    const QVariant value = statement.fetch() ? statement.value(0) : QVariant();
    transaction.commit();
    return value;
}

int TestDatabase::count(const QString &table)
{
    return scalar("select count(*) from " + table).toInt();
}
