#pragma once

namespace platform
{

// Ends the program as "Quitter" does, on a stop signal (a session's logout, Ctrl+C): an open message or dialog is
// dismissed, every working window of the main window's area is closed, so that it posts or cancels what it edits
// as its own rule says, then the application quits (the database modules close their connection as they go).
void quitForStop();

} // namespace platform
