// Windows' side of the temporary files a run has open (WindowsFiles.cpp: the mesh and its
// report), which Ctrl+C, Ctrl+Break and the console closing remove first. The console's handler
// runs on a thread of its own: each call here takes the lock the handler takes, so it sees each
// name whole or not at all.
#pragma once

#include <string>
#include <windows.h>

// How many files may be pending at once.
constexpr int pendingSlots = 4;

// Creates `name` (ending in XXXXXX, which it fills in) for writing: never an existing file, never
// through a link. The handle, which only closePending or removePending closes, with the file's
// slot in `slot`, or INVALID_HANDLE_VALUE with GetLastError (ERROR_TOO_MANY_OPEN_FILES where
// every slot is taken). From here until movePending or removePending, a console stop removes the
// file.
HANDLE createPending(std::wstring& name, int& slot);

// Closes the pending file's handle; false with GetLastError, also when a stop closed it first.
bool closePending(int slot);

// Moves the pending file over `to`, through to the disk; false with GetLastError, the file then
// still pending.
bool movePending(int slot, const std::wstring& to);

// Closes the pending file if it is open, then removes it at once, as a failed run and a console
// stop do: a file removed while open would stay until its last handle closed, which for a
// stopped process comes only after the process itself has gone.
void removePending(int slot);

// Every pending file removed, as a console stop does before it ends the run.
void removeEveryPending();
