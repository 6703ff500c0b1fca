// Independent tasks shared out among threads, with the same outcome for any number of them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads kept for one run of tasks after another, so that many short runs do not each start
// threads of their own.
class TaskPool
{
public:
    // `threads` in all (0: one a core), the caller of run() among them.
    explicit TaskPool(unsigned threads);
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Runs task(0) to task(count - 1), each taken by the next free thread in order. Once a task
    // throws, the tasks after it are skipped; those before it still run, so the one rethrown is
    // always the first that fails.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

private:
    void work();
    // Takes tasks of the current run until none is left or wanted.
    void takeTasks();

    std::mutex mutex;
    std::condition_variable started, finished;
    const std::function<void(std::size_t)>* task = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0}, failedAt{0};
    std::exception_ptr failure;
    std::size_t generation = 0; // of runs, so that each helper joins each run once
    std::size_t working = 0;    // helpers still in the current run
    bool stopping = false;
    std::vector<std::thread> helpers;
};

// A run of a pool of its own, of up to `threads` threads.
void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

// The threads `threads` asks for: itself, or one a core for 0.
unsigned threadsFor(unsigned threads);

// How many spans spanResults() cuts its items into: a few a thread, so that one slow span does
// not hold up the rest.
std::size_t spanCount(unsigned threads);

// Items 0 to items - 1 in spanCount(threads) spans of neighbouring items, run as runTasks runs
// its tasks: span(first, last) for the items from first to last (not included), its results in
// the spans' order. A span keeps what it works out to itself until it ends: spans that add to
// neighbouring elements as they go write one cache line from every thread.
template <typename Result, typename Span>
std::vector<Result> spanResults(std::size_t items, unsigned threads, const Span& span)
{
    const std::size_t spans = spanCount(threads);
    std::vector<Result> results(spans);
    runTasks(spans, threads,
             [&](std::size_t i) { results[i] = span(items * i / spans, items * (i + 1) / spans); });
    return results;
}
