// Tasks shared among threads: each runs once, and a failure is the first task's whatever the
// threads' timing.
#include "mesh/ParallelTasks.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

TEST(ParallelTasksTest, EveryTaskRunsOnceOnAnyThreads)
{
    // Covers zero threads, and more threads than tasks. With a count of 0 nothing is checked
    // below, so that case shows only that runTasks returns.
    for (const unsigned threads : {0u, 1u, 3u, 64u})
    {
        for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(1000)})
        {
            // Atomic because several threads may count at once; the sized constructor starts each
            // counter at 0.
            std::vector<std::atomic<int>> runs(count);
            runTasks(count, threads, [&](std::size_t i) { ++runs[i]; });
            for (const std::atomic<int>& run : runs)
            {
                EXPECT_EQ(run, 1) << threads << " threads, " << count << " tasks";
            }
        }
    }
}

TEST(ParallelTasksTest, TheFirstFailingTaskIsRethrownAndTasksBeforeItStillRun)
{
    for (const unsigned threads : {1u, 2u, 8u})
    {
        // The later failures come first in time: task 40 waits until they have failed.
        std::atomic<int> laterFailed{0};
        std::vector<std::atomic<int>> runs(100);
        try
        {
            runTasks(100, threads,
                     [&](std::size_t i)
                     {
                         ++runs[i];
                         if (i == 40)
                         {
                             // On one thread the wait would never end, since no other thread could
                             // run a later task meanwhile. With more, the first later failure to
                             // be counted releases it.
                             while (threads > 1 && laterFailed == 0)
                             {
                             }
                             throw std::runtime_error("task 40");
                         }
                         // Tasks 41, 51, 61, 71, 81 and 91.
                         if (i > 40 && i % 10 == 1)
                         {
                             ++laterFailed;
                             throw std::runtime_error("task " + std::to_string(i));
                         }
                     });
            FAIL() << "no failure";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "task 40") << threads << " threads";
        }
        // Tasks after 40 go unchecked, as a failure may leave them unrun.
        for (std::size_t i = 0; i <= 40; ++i)
        {
            EXPECT_EQ(runs[i], 1) << "task " << i << " on " << threads << " threads";
        }
    }
}

TEST(ParallelTasksTest, APoolRunsRunAfterRunAfterAFailure)
{
    // One pool serves all 50 runs, so a failure kept from run 2 would show in run 3, which must
    // return normally with its 39 tasks done.
    TaskPool pool(5);
    for (int run = 0; run < 50; ++run)
    {
        // Counts go 0, 13, 26 up to 78 and start over, so empty runs come between full ones.
        const std::size_t count = std::size_t(run % 7) * 13;
        std::vector<std::atomic<int>> runs(count);
        // Task 3 must exist to fail: run 2 has 26 tasks and fails, while run 7 has none and must
        // succeed.
        const bool failing = run % 5 == 2 && count > 3;
        try
        {
            pool.run(count,
                     [&](std::size_t i)
                     {
                         ++runs[i];
                         if (failing && i == 3)
                         {
                             throw std::runtime_error("task 3");
                         }
                     });
            EXPECT_FALSE(failing) << "run " << run;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_TRUE(failing) << "run " << run;
            EXPECT_STREQ(e.what(), "task 3");
        }
        for (std::size_t i = 0; i < count; ++i)
        {
            if (!failing || i <= 3)
            {
                EXPECT_EQ(runs[i], 1) << "run " << run << ", task " << i;
            }
        }
    }
}

} // namespace
