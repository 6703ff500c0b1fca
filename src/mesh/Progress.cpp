// Redrawn in place with a carriage return, at most once a percent; cleared when done.
#include "mesh/Progress.h"

#include <cstdio>
#include <unistd.h>

Progress::Progress(std::uint64_t total)
    : total(total), enabled(::isatty(STDERR_FILENO) == 1), start(std::chrono::steady_clock::now())
{
}

Progress::~Progress()
{
    if (shown)
    {
        std::fputs("\r\033[K", stderr);
    }
}

void Progress::draw(std::uint64_t done)
{
    if (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
    {
        return;
    }
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    if (percent == lastPercent)
    {
        return;
    }
    lastPercent = percent;
    shown = true;
    constexpr int width = 40;
    char bar[width + 1];
    for (int i = 0; i < width; ++i)
    {
        bar[i] = i < percent * width / 100 ? '#' : '.';
    }
    bar[width] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}
