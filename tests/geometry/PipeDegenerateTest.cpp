// Pipe: degenerate paths and contours give NaN rings or empty rings, never a crash; bad indices
// throw.
#include "SweepSamples.h"
#include "TestSupport.h"
#include "geometry/Pipe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{

// Runs paths and contours that leave a ring without a usable direction through both ways of
// building a pipe: generation from a whole path, and growth from a one-point seed. The shared
// four-point contour is swept along each path, and expectNaNFrom() checks where the finite rings
// end. Since each ring is carried on from the one before, one NaN ring spoils all that follow.
// Separate tests cover a contour point on the path itself, an empty contour and index checks.
const std::vector<Vector3> contour = unitCircleAt({0, 1, 2.5f, 4});

// Infinity is rejected as well as NaN, so a ring that overflowed does not count as intact.
bool isFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rings before firstNaNRing are finite throughout, the others NaN throughout, normals alike.
void expectNaNFrom(const Pipe& pipe, int firstNaNRing)
{
    // The loop indexes the normals with ring numbers, so the sizes must agree first. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(pipe.getNormals().size(), pipe.getContours().size());
    for (int i = 0; i < pipe.getContourCount(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "ring " << i);
        for (const auto* points : {&pipe.getContour(i), &pipe.getNormals()[i]})
        {
            // Without this an empty ring would pass, as the loop below would have nothing to
            // check.
            ASSERT_EQ(points->size(), contour.size());
            for (const Vector3& p : *points)
            {
                if (i < firstNaNRing)
                {
                    EXPECT_TRUE(isFinite(p)) << p;
                }
                else
                {
                    EXPECT_VEC3_ALL_NAN(p);
                }
            }
        }
    }
}

// Seeds the pipe with the first point, whose ring is moved but not turned, and appends the rest
// one at a time. The path must not be empty, because front() is read unconditionally.
Pipe grownFrom(const std::vector<Vector3>& path, const std::vector<Vector3>& crossSection)
{
    Pipe pipe({path.front()}, crossSection);
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        pipe.addPathPoint(path[i]);
    }
    return pipe;
}

struct DegenerateCase
{
    std::string name;
    std::vector<Vector3> path;
    // Index of the first NaN ring when the whole path is given at once; ring 0 is then turned
    // towards the first segment and can fail itself.
    int firstNaNRingGenerated;
    // The same index for growth, where ring 0 is only moved and so stays finite even if the second
    // point repeats the first.
    int firstNaNRingGrown;
};

void PrintTo(const DegenerateCase& c, std::ostream* out)
{
    *out << c.name;
}

class PipeDegeneratePath : public testing::TestWithParam<DegenerateCase>
{
};

} // namespace

TEST_P(PipeDegeneratePath, GenerationTurnsTheAffectedRingAndAllLaterOnesToNaN)
{
    const DegenerateCase& c = GetParam();
    const Pipe pipe(c.path, contour);
    // The ring count must match the path even when rings are NaN. It also keeps expectNaNFrom()
    // from passing on a pipe without rings.
    ASSERT_EQ(pipe.getContourCount(), static_cast<int>(c.path.size()));
    expectNaNFrom(pipe, c.firstNaNRingGenerated);
}

// In the turning-back case ring 1 is finite while it is the end of the path; adding the third
// point recomputes it with a zero cutting normal.
TEST_P(PipeDegeneratePath, GrowthTurnsTheAffectedRingAndAllLaterOnesToNaN)
{
    const DegenerateCase& c = GetParam();
    const Pipe pipe = grownFrom(c.path, contour);
    ASSERT_EQ(pipe.getContourCount(), static_cast<int>(c.path.size()));
    expectNaNFrom(pipe, c.firstNaNRingGrown);
}

// In laterTwoPointsEqual the repeat gives ring 1 a zero outgoing segment, which leaves its cutting
// normal (0, 0, 1) intact. Ring 2 has the zero incoming segment, so there is no direction to
// project along and NaN starts there.
INSTANTIATE_TEST_SUITE_P(
    Paths, PipeDegeneratePath,
    testing::Values(
        // The middle point's cutting normal a + b is zero.
        DegenerateCase{"turnsBackOnItself", {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}, 1, 1},
        // A zero first segment gives ring 0 no direction to follow; a seed is only moved.
        DegenerateCase{"firstTwoPointsEqual", {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, 0, 1},
        DegenerateCase{"laterTwoPointsEqual", {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 1}}, 2, 2},
        // Segments at right angles to the next cutting normal: a . (a + b) is exactly zero.
        DegenerateCase{"incomingParallelToItsPlane", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, 1, 1}),
    [](const testing::TestParamInfo<DegenerateCase>& info) { return info.param.name; });

// A normal is the unit vector from path point to ring point. The first contour point sits on the
// path, so that vector is zero and cannot be normalised, while the position (0, 0, 1) is still
// valid.
TEST(PipeDegenerate, RingPointOnItsPathPointGetsANaNNormalOnly)
{
    const Pipe pipe({{0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_VEC3_EQ(pipe.getContour(1)[0], Vector3(0, 0, 1));
    EXPECT_VEC3_ALL_NAN(pipe.getNormals()[1][0]);
    EXPECT_VEC3_NEAR(pipe.getNormals()[1][1], Vector3(1, 0, 0), testsupport::kFloatTolerance);
}

TEST(PipeDegenerate, EmptyContourGivesOneEmptyRingPerPathPoint)
{
    const std::vector<Vector3> path = demoSpiralPath(12);
    Pipe pipe(path, {});
    for (const Pipe& built : {pipe, grownFrom(path, {})})
    {
        ASSERT_EQ(built.getContourCount(), 12);
        ASSERT_EQ(built.getNormals().size(), 12u);
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_TRUE(built.getContour(i).empty());
            EXPECT_TRUE(built.getNormals()[i].empty());
        }
    }
    // Growth after set() must append a thirteenth empty ring, although there is no contour point
    // to project.
    pipe.set(path, {});
    pipe.addPathPoint({0, 0, 0});
    EXPECT_EQ(pipe.getContourCount(), 13);
    EXPECT_TRUE(pipe.getContour(12).empty());
}

TEST(PipeDegenerate, AccessorsRejectIndicesOutsideThePath)
{
    const Pipe empty;
    EXPECT_THROW(empty.getPathPoint(0), std::out_of_range);
    EXPECT_THROW(empty.getContour(0), std::out_of_range);

    const Pipe pipe({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, contour);
    // Covers the values just outside 0 to 2 on both sides, and the extremes, where index
    // arithmetic might wrap round.
    for (int index : {-1, 3, 1000, std::numeric_limits<int>::min()})
    {
        EXPECT_THROW(pipe.getPathPoint(index), std::out_of_range) << index;
        EXPECT_THROW(pipe.getContour(index), std::out_of_range) << index;
    }
    EXPECT_VEC3_EQ(pipe.getPathPoint(2), Vector3(3, 0, 0));
    EXPECT_EQ(pipe.getContour(2).size(), contour.size());
}
