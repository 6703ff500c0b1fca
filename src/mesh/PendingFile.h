// POSIX's side of the temporary files a run has open (PosixFiles.cpp: the mesh and its report),
// which every signal that would end the process removes first. Each call runs with those signals
// held, so a signal sees each name either whole or not at all.
#pragma once

#include <string>

// How many files may be pending at once.
constexpr int pendingSlots = 4;

// mkstemp on `name` (ending in XXXXXX, which it fills in); the descriptor, with the file's slot
// in `slot`, or -1 with errno (EMFILE where every slot is taken). From here until renamePending
// or removePending, a stopping signal removes the file.
int createPending(std::string& name, int& slot);

// Renames the pending file; 0, or -1 with errno, the file then still pending.
int renamePending(int slot, const std::string& to);

// Removes the pending file, as a failed run does.
void removePending(int slot);

// While a pending file grows through a mapping: a SIGBUS at an address in a watched range (the
// file system could not make a page there: full, or over a limit) says `message`, removes every
// pending file and ends the process with status 1, as a write that failed; any other SIGBUS
// stays a fault of the program. Up to mappedRangesMost ranges are watched at once; the calls
// come one at a time.
void startWatchingMappings(const std::string& message);
void stopWatchingMappings();
constexpr int mappedRangesMost = 64;
// false where every range is taken.
bool watchMapping(const char* start, std::size_t bytes);
void unwatchMapping(const char* start);
