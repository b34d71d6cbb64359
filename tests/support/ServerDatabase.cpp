/*
 * Puts a copy of a TestDatabase where the Firebird server can reach it. A local test database is
 * built and closed, then its file is copied into a temporary folder opened to all users. The
 * connection is set up under a "localhost:" name, and the destructor closes it while the folder
 * removes the file.
 */
#include "ServerDatabase.h"

#include "platform/fb/Database.h"
#include "platform/fb/Error.h"

#include <QFile>
#include <QTcpSocket>

bool ServerDatabase::serverAnswers()
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 3050);
    return socket.waitForConnected(1000);
}

ServerDatabase::ServerDatabase(TestDatabase::Content content) : db_(std::make_unique<fb::Database>())
{
    // Qt's flags 0x7777 give read, write and execute to everyone, so a server under another
    // account can use this folder.
    QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
    const QString path = dir_.path() + "/server.fdb";
    {
        // Scoped so the local database is closed and destroyed right after the copy, leaving only
        // the server copy.
        TestDatabase local(content);
        local.db().close();
        if (!QFile::copy(local.path(), path))
            throw fb::Error("Impossible de copier la base de test vers " + path);
    }
    QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
    name_ = "localhost:" + path;
    TestDatabase::configure(*db_, name_);
}

ServerDatabase::~ServerDatabase()
{
    try {
        db_->close();
    } catch (const std::exception &) {
        // the folder goes anyway
    }
}
