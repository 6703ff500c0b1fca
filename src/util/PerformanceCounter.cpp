// The counter on Windows: the performance counter and its frequency.
#include "util/Counter.h"

#include <windows.h>

// Neither call can fail on Windows XP or later, so their results are not tested.
std::int64_t counter::readTicks()
{
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

std::int64_t counter::ticksPerSecond()
{
    LARGE_INTEGER rate;
    QueryPerformanceFrequency(&rate);
    return rate.QuadPart;
}
