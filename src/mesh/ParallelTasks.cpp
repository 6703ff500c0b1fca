// Tasks are taken in order from one counter, so a thread that draws a task past the first failure
// knows every later one is unwanted too.
#include "mesh/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

unsigned threadsFor(unsigned threads)
{
    return threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

std::size_t spanCount(unsigned threads)
{
    return 4 * std::size_t(threadsFor(threads));
}

void runSpans(std::size_t items, unsigned threads,
              const std::function<void(std::size_t, std::size_t, std::size_t)>& span)
{
    const std::size_t spans = spanCount(threads);
    runTasks(spans, threads,
             [&](std::size_t i) { span(i, items * i / spans, items * (i + 1) / spans); });
}

void runTasks(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task)
{
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::size_t failedAt = count;
    std::exception_ptr failure;
    const auto work = [&]
    {
        for (std::size_t i = next++; i < count; i = next++)
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (i > failedAt)
                {
                    return;
                }
            }
            try
            {
                task(i);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (i < failedAt)
                {
                    failedAt = i;
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> pool;
    const std::size_t helpers = std::min<std::size_t>(threadsFor(threads), count) - (count ? 1 : 0);
    for (std::size_t t = 0; t < helpers; ++t)
    {
        try
        {
            pool.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break; // the threads there are do the work
        }
    }
    work();
    for (std::thread& thread : pool)
    {
        thread.join();
    }
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}
