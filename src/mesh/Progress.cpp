// Redrawn in place with a carriage return, at most once a percent; cleared when done.
#include "mesh/Progress.h"

#include "mesh/PlatformFiles.h"

#include <cstdio>

namespace
{

constexpr int barWidth = 40;
// "[bar] 100%"
constexpr int lineWidth = barWidth + 7;

} // namespace

Progress::Progress(std::uint64_t total)
    : total(total), enabled(total > 0 && platformFiles::standardErrorIsTerminal()),
      start(std::chrono::steady_clock::now())
{
}

Progress::~Progress()
{
    // Spaces, not an erase sequence, which a Windows console may print as it is.
    if (shown)
    {
        std::fprintf(stderr, "\r%*s\r", lineWidth, "");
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
    char bar[barWidth + 1];
    for (int i = 0; i < barWidth; ++i)
    {
        bar[i] = i < percent * barWidth / 100 ? '#' : '.';
    }
    bar[barWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}
