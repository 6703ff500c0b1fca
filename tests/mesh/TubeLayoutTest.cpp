// The faces of every layout: each edge shared by exactly two triangles that run it in opposite
// directions, so the mesh is closed and consistently wound, and the counts add up.
#include "mesh/TubeLayout.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace
{

struct Edges
{
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> directed;
    std::uint64_t triangles = 0;
    std::uint64_t highest = 0;

    void add(std::uint64_t a, std::uint64_t b, std::uint64_t c)
    {
        ++triangles;
        for (auto [from, to] : {std::pair{a, b}, {b, c}, {c, a}})
        {
            ++directed[{from, to}];
        }
    }
    // Edges run once with no partner running them back.
    int open() const
    {
        int count = 0;
        for (const auto& [edge, times] : directed)
        {
            EXPECT_EQ(times, 1) << edge.first << "->" << edge.second;
            const auto back = directed.find({edge.second, edge.first});
            count += back == directed.end() ? 1 : 0;
        }
        return count;
    }
};

TEST(TubeLayout, EveryLayoutIsClosedAndWoundOneWayExceptAnUncappedTubesTwoRims)
{
    for (bool closed : {false, true})
    {
        for (bool caps : {false, true})
        {
            for (bool seam : {false, true})
            {
                for (std::uint64_t sides : {3u, 7u})
                {
                    TubeLayout layout;
                    layout.sides = sides;
                    layout.rings = 5 + (closed ? 1 : 0);
                    layout.closed = closed;
                    layout.caps = caps && !closed;
                    layout.seamVertices = seam;
                    // Seam vertices repeat others on the same spot: welded, the mesh is closed.
                    auto weld = [&](std::uint64_t v)
                    {
                        const std::uint64_t end = layout.capBase(false);
                        // the start cap's rim
                        if (layout.caps && v > 0 && v <= sides)
                        {
                            return layout.ringBase(0) + v - 1;
                        }
                        // the end cap's rim
                        if (layout.caps && v > end)
                        {
                            return layout.ringBase(layout.rings - 1) + v - end - 1;
                        }
                        if (v < layout.capVertices() || v >= end)
                        {
                            return v;
                        }
                        const std::uint64_t tube = v - layout.capVertices();
                        std::uint64_t ring = tube / layout.ringVertices();
                        std::uint64_t j = tube % layout.ringVertices();
                        if (j == sides)
                        {
                            j = 0;
                        }
                        if (closed && ring == layout.rings - 1)
                        {
                            ring = 0;
                        }
                        return layout.ringBase(ring) + j;
                    };
                    Edges edges;
                    layout.allTriangles(
                        [&](auto a, auto b, auto c)
                        {
                            edges.highest = std::max({edges.highest, a, b, c});
                            edges.add(weld(a), weld(b), weld(c));
                        });
                    SCOPED_TRACE(::testing::Message() << "closed " << closed << " caps " << caps
                                                      << " seam " << seam << " sides " << sides);
                    EXPECT_EQ(edges.triangles, layout.triangleCount());
                    EXPECT_EQ(edges.highest + 1, layout.vertexCount());
                    const int expected = !closed && !layout.caps ? int(2 * sides) : 0;
                    EXPECT_EQ(edges.open(), expected);
                }
            }
        }
    }
}

} // namespace
