// The platform's monotonic high-resolution counter, implemented once per platform.
#pragma once

#include <cstdint>

namespace counter
{
// The counter's current value.
std::int64_t readTicks();
// Its constant rate.
std::int64_t ticksPerSecond();
} // namespace counter
