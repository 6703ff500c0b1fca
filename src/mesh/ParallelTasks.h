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

// How many spans runSpans() cuts its items into: a few a thread, so that one slow span does not
// hold up the rest.
std::size_t spanCount(unsigned threads);

// Items 0 to items - 1 in spanCount(threads) spans of neighbouring items, run as runTasks runs
// its tasks: span(index, first, last) for the items from first to last (not included).
void runSpans(std::size_t items, unsigned threads,
              const std::function<void(std::size_t, std::size_t, std::size_t)>& span);
