// The counter in the browser: the page's clock (performance.now), counted in microseconds.
#include "util/Counter.h"

#include <cmath>
#include <emscripten/emscripten.h>

// The clock gives milliseconds as a double, which browsers coarsen to a few microseconds anyway.
std::int64_t counter::readTicks()
{
    return std::llround(emscripten_get_now() * 1000.0);
}

std::int64_t counter::ticksPerSecond()
{
    return 1000000;
}
