/*
 * Relays TCP connections from a loopback port to a local server, holding every block in each
 * direction for half the configured round trip. The constructor binds and starts the accept
 * thread; each accepted client gets its own server connection and two pump threads, one per
 * direction, each with a writer thread that sends queued blocks once they are due. The sockets and
 * threads of all pairs are kept under one mutex until the destructor shuts the sockets, joins
 * every thread and only then closes them.
 */
#include "DelayRelay.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

void noDelay(int fd)
{
    // Nagle off on both ends, so small blocks leave as soon as they are written and the only delay
    // is the relay's own.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE; a partial
        // send continues from where it stopped.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// The blocks read from one side, each with the moment it may go on to the other side.
struct DelayRelay::Pipe {
    std::mutex mutex;
    std::condition_variable ready;
    // Blocks in read order, each with its due time; the writer takes them strictly from the front.
    std::deque<std::pair<Clock::time_point, std::vector<char>>> blocks;
    bool closed = false;
};

DelayRelay::DelayRelay(quint16 serverPort) : serverPort_(serverPort)
{
    // The zeroed port lets the kernel pick a free one; getsockname reads it back into port_.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

DelayRelay::~DelayRelay()
{
    // stopping_ is set before the listener is shut, so the failing accept ends the loop instead of
    // retrying.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Joining the acceptor first means no pair is added to sockets_ or threads_ while they are
    // walked below.
    acceptor_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : sockets_)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread &t : threads_)
        t.join();
    // Descriptors are closed only once every thread has finished with them.
    for (int fd : sockets_)
        ::close(fd);
}

void DelayRelay::acceptLoop()
{
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            if (stopping_)
                return;
            continue;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(serverPort_);
        // When the server cannot be reached the client is dropped and the loop waits for the next
        // one.
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            continue;
        }
        noDelay(client);
        noDelay(server);
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        // Two pumps per pair; only the client-to-server one counts requests.
        threads_.emplace_back([this, client, server] { pump(client, server, true); });
        threads_.emplace_back([this, client, server] { pump(server, client, false); });
    }
}

// Reads from `from` and, in a second thread, writes each block to `to` once its delay is over.
void DelayRelay::pump(int from, int to, bool towardsServer)
{
    Pipe pipe;
    std::thread writer([&pipe, to] {
        for (;;) {
            std::unique_lock lock(pipe.mutex);
            // Wakes when a block is queued or the reader has finished; blocks still queued at
            // close are sent first.
            pipe.ready.wait(lock, [&] { return pipe.closed || !pipe.blocks.empty(); });
            if (pipe.blocks.empty()) {
                ::shutdown(to, SHUT_WR);
                return;
            }
            const Clock::time_point due = pipe.blocks.front().first;
            // The lock is released while sleeping so the reader can keep queuing.
            lock.unlock();
            std::this_thread::sleep_until(due);
            lock.lock();
            std::vector<char> block = std::move(pipe.blocks.front().second);
            pipe.blocks.pop_front();
            lock.unlock();
            if (!writeAll(to, block.data(), block.size())) {
                ::shutdown(to, SHUT_RDWR);
                return;
            }
        }
    });
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        // Each recv from the client counts once, so a request split over two reads counts twice
        // and two arriving together count once.
        if (towardsServer)
            ++requests_;
        // A 20 ms round trip makes halfDelay_ 10 000 µs: a block read at t leaves at t + 10 ms.
        const Clock::time_point due = Clock::now() + std::chrono::microseconds(halfDelay_.load());
        std::lock_guard lock(pipe.mutex);
        pipe.blocks.emplace_back(due, std::vector<char>(buffer.begin(), buffer.begin() + n));
        pipe.ready.notify_one();
    }
    {
        std::lock_guard lock(pipe.mutex);
        pipe.closed = true;
        pipe.ready.notify_one();
    }
    // The writer works on pipe, which lives on this stack, so it is joined before returning.
    writer.join();
}
