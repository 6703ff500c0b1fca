// Tasks are taken in order from one counter, so a thread that draws a task past the first failure
// knows every later one is unwanted too; the failure's task is only written under the lock.
#include "mesh/ParallelTasks.h"

#include <algorithm>
#include <system_error>

// Shares task indices among the calling thread and helper threads through one atomic counter.
// run() publishes a task under the mutex, raises generation to wake the helpers, draws tasks
// itself and returns only once each helper has checked out through working. A pool serves one
// run() at a time, since a second would reset the counters in use.
unsigned threadsFor(unsigned threads)
{
    return threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

TaskPool::TaskPool(unsigned threads)
{
    // From 1, as the caller of run() is the first thread: 4 threads make 3 helpers.
    for (unsigned t = 1; t < threadsFor(threads); ++t)
    {
        try
        {
            helpers.emplace_back([this] { work(); });
        }
        catch (const std::system_error&)
        {
            break; // the threads there are do the work
        }
    }
}

TaskPool::~TaskPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    started.notify_all();
    for (std::thread& helper : helpers)
    {
        helper.join();
    }
}

void TaskPool::run(std::size_t tasks, const std::function<void(std::size_t)>& each)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        task = &each;
        count = tasks;
        next = 0;
        failedAt = tasks;
        failure = nullptr;
        // Helpers that will find no task left count too: they still read next and count, so the
        // next run may not reset these before all have left.
        working = helpers.size();
        ++generation;
    }
    started.notify_all();
    takeTasks();
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return working == 0; });
    task = nullptr;
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

void TaskPool::work()
{
    std::size_t joined = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            started.wait(lock, [&] { return stopping || generation != joined; });
            if (stopping)
            {
                return;
            }
            joined = generation;
        }
        takeTasks();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            --working;
        }
        finished.notify_one();
    }
}

void TaskPool::takeTasks()
{
    // With task 6 failed, 7 onwards are skipped while 3, already drawn, runs on; if it fails too,
    // its lower index replaces 6 as the failure.
    for (std::size_t i = next++; i < count && i <= failedAt; i = next++)
    {
        try
        {
            (*task)(i);
        }
        catch (...)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (i < failedAt)
            {
                failure = std::current_exception();
                failedAt = i;
            }
        }
    }
}

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    // At least 1, because 0 would ask for one thread a core; 3 tasks on 16 threads get a pool of
    // 3.
    TaskPool pool(
        unsigned(std::min<std::size_t>(threadsFor(threads), std::max<std::size_t>(count, 1))));
    pool.run(count, task);
}

std::size_t spanCount(unsigned threads)
{
    return 4 * std::size_t(threadsFor(threads));
}
