// Where the pipe's rings lie in its two buffers, for the pipes the demo shows while it grows.
#include "app/PipeBuffers.h"
#include "geometry/Pipe.h"
#include "geometry/Shapes.h"

#include <gtest/gtest.h>

namespace
{

// Checks the arithmetic that places a pipe's rings in its vertex and index buffers, without a GL
// context. Each case gives a ring count and the sizes expected for it, and the test builds a real
// pipe of that many rings to compute the layout from.
struct LayoutCase
{
    int rings;
    std::size_t normalsOffset;
    std::size_t vertexBytes;
    std::size_t indexCount;
};

// Lets the test framework print a failing case by its ring count instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& layout)
{
    return os << layout.rings << " rings";
}

class PipeBufferLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(PipeBufferLayoutTest, PutsTheNormalsAfterEveryPositionAndTwoIndicesPerSegmentPoint)
{
    const Pipe pipe(demoSpiralPath(GetParam().rings), demoCircle());
    const app::PipeBufferLayout layout = app::PipeBufferLayout::of(pipe);
    EXPECT_EQ(layout.contourCount, static_cast<std::size_t>(GetParam().rings));
    EXPECT_EQ(layout.pointCount, 101u);
    EXPECT_EQ(layout.ringBytes(), 12u * 101);
    EXPECT_EQ(layout.ringOffset(2), 2 * 12u * 101);
    // Normals start where the positions end: 300 rings of 1212 bytes give 363600, and twice that
    // is the whole buffer. Indices need pairs of rings, so 300 rings give 2 * 101 * 299 = 60398
    // and a single ring gives none.
    EXPECT_EQ(layout.normalsOffset(), GetParam().normalsOffset);
    EXPECT_EQ(layout.vertexBytes(), GetParam().vertexBytes);
    EXPECT_EQ(layout.indexCount(), GetParam().indexCount);
}

// 101 points a ring: 12 bytes a position, as many again for its normal.
INSTANTIATE_TEST_SUITE_P(Rings, PipeBufferLayoutTest,
                         testing::Values(LayoutCase{1, 1212, 2424, 0},
                                         LayoutCase{2, 2424, 4848, 202},
                                         LayoutCase{300, 363600, 727200, 60398}));

TEST(PipeBufferLayout, OfAPipeWithoutRingsIsEmpty)
{
    const app::PipeBufferLayout layout = app::PipeBufferLayout::of(Pipe());
    EXPECT_EQ(layout.contourCount, 0u);
    EXPECT_EQ(layout.pointCount, 0u);
    EXPECT_EQ(layout.vertexBytes(), 0u);
    // Zero rings is a case of its own: the count is unsigned, and one ring fewer than none would
    // wrap round to a huge number.
    EXPECT_EQ(layout.indexCount(), 0u);
}

} // namespace
