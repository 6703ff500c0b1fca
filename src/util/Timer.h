// A stopwatch over a monotonic high-resolution counter.
#pragma once

#include <cstdint>

class Timer
{
public:
    // Reads the current tick count of the counter.
    using Counter = std::int64_t (*)();

    Timer(); // the platform's counter (util/Counter.h)
    // Lets a test drive the stopwatch with known counts.
    Timer(Counter counter, std::int64_t ticksPerSecond);

    void start();
    void stop();
    double getElapsedTime();
    double getElapsedTimeInSec();
    double getElapsedTimeInMilliSec();
    double getElapsedTimeInMicroSec();

private:
    Counter readCounter;
    std::int64_t ticksPerSecond;
    std::int64_t startTicks = 0;
    std::int64_t endTicks = 0;
    bool isStopped = false;
};
