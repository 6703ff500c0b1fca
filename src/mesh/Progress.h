// A progress bar on standard error, shown only when that is a terminal and the work has run
// past a second.
#pragma once

#include <chrono>
#include <cstdint>

class Progress
{
public:
    // Work counted in any unit, such as ring points; none shows no bar.
    explicit Progress(std::uint64_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::uint64_t done)
    {
        // The clock is read only every so much work: a unit can take a few nanoseconds.
        if (enabled && done >= nextCheck)
        {
            nextCheck = done + checkEvery;
            draw(done);
        }
    }

private:
    void draw(std::uint64_t done);

    static constexpr std::uint64_t checkEvery = 1 << 16;

    std::uint64_t total;
    std::uint64_t nextCheck = 0;
    bool enabled;
    bool shown = false;
    int lastPercent = -1;
    std::chrono::steady_clock::time_point start;
};
