// Warnings about a path's points, each one line however many points it is about.
#include "mesh/PathWarning.h"

#include <ostream>

void warnAbout(std::ostream& warnings, const char* /*kind*/, const std::string& text)
{
    warnings << text << "\n";
}

std::string linesOf(const std::vector<std::uint64_t>& lines)
{
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < warnedPointsShown; ++i)
    {
        text += (i > 0 ? ", " : "") + std::to_string(lines[i]);
    }
    if (lines.size() > warnedPointsShown)
    {
        text += " and " + std::to_string(lines.size() - warnedPointsShown) + " more";
    }
    return text;
}
