// The counter on std::chrono::steady_clock, counted in nanoseconds.
#include "util/Counter.h"

#include <chrono>

std::int64_t counter::readTicks()
{
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
}

// Nanoseconds, whatever the clock's own period.
std::int64_t counter::ticksPerSecond()
{
    return 1000000000;
}
