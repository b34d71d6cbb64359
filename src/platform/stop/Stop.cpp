/*
 * Holds the stop state in one atomic that keeps the first signal recorded, whether by the watcher
 * thread or by noteStop, and that the query functions read without locking. installStopSignals
 * blocks both signals in the calling thread, makes forked children unblock them, and starts a
 * detached thread that waits for them with sigwait.
 */
#include "platform/stop/Stop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace platform
{

namespace
{

std::atomic<int> g_signal{0};
std::atomic<bool> g_installed{false};

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// A child process (the desktop's document viewer, a word processor) must not inherit the blocked signals.
void unblockInChild()
{
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

} // namespace

void installStopSignals(std::function<void(int signal)> onStop)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        const sigset_t set = stopSignals();
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
            return;
        pthread_atfork(nullptr, nullptr, unblockInChild);
        std::thread([set, onStop = std::move(onStop)] {
            int signal = 0;
            // A nonzero return is a failed wait, not a signal, so it waits again.
            while (sigwait(&set, &signal) != 0) {
            }
            // onStop gets the stored signal, which is the earlier one when noteStop already
            // recorded a stop.
            noteStop(signal);
            if (onStop)
                onStop(g_signal.load());
            // later signals are taken and dropped: the program is already ending
            for (;;)
                sigwait(&set, &signal);
        }).detach();
        g_installed = true;
    });
}

bool stopSignalsInstalled()
{
    return g_installed.load();
}

int stopSignal()
{
    return g_signal.load();
}

bool stopRequested()
{
    return g_signal.load() != 0;
}

int stopExitStatus()
{
    const int signal = g_signal.load();
    return signal ? 128 + signal : 0;
}

void noteStop(int signal)
{
    int expected = 0;
    // Only the first stop is kept: the exchange succeeds only while the value is still 0.
    g_signal.compare_exchange_strong(expected, signal);
}

void endProcessAfter(int graceMilliseconds, const std::function<void()> &closeDatabases)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(graceMilliseconds));
    if (closeDatabases)
        closeDatabases();
    // _exit skips the normal stdio flush, so both streams are flushed by hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(stopExitStatus());
}

} // namespace platform
