// Numbers the strip over a tube's rings.
#include "geometry/StripIndices.h"

std::size_t stripIndexCount(std::size_t ringCount, std::size_t pointCount)
{
    return ringCount < 2 ? 0 : 2 * pointCount * (ringCount - 1);
}

// Written into a list sized once, since a push_back per index cost five times as much.
std::vector<std::uint32_t> buildStripIndices(std::size_t ringCount, std::size_t pointCount)
{
    std::vector<std::uint32_t> indices(stripIndexCount(ringCount, pointCount));
    for (std::size_t at = 0, first = 0; at < indices.size(); at += 2, ++first)
    {
        indices[at] = static_cast<std::uint32_t>(first + pointCount);
        indices[at + 1] = static_cast<std::uint32_t>(first);
    }
    return indices;
}

// Triangle k of a strip is (k, k + 1, k + 2): each index's sides to the next index and to the one
// after that cover every side, the side neighbours share once.
std::vector<std::uint32_t> stripEdgeIndices(const std::vector<std::uint32_t>& strip)
{
    std::vector<std::uint32_t> edges;
    if (strip.size() < 3)
    {
        return edges;
    }
    edges.reserve(4 * strip.size());
    for (std::size_t k = 0; k + 1 < strip.size(); ++k)
    {
        edges.push_back(strip[k]);
        edges.push_back(strip[k + 1]);
        if (k + 2 < strip.size())
        {
            edges.push_back(strip[k]);
            edges.push_back(strip[k + 2]);
        }
    }
    return edges;
}
