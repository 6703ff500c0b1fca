// Checks the stopwatch's arithmetic and states with scripted counts, and its clock against chrono.
#include "util/Timer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// The counter seam takes a plain function, so the script lives in statics the fixture resets.
class ScriptedTimerTest : public testing::Test
{
protected:
    // Statics outlive a test: without this reset the next one would go on from the last one's
    // position in the script.
    void SetUp() override
    {
        script.clear();
        reads = 0;
    }

    static std::int64_t nextCount()
    {
        if (reads >= script.size())
        {
            // ADD_FAILURE records the failure and carries on, which a function returning a value
            // needs; the last count is then repeated instead of reading past the end.
            ADD_FAILURE() << "the counter was read more often than scripted";
            return script.empty() ? 0 : script.back();
        }
        return script[reads++];
    }

    // At a rate of 1000000 counts a second one count is one microsecond, so the expected values
    // are plain differences of the scripted counts.
    static Timer timerAtOneMegahertz(std::vector<std::int64_t> counts)
    {
        script = std::move(counts);
        return Timer(nextCount, 1000000);
    }

    static std::vector<std::int64_t> script;
    static std::size_t reads;
};

std::vector<std::int64_t> ScriptedTimerTest::script;
std::size_t ScriptedTimerTest::reads = 0;

TEST_F(ScriptedTimerTest, FiveHundredTicksAtOneMegahertzAreFiveHundredMicroseconds)
{
    Timer timer = timerAtOneMegahertz({20, 520});
    timer.start();
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 500.0);
    // The exact comparisons repeat the multiplication expected of the timer, since 0.001 and
    // 0.000001 have no exact double; the comparison with 0.5 allows for rounding.
    EXPECT_EQ(timer.getElapsedTimeInMilliSec(), 500 * 0.001);
    EXPECT_DOUBLE_EQ(timer.getElapsedTimeInMilliSec(), 0.5);
    EXPECT_EQ(timer.getElapsedTime(), 500 * 0.000001);
    EXPECT_EQ(timer.getElapsedTimeInSec(), timer.getElapsedTime());
}

TEST_F(ScriptedTimerTest, QueriesAfterStopReadNothingAndRepeatTheSameValue)
{
    Timer timer = timerAtOneMegahertz({100, 350});
    timer.start();
    timer.stop();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 250.0);
    }
    // One read for start() and one for stop(): the three queries took none.
    EXPECT_EQ(reads, 2u);
}

// start() takes 100, the queries take 150 and 400, and stop() takes 1000. Each result counts from
// the same start, so a query does not restart the measurement.
TEST_F(ScriptedTimerTest, QueriesWhileRunningMeasureUpToNowEachTime)
{
    Timer timer = timerAtOneMegahertz({100, 150, 400, 1000});
    timer.start();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 50.0);
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 300.0);
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 900.0);
}

// With no start() the start count is 0, so the one scripted count, read by the query, gives 250 -
// 0. Making the timer must not read the counter, or the script would run out.
TEST_F(ScriptedTimerTest, ANeverStartedTimerMeasuresFromTheCounterOrigin)
{
    Timer timer = timerAtOneMegahertz({250});
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 250.0);
}

// The query reads 160 because the timer is running again, and 160 - 100 = 60. Adding up both runs
// would give 80, and keeping the first start 150.
TEST_F(ScriptedTimerTest, StartAfterStopRunsAgainFromTheNewStart)
{
    Timer timer = timerAtOneMegahertz({10, 30, 100, 160});
    timer.start();
    timer.stop();
    timer.start();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 60.0);
}

// The second stop() replaces the end count: 70 - 10 = 60, where keeping the first end would give
// 20.
TEST_F(ScriptedTimerTest, StopAgainTakesANewEndCount)
{
    Timer timer = timerAtOneMegahertz({10, 30, 70});
    timer.start();
    timer.stop();
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 60.0);
}

TEST_F(ScriptedTimerTest, CountsAreScaledByTheRate)
{
    // Set directly because the helper fixes the rate at one megahertz. Here 1500000000 counts at
    // 1000000000 a second are 1.5 seconds.
    script = {0, 1500000000};
    Timer timer(nextCount, 1000000000);
    timer.start();
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 1500000.0);
}

// 2^53 + 1 and 2^53 + 3 become 2^53 and 2^53 + 4 as doubles (ties to even): converting each
// count before subtracting gives 4, where the difference of the counts would give 2.
TEST_F(ScriptedTimerTest, EachCountIsConvertedBeforeTheyAreSubtracted)
{
    const std::int64_t twoTo53 = std::int64_t{1} << 53;
    Timer timer = timerAtOneMegahertz({twoTo53 + 1, twoTo53 + 3});
    timer.start();
    timer.stop();
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), 4.0);
}

// The sleep lasts at least 2 ms, which gives the lower bound. Both chrono readings lie outside
// start() and stop(), so their difference is the upper bound.
TEST(SteadyTimerTest, MeasuresWithinAnIntervalTakenBySteadyClockAroundIt)
{
    Timer timer;
    const auto before = std::chrono::steady_clock::now();
    timer.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    timer.stop();
    const auto after = std::chrono::steady_clock::now();
    const double outer = std::chrono::duration<double, std::micro>(after - before).count();

    const double elapsed = timer.getElapsedTimeInMicroSec();
    EXPECT_GE(elapsed, 2000.0);
    EXPECT_LE(elapsed, outer);
    EXPECT_EQ(timer.getElapsedTimeInMicroSec(), elapsed);
    EXPECT_EQ(timer.getElapsedTimeInMilliSec(), elapsed * 0.001);
}

TEST(SteadyTimerTest, StopRightAfterStartGivesANonNegativeTime)
{
    Timer timer;
    timer.start();
    timer.stop();
    EXPECT_GE(timer.getElapsedTimeInMicroSec(), 0.0);
}

TEST(SteadyTimerTest, QueriesWhileRunningNeverDecrease)
{
    Timer timer;
    timer.start();
    double previous = timer.getElapsedTimeInMicroSec();
    for (int i = 0; i < 1000; ++i)
    {
        const double now = timer.getElapsedTimeInMicroSec();
        // Equal readings pass, as the clock need not advance between two queries. ASSERT ends the
        // test at the first decrease instead of reporting up to a thousand.
        ASSERT_GE(now, previous);
        previous = now;
    }
}
} // namespace
