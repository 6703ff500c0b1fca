// The stopwatch's arithmetic and states over whichever counter it is given.
#include "util/Timer.h"

#include "util/Counter.h"

Timer::Timer() : Timer(counter::readTicks, counter::ticksPerSecond()) {}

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
