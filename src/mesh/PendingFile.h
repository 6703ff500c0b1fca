// POSIX's side of the one temporary file a run has at a time (PosixFiles.cpp), which every
// signal that would end the process removes first. Each call runs with those signals held, so a
// signal sees the name either whole or not at all.
#pragma once

#include <string>

// mkstemp on `name` (ending in XXXXXX, which it fills in); the descriptor, or -1 with errno.
// From here until renamePending or removePending, a stopping signal removes the file.
int createPending(std::string& name);

// Renames the pending file; 0, or -1 with errno, the file then still pending.
int renamePending(const std::string& to);

// Removes the pending file, as a failed run does.
void removePending();
