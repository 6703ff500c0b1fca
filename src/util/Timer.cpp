// The stopwatch over std::chrono::steady_clock, counted in nanoseconds.
#include "util/Timer.h"

#include <chrono>

namespace
{
// Converted to nanoseconds so the rate is a fixed 1,000,000,000 whatever the clock's period.
std::int64_t steadyNanoseconds()
{
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
}
} // namespace

Timer::Timer() : Timer(steadyNanoseconds, 1000000000) {}

Timer::Timer(Counter counter, std::int64_t ticksPerSecond)
    : readCounter(counter), ticksPerSecond(ticksPerSecond)
{
}

// The counter is read last, so the flag update is not part of the measured interval.
void Timer::start()
{
    isStopped = false;
    startTicks = readCounter();
}

void Timer::stop()
{
    isStopped = true;
    endTicks = readCounter();
}

// Each count is scaled on its own and then subtracted: that order fixes how the result rounds.
double Timer::getElapsedTimeInMicroSec()
{
    if (!isStopped)
    {
        endTicks = readCounter();
    }
    const double scale = 1000000.0 / static_cast<double>(ticksPerSecond);
    const double start = static_cast<double>(startTicks) * scale;
    const double end = static_cast<double>(endTicks) * scale;
    return end - start;
}

double Timer::getElapsedTimeInMilliSec()
{
    return getElapsedTimeInMicroSec() * 0.001;
}

double Timer::getElapsedTime()
{
    return getElapsedTimeInMicroSec() * 0.000001;
}

double Timer::getElapsedTimeInSec()
{
    return getElapsedTime();
}
