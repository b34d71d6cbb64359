#pragma once

#include "db/DatabaseAccount.h"
#include "platform/fb/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// The account of the local test server (scripts/start-firebird-server.sh sets it); the program itself has none
// built in, so tests give it explicitly. The embedded engine ignores the password.
inline const DatabaseAccount TestServerAccount{QStringLiteral("SYSDBA"), QStringLiteral("plumbrook")};

// A fresh embedded database for one test, made from the project's creation script data/schema.sql (an empty
// database while that script does not exist), optionally with the demonstration data data/demo.sql. The
// database is built once per test process and content, then copied for each TestDatabase.
class TestDatabase
{
public:
    enum Content { Schema, Demo, Empty };

    explicit TestDatabase(Content content = Schema);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString path() const { return path_; }

    // Set up as the program connects ("sql_dialect=3", "lc_ctype=UTF8"), with TestServerAccount.
    // Connects on demand.
    fb::Database &db() { return *db_; }

    // Runs one statement in its own committed transaction.
    void exec(const QString &sql);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql);
    int count(const QString &table);

    // Sets up a connection the way the program does, on any database name.
    static void configure(fb::Database &db, const QString &databaseName);

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<fb::Database> db_;
};
