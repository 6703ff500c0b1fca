// The strip over a tube's rings: its order on a small tube, and on every size that it touches
// each point once per segment it borders and nothing past the last ring; its wireframe's edges
// are the sides of its triangles.
#include "geometry/StripIndices.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace
{

TEST(StripIndices, ZigzagFromTheNextRingToThisOneAndRunOnIntoTheNextSegment)
{
    // Three rings of three points: 0 1 2, 3 4 5, 6 7 8.
    const std::vector<std::uint32_t> expected = {3, 0, 4, 1, 5, 2, 6, 3, 7, 4, 8, 5};
    EXPECT_EQ(buildStripIndices(3, 3), expected);
}

using Side = std::pair<std::uint32_t, std::uint32_t>;

Side sideOf(std::uint32_t a, std::uint32_t b)
{
    return std::minmax(a, b);
}

TEST(StripEdgeIndices, ListTheTwoNewSidesOfEachTriangleAndTheLastSideOfTheStrip)
{
    const std::vector<std::uint32_t> expected = {0, 1, 0, 2, 1, 2, 1, 3, 2, 3};
    EXPECT_EQ(stripEdgeIndices({0, 1, 2, 3}), expected);
    EXPECT_TRUE(stripEdgeIndices({0, 1}).empty());
    EXPECT_TRUE(stripEdgeIndices({}).empty());
}

TEST(StripEdgeIndices, DrawEverySideOfEveryTriangleOfATubeAndNothingElse)
{
    const std::vector<std::uint32_t> strip = buildStripIndices(4, 5);
    std::set<Side> sides;
    for (std::size_t k = 0; k + 2 < strip.size(); ++k)
    {
        sides.insert(sideOf(strip[k], strip[k + 1]));
        sides.insert(sideOf(strip[k + 1], strip[k + 2]));
        sides.insert(sideOf(strip[k], strip[k + 2]));
    }
    const std::vector<std::uint32_t> edges = stripEdgeIndices(strip);
    ASSERT_EQ(edges.size() % 2, 0u);
    std::set<Side> drawn;
    for (std::size_t at = 0; at < edges.size(); at += 2)
    {
        drawn.insert(sideOf(edges[at], edges[at + 1]));
    }
    EXPECT_EQ(drawn, sides);
}

struct SizeCase
{
    std::size_t rings;
    std::size_t points;
    std::size_t indices;
};

std::ostream& operator<<(std::ostream& os, const SizeCase& size)
{
    return os << size.rings << " rings of " << size.points << " points";
}

class StripSizeTest : public testing::TestWithParam<SizeCase>
{
};

TEST_P(StripSizeTest, UsesEveryInnerRingPointTwiceAndEveryEndRingPointOnce)
{
    const SizeCase size = GetParam();
    const std::vector<std::uint32_t> strip = buildStripIndices(size.rings, size.points);
    EXPECT_EQ(stripIndexCount(size.rings, size.points), size.indices);
    ASSERT_EQ(strip.size(), size.indices);
    if (size.indices == 0)
    {
        return;
    }
    std::vector<int> uses(size.rings * size.points, 0);
    for (std::uint32_t index : strip)
    {
        ASSERT_LT(index, uses.size());
        ++uses[index];
    }
    for (std::size_t vertex = 0; vertex < uses.size(); ++vertex)
    {
        const std::size_t ring = vertex / size.points;
        const bool endRing = ring == 0 || ring == size.rings - 1;
        ASSERT_EQ(uses[vertex], endRing ? 1 : 2) << "vertex " << vertex;
    }
}

// The demo's pipe at its full length, and the sizes where there is no segment to stitch.
INSTANTIATE_TEST_SUITE_P(Sizes, StripSizeTest,
                         testing::Values(SizeCase{0, 101, 0}, SizeCase{1, 101, 0},
                                         SizeCase{2, 0, 0}, SizeCase{2, 1, 2}, SizeCase{3, 9, 36},
                                         SizeCase{300, 101, 60398}));

} // namespace
