#pragma once

#include <functional>

// Stopping on SIGINT and SIGTERM (Ctrl+C, a desktop session's logout, `kill`).
//
// The embedded Firebird engine installs handlers of its own for both signals: they shut its databases down under
// the program's feet and leave the process running, and a signal taken by one of the engine's threads in the middle
// of a wait leaves that thread unable to finish a later detach. So the program takes the signals away from every
// thread: installStopSignals, called first thing in main before any thread exists, blocks them in the main thread
// (every thread created later, the engine's included, inherits that), and a watcher thread takes them with
// sigwait. It records which signal came and runs the program's `onStop` (close the windows as "Quitter" does, stop
// a command) while the engine keeps working, so that what is pending is posted and the database closed cleanly.
// Long waits (the partner exchange) poll stopRequested(). Child processes start with both signals unblocked.
namespace platform
{

// Blocks the signals and starts the watcher, once; `onStop` runs in the watcher thread, once, with the signal.
void installStopSignals(std::function<void(int signal)> onStop);
bool stopSignalsInstalled();

// The signal that asked the program to stop, 0 when none; the exit status that says so (130 for SIGINT, 143 for
// SIGTERM, 128 + the signal number), 0 when none.
int stopSignal();
bool stopRequested();
int stopExitStatus();

// Records a stop that did not come through the watcher (the engine reporting that it shut down on a signal).
void noteStop(int signal);

// Last resort after `graceMilliseconds` when the program has not ended by itself: `closeDatabases` (the engine's
// shutdown) runs and the process ends with stopExitStatus(). Runs in the calling (watcher) thread.
void endProcessAfter(int graceMilliseconds, const std::function<void()> &closeDatabases);

} // namespace platform
