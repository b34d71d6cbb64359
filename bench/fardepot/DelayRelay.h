#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay between a client and a server on this machine that holds every block of data for a while in each
// direction, as a long line to a far site would: with a round trip of R ms each block waits R/2 ms on the way
// there and R/2 ms on the way back. It counts the blocks the clients sent, the requests that crossed. Needs no
// privilege: it listens on a free port of 127.0.0.1 and connects to the server's port for each client.
class DelayRelay
{
public:
    explicit DelayRelay(quint16 serverPort);
    ~DelayRelay();
    DelayRelay(const DelayRelay &) = delete;
    DelayRelay &operator=(const DelayRelay &) = delete;

    quint16 port() const { return port_; }
    // The round trip the relay adds, in milliseconds (half of it each way); applies to data read from now on.
    void setRoundTrip(int milliseconds) { halfDelay_ = milliseconds * 500; }
    // Blocks of data the clients sent to the server so far.
    quint64 requests() const { return requests_; }

private:
    struct Pipe;
    void acceptLoop();
    void pump(int from, int to, bool towardsServer);

    quint16 serverPort_;
    quint16 port_ = 0;
    int listener_ = -1;
    std::atomic<int> halfDelay_{0}; // microseconds each way
    std::atomic<quint64> requests_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};
