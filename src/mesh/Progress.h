// A progress bar on standard error, shown only when that is a terminal and the work has run
// past a second.
#pragma once

#include <chrono>
#include <cstdint>

class Progress
{
public:
    explicit Progress(std::uint64_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void update(std::uint64_t done)
    {
        // The clock is read once every few thousand steps: a step can be a few nanoseconds.
        if (enabled && (done & 4095) == 0)
            draw(done);
    }

private:
    void draw(std::uint64_t done);

    std::uint64_t total;
    bool enabled;
    bool shown = false;
    int lastPercent = -1;
    std::chrono::steady_clock::time_point start;
};
