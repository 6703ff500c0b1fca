// Warnings about a path's points, each one line however many points it is about.
#include "mesh/PathWarning.h"

#include <ostream>

void warnAbout(std::ostream& warnings, const char* /*kind*/, const std::string& text)
{
    warnings << text << "\n";
}

std::string linesOf(const SweepPath& path, const std::vector<std::size_t>& indices)
{
    std::string text = indices.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < indices.size() && i < warnedPointsShown; ++i)
    {
        text += (i > 0 ? ", " : "") + std::to_string(path.lines[indices[i]]);
    }
    if (indices.size() > warnedPointsShown)
    {
        text += " and " + std::to_string(indices.size() - warnedPointsShown) + " more";
    }
    return text;
}
