/*
 * Counts the requests a Linux process sends to Firebird servers by finding each connection's TCP
 * socket and reading the kernel's TCP_INFO count of data segments sent. Sockets are found by
 * listing /proc/self/fd before and after an attach and keeping the new TCP one. A process-wide
 * registry behind a mutex holds the live sockets and a total for closed ones. roundTrips adds each
 * live socket's current count to that total, and unregisterSocket moves a closing socket's last
 * count into it.
 */
#include "platform/fb/RequestCounter.h"

#include "platform/fb/Client.h"

#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fb
{

namespace
{

// The sockets among the open files of the process: descriptor → inode.
std::vector<std::pair<int, ino_t>> openSockets()
{
    std::vector<std::pair<int, ino_t>> sockets;
    DIR *folder = ::opendir("/proc/self/fd");
    if (!folder)
        return sockets;
    while (const dirent *entry = ::readdir(folder)) {
        char path[300];
        char link[128];
        std::snprintf(path, sizeof path, "/proc/self/fd/%s", entry->d_name);
        // Entries that are not links, such as "." and "..", make readlink fail and are skipped.
        // Only links of the form "socket:[inode]" are kept.
        const ssize_t n = ::readlink(path, link, sizeof link - 1);
        if (n <= 0)
            continue;
        link[n] = '\0';
        unsigned long long inode = 0;
        if (std::sscanf(link, "socket:[%llu]", &inode) == 1)
            sockets.emplace_back(std::atoi(entry->d_name), ino_t(inode));
    }
    ::closedir(folder);
    return sockets;
}

int peerPort(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // An unconnected socket fails here and gives -1. So does a socket of another family, such as a
    // Unix socket.
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    return -1;
}

bool isTcp(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    // Requiring a connected IP peer with a port leaves out Unix stream sockets, which are also
    // SOCK_STREAM.
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM && peerPort(fd) > 0;
}

struct Registry {
    QMutex mutex;
    std::vector<const ServerSocket *> live;
    quint64 closed = 0;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

std::set<ino_t> ServerSocket::socketsNow()
{
    std::set<ino_t> inodes;
    for (const auto &[fd, inode] : openSockets())
        inodes.insert(inode);
    return inodes;
}

ServerSocket ServerSocket::find(const std::set<ino_t> &before, int port)
{
    std::vector<ServerSocket> found;
    for (const auto &[fd, inode] : openSockets())
        if (!before.count(inode) && isTcp(fd))
            found.push_back(ServerSocket(fd, inode));
    // For example, two new TCP sockets to ports 3050 and 443 with port 3050 leave one. If zero or
    // several remain, the result is an invalid socket.
    if (found.size() > 1) // another thread opened a socket meanwhile: the server's port tells
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [port](const ServerSocket &s) { return peerPort(s.fd_) != port; }),
                    found.end());
    return found.size() == 1 ? found.front() : ServerSocket();
}

quint64 ServerSocket::sent() const
{
    struct stat info {};
    // The inode check catches a descriptor number that was closed and reused for another file.
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_ino != inode_)
        return 0; // closed (its number may since name another file)
    tcp_info tcp{};
    socklen_t length = sizeof tcp;
    // Kernels whose tcp_info is too short to hold tcpi_data_segs_out return a shorter length, and
    // then 0 is reported.
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &tcp, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_data_segs_out) + sizeof tcp.tcpi_data_segs_out)
        return 0;
    return tcp.tcpi_data_segs_out;
}

int serverPort(const QString &databaseName)
{
    QString host;
    if (!namesServer(databaseName, &host))
        return 0;
    static const QRegularExpression withPort(QStringLiteral(R"(/(\d+)$)"));
    const QRegularExpressionMatch m = withPort.match(host);
    // Plain paths give 0. A host part ending in "/digits" gives that port, and any other gives
    // 3050.
    return m.hasMatch() ? m.captured(1).toInt() : 3050;
}

quint64 roundTrips()
{
    Registry &r = registry();
    // The lock keeps sockets from being unregistered while their counts are read.
    QMutexLocker lock(&r.mutex);
    quint64 total = r.closed;
    for (const ServerSocket *socket : r.live)
        total += socket->sent();
    return total;
}

namespace detail
{

void registerSocket(const ServerSocket *socket)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.live.push_back(socket);
}

void unregisterSocket(const ServerSocket *socket, quint64 finalCount)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.live.erase(std::remove(r.live.begin(), r.live.end(), socket), r.live.end());
    // The closed total keeps a socket's requests counted after it leaves the live list.
    r.closed += finalCount;
}

} // namespace detail

} // namespace fb
