#pragma once

#include <QString>

class QWidget;

// Saves a picture of a window as <name>.png into the folder that CADRELLE_SHOTS names; does nothing otherwise, so
// that ordinary test runs write no pictures. The window is settled first. False when the picture could not be
// written.
bool SaveScreenshot(QWidget &window, const QString &name);

// Lets a window finish what it queued for the event loop before it is checked or pictured: posted events (layout
// requests, zero-time timers, deferred deletes) are delivered until none is left, then its layout is activated.
void Settle(QWidget &window);

// Waits (at most 10 s) until the window's timer of that object name has stopped: the delayed work it started (a
// search once the typing pauses) has run. False when it still runs, or when the window has no such timer.
bool WaitForTimer(QWidget &window, const char *name);
