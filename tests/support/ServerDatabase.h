#pragma once

#include "TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace fb
{
class Database;
}

// A fresh test database (same contents as TestDatabase's) reached through the local Firebird server on
// 127.0.0.1:3050: a copy in a folder the server may write, named "localhost:<path>". Tests using it skip when no
// server answers (serverAnswers()).
class ServerDatabase
{
public:
    static bool serverAnswers();

    explicit ServerDatabase(TestDatabase::Content content = TestDatabase::Schema);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    QString name() const { return name_; }
    // Set up as the program's default connection, on the server.
    fb::Database &db() { return *db_; }

private:
    QTemporaryDir dir_;
    QString name_;
    std::unique_ptr<fb::Database> db_;
};
