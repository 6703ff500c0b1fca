// Independent tasks shared out among threads, with the same outcome for any number of them.
#pragma once

#include <cstddef>
#include <functional>

// Runs task(0) to task(count - 1) on up to `threads` threads (0: one a core), the caller's among
// them, each task taken by the next free thread in order. Once a task throws, the tasks after it
// are skipped; those before it still run, so the one rethrown is always the first that fails.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

// The threads `threads` asks for: itself, or one a core for 0.
unsigned threadsFor(unsigned threads);
