#pragma once

#include <QString>

#include <set>
#include <sys/types.h>

namespace fb
{

// The requests a connection sends to its Firebird server, as the kernel counts them on the connection's socket:
// the client library writes each request (with the small ones it defers) in one go, so every data segment the
// socket sends is one call that went to the server. An embedded connection has no socket and sends nothing.
//
// The socket is the TCP socket that appears while the connection attaches: `socketsNow()` before, `find()` after.
class ServerSocket
{
public:
    ServerSocket() = default;

    // The socket inodes the process holds now.
    static std::set<ino_t> socketsNow();
    // The TCP socket opened since `before`, to `port` when several were; none when it cannot be told.
    static ServerSocket find(const std::set<ino_t> &before, int port);

    bool valid() const { return fd_ >= 0; }
    // Requests sent so far; 0 once the socket is closed.
    quint64 sent() const;

private:
    ServerSocket(int fd, ino_t inode) : fd_(fd), inode_(inode) {}
    int fd_ = -1;
    ino_t inode_ = 0;
};

// The server port a database name points at ("host/3051:path" → 3051; 3050 otherwise).
int serverPort(const QString &databaseName);

// Every request this process's connections have sent to a server (see Database::roundTrips).
quint64 roundTrips();

namespace detail
{
// The process-wide count: live sockets are read when asked, closed ones added here.
void registerSocket(const ServerSocket *socket);
void unregisterSocket(const ServerSocket *socket, quint64 finalCount);
} // namespace detail

} // namespace fb
