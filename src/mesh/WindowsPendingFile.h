// Windows' side of the one temporary file a run has at a time (WindowsFiles.cpp), which Ctrl+C,
// Ctrl+Break and the console closing remove first. The console's handler runs on a thread of its
// own: each call here takes the lock the handler takes, so it sees the name whole or not at all.
#pragma once

#include <string>
#include <windows.h>

// Creates `name` (ending in XXXXXX, which it fills in) for writing: never an existing file, never
// through a link. The handle, which only closePending or removePending closes, or
// INVALID_HANDLE_VALUE with GetLastError. From here until movePending or removePending, a
// console stop removes the file.
HANDLE createPending(std::wstring& name);

// Closes the pending file's handle; false with GetLastError, also when a stop closed it first.
bool closePending();

// Moves the pending file over `to`, through to the disk; false with GetLastError, the file then
// still pending.
bool movePending(const std::wstring& to);

// Closes the pending file if it is open, then removes it at once, as a failed run and a console
// stop do: a file removed while open would stay until its last handle closed, which for a
// stopped process comes only after the process itself has gone.
void removePending();
