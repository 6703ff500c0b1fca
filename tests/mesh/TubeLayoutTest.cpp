// The faces of every layout, a profile's of several loops too: each edge shared by exactly two
// triangles that run it in opposite directions, with no welding, so the mesh is closed and
// consistently wound, and the counts add up.
#include "mesh/TubeLayout.h"

#include "mesh/Profile.h"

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

TEST(TubeLayout, EveryLayoutIsOneClosedSolidByIndexExceptAnUncappedTubesRims)
{
    using Part = TubeLayout::Part;
    // A profile's: a square round a triangular hole, 7 points in two loops.
    const Profile hollow = makeProfile({{{1, 1, 1}, {-1, 1, 2}, {-1, -1, 3}, {1, -1, 4}},
                                        {{0.5f, 0, 6}, {-0.5f, 0.5f, 7}, {-0.5f, -0.5f, 8}}},
                                       "profile.txt");
    const struct
    {
        std::uint64_t sides;
        const Section* section;
    } sections[] = {{3, nullptr}, {7, nullptr}, {7, &hollow.section}};
    for (bool closed : {false, true})
    {
        for (bool caps : {false, true})
        {
            for (const auto& [sides, section] : sections)
            {
                TubeLayout layout;
                layout.sides = sides;
                layout.rings = 5 + (closed ? 1 : 0);
                layout.closed = closed;
                layout.caps = caps && !closed;
                layout.section = section;
                SCOPED_TRACE(::testing::Message()
                             << "closed " << closed << " caps " << caps << " sides " << sides
                             << " loops " << layout.loopCount());
                Edges edges;
                layout.allTriangles(
                    [&](const TubeLayout::Corner& a, const TubeLayout::Corner& b,
                        const TubeLayout::Corner& c)
                    {
                        edges.highest = std::max({edges.highest, a.vertex, b.vertex, c.vertex});
                        edges.add(a.vertex, b.vertex, c.vertex);
                        std::uint64_t least = layout.sides, most = 0;
                        for (const TubeLayout::Corner& corner : {a, b, c})
                        {
                            if (corner.part != Part::capCentre)
                            {
                                EXPECT_EQ(corner.vertex,
                                          layout.ringBase(corner.ring) +
                                              (corner.part == Part::side
                                                   ? layout.pointOf(corner.ring, corner.around)
                                                   : corner.around));
                            }
                            least = std::min(least, corner.around);
                            most = std::max(most, corner.around);
                        }
                        // Round the ring by one point at most: at the seam the last faces reach
                        // point `sides`, not back to 0, so texture coordinates never wrap.
                        // A side's face is on the edge from the point it starts round at.
                        if (a.part == Part::side)
                        {
                            EXPECT_LE(most - least, 1u);
                            EXPECT_EQ(a.edge, layout.loopPoint(least));
                        }
                    });
                EXPECT_EQ(edges.triangles, layout.triangleCount());
                EXPECT_EQ(edges.highest + 1, layout.vertexCount());
                const int expected = !closed && !layout.caps ? int(2 * sides) : 0;
                EXPECT_EQ(edges.open(), expected);
            }
        }
    }
}

} // namespace
