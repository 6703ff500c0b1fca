// Pipe: rings and normals worked out by hand, placement of ring 0, re-setting and growth.
#include "SweepSamples.h"
#include "TestSupport.h"
#include "geometry/Pipe.h"

#include <cmath>
#include <gtest/gtest.h>

using testsupport::kFloatTolerance;

namespace
{

// Compares sweeps with rings worked out by hand or with a second pipe built another way. The
// angles generate the unit circle used as contour, so point j of a ring can be checked against the
// sine and cosine of angles[j]. Generation from a complete path turns ring 0 towards the first
// segment, while growth from a seed only moves it, and several tests rest on that difference. The
// re-setting tests make sure that a pipe sweeps from the contour it was given, not from a ring
// already placed.
const std::vector<float> angles{0, 0.5f, 1.2f, 2, 3.1415927f, 4, 5.5f};
const std::vector<Vector3> unitCircle = unitCircleAt(angles);

// Takes no tolerance, unlike the checks that involve turning or normalising. The size check comes
// first because both vectors are indexed together.
void expectRingsEqual(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t j = 0; j < actual.size(); ++j)
    {
        EXPECT_VEC3_EQ(actual[j], expected[j]) << "point " << j;
    }
}

// Compares rings and normals but not the path points themselves.
void expectSamePipe(const Pipe& actual, const Pipe& expected)
{
    ASSERT_EQ(actual.getContourCount(), expected.getContourCount());
    for (int i = 0; i < actual.getContourCount(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "ring " << i);
        expectRingsEqual(actual.getContour(i), expected.getContour(i));
        expectRingsEqual(actual.getNormals()[i], expected.getNormals()[i]);
    }
}

std::vector<Vector3> translated(const std::vector<Vector3>& points, const Vector3& offset)
{
    std::vector<Vector3> moved;
    for (const Vector3& p : points)
    {
        moved.push_back(p + offset);
    }
    return moved;
}

} // namespace

// The contour point at angle 0 goes from (1, 0, 0) to (2, -2, 3). Normals get a tolerance because
// subtracting the path point again and normalising can round.
TEST(PipeSweep, OnePointPathMovesTheContourThereWithoutTurningIt)
{
    const Vector3 point(1, -2, 3);
    const Pipe pipe({point}, unitCircle);
    ASSERT_EQ(pipe.getContourCount(), 1);
    expectRingsEqual(pipe.getContour(0), translated(unitCircle, point));
    for (std::size_t j = 0; j < angles.size(); ++j)
    {
        EXPECT_VEC3_NEAR(pipe.getNormals()[0][j], unitCircle[j], kFloatTolerance);
    }
}

TEST(PipeSweep, FirstRingIsTurnedToFaceTheFirstSegment)
{
    // A first segment along +z already matches the contour's facing, so no turn is needed and the
    // ring must come out unchanged.
    const Pipe alongZ({{0, 0, 0}, {0, 0, 2}}, unitCircle);
    expectRingsEqual(alongZ.getContour(0), unitCircle);

    // Facing +x the local x axis goes to -z and y stays y: (cos t, sin t, 0) -> (0, sin t, -cos t).
    const Pipe alongX({{1, 1, 1}, {3, 1, 1}}, unitCircle);
    // At angle 0 the contour point (1, 0, 0) turns to (0, 0, -1), and adding the path point (1, 1,
    // 1) gives (1, 1, 0).
    for (std::size_t j = 0; j < angles.size(); ++j)
    {
        EXPECT_VEC3_NEAR(alongX.getContour(0)[j],
                         Vector3(1, 1 + std::sin(angles[j]), 1 - std::cos(angles[j])),
                         kFloatTolerance);
    }
}

// The steps of 1, 2 and 0.5 show that spacing has no effect on the ring's shape.
TEST(PipeSweep, StraightPathCarriesTheRingUnchangedToEveryPoint)
{
    const Pipe pipe({{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 3.5f}}, unitCircle);
    for (int i = 0; i < pipe.getPathCount(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "ring " << i);
        expectRingsEqual(pipe.getContour(i), translated(unitCircle, pipe.getPathPoint(i)));
        for (std::size_t j = 0; j < angles.size(); ++j)
        {
            EXPECT_VEC3_NEAR(pipe.getNormals()[i][j], unitCircle[j], kFloatTolerance);
        }
    }
}

TEST(PipeSweep, GrowingAroundARightAngleMitresTheCornerRing)
{
    Pipe pipe;
    pipe.set({{0, 0, 0}}, unitCircle);
    pipe.addPathPoint({0, 0, 1});
    ASSERT_EQ(pipe.getContourCount(), 2);
    for (std::size_t j = 0; j < angles.size(); ++j)
    {
        // Ring 1 is still the end of the path, so it lies flat at z = 1.
        EXPECT_VEC3_NEAR(pipe.getContour(1)[j], unitCircle[j] + Vector3(0, 0, 1), kFloatTolerance);
    }

    pipe.addPathPoint({1, 0, 1});
    ASSERT_EQ(pipe.getContourCount(), 3);
    ASSERT_EQ(pipe.getPathCount(), 3);
    // Growth rewrites the former end ring but must leave earlier ones alone.
    expectRingsEqual(pipe.getContour(0), unitCircle);
    for (std::size_t j = 0; j < angles.size(); ++j)
    {
        SCOPED_TRACE(testing::Message() << "angle " << angles[j]);
        const float c = std::cos(angles[j]);
        const float s = std::sin(angles[j]);
        // Ring 1 is now a corner with cutting normal (0, 0, 1) + (1, 0, 0) = (1, 0, 1). Its plane
        // through (0, 0, 1) is x + z = 1, and sliding the point along z to x = c gives z = 1 - c.
        EXPECT_VEC3_NEAR(pipe.getContour(1)[j], Vector3(c, s, 1 - c), kFloatTolerance);
        // The offset (c, s, -c) has length sqrt(c * c + s * s + c * c), which is sqrt(1 + c * c):
        // about 1.414 at angle 0, where the mitre is longest.
        const float mitreLength = std::sqrt(1 + c * c);
        EXPECT_VEC3_NEAR(pipe.getNormals()[1][j], Vector3(c, s, -c) / mitreLength, kFloatTolerance);
        // Moving the corner ring along +x to the plane x = 1 replaces x and keeps y and z, so the
        // ring is a unit circle again.
        EXPECT_VEC3_NEAR(pipe.getContour(2)[j], Vector3(1, s, 1 - c), kFloatTolerance);
        EXPECT_VEC3_NEAR(pipe.getNormals()[2][j], Vector3(0, s, -c), kFloatTolerance);
    }
}

TEST(PipeSweep, SetPathTwiceInARowSweepsTheSameCrossSection)
{
    // One path only moves ring 0, one turns it to +x and one needs no turn, so a placement applied
    // twice would show as a shift, a turn or both.
    const std::vector<std::vector<Vector3>> paths{
        {{1, 2, 3}},
        {{1, 1, 1}, {3, 1, 1}, {3, 2, 1}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(testing::Message() << "path from " << path[0]);
        Pipe pipe(demoSpiralPath(20), unitCircle);
        pipe.setPath(path);
        pipe.setPath(path);
        expectSamePipe(pipe, Pipe(path, unitCircle));
    }
    // The pipe starts on the very path that is set again; a reused ring 0 would end up round (2,
    // 4, 6).
    Pipe pipe({{1, 2, 3}}, unitCircle);
    pipe.setPath({{1, 2, 3}});
    expectRingsEqual(pipe.getContour(0), translated(unitCircle, {1, 2, 3}));
}

TEST(PipeSweep, SetContourThenSetPathUsesTheNewContourOnce)
{
    const std::vector<Vector3> square{{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    Pipe pipe({{0, 0, 0}, {2, 0, 0}}, unitCircle);
    pipe.setContour(square);
    // The old path along +x had turned the square upright. A single point gives no direction, so
    // the square must come back flat and merely moved.
    pipe.setPath({{5, 0, 0}});
    expectRingsEqual(pipe.getContour(0), translated(square, {5, 0, 0}));
}

// A contour without a path yields no rings but must be remembered, and setContour() on a new pipe
// must lead to the same result as set() with an empty path.
TEST(PipeSweep, ContourGivenWithAnEmptyPathIsPlacedAtTheFirstAddedPoint)
{
    Pipe pipe;
    pipe.setContour(unitCircle);
    EXPECT_EQ(pipe.getContourCount(), 0);
    pipe.addPathPoint({2, 0, -1});
    ASSERT_EQ(pipe.getContourCount(), 1);
    ASSERT_EQ(pipe.getNormals().size(), 1u);
    expectRingsEqual(pipe.getContour(0), translated(unitCircle, {2, 0, -1}));

    Pipe reseeded;
    reseeded.set({}, unitCircle);
    EXPECT_TRUE(reseeded.getContours().empty());
    reseeded.addPathPoint({2, 0, -1});
    expectSamePipe(reseeded, pipe);
}

TEST(PipeSweep, SetWithOnePointAfterGrowthKeepsOnlyTheNewSeed)
{
    Pipe pipe({{0, 0, 0}}, unitCircle);
    for (const Vector3& point : demoSpiralPath(30))
    {
        pipe.addPathPoint(point);
    }
    const std::vector<Vector3> smaller = buildCircle(0.5f, 8);
    // Shrinks the pipe from 31 rings to one and swaps in a 9-point contour, so path points, rings
    // and normals must all be dropped.
    pipe.set({{4, -3, 0}}, smaller);
    ASSERT_EQ(pipe.getPathCount(), 1);
    ASSERT_EQ(pipe.getContourCount(), 1);
    ASSERT_EQ(pipe.getNormals().size(), 1u);
    expectRingsEqual(pipe.getContour(0), translated(smaller, {4, -3, 0}));
}

TEST(PipeSweep, GrowthMatchesGenerationWhenTheFirstSegmentAlreadyFollowsZ)
{
    // A first segment along +z makes the turned and the merely moved ring 0 agree.
    std::vector<Vector3> path = demoSpiralPath();
    // The new first point lies 0.5 below the old one in z, making the first segment (0, 0, 0.5).
    // The subtraction yields a separate value before insert() shifts the elements.
    path.insert(path.begin(), path.front() - Vector3(0, 0, 0.5f));
    const std::vector<Vector3> circle = demoCircle();

    Pipe grown({path.front()}, circle);
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        grown.addPathPoint(path[i]);
    }
    expectSamePipe(grown, Pipe(path, circle));
}

TEST(PipeSweep, GrowthFromASeedKeepsRingZeroFlatWhereGenerationTurnsIt)
{
    const std::vector<Vector3> path = demoSpiralPath();
    const std::vector<Vector3> circle = demoCircle();
    Pipe grown({path.front()}, circle);
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        grown.addPathPoint(path[i]);
    }
    const Pipe generated(path, circle);

    expectRingsEqual(grown.getContour(0), translated(circle, path.front()));
    const Vector3 firstSegment = path[1] - path[0];
    const Vector3 axis = Vector3(firstSegment).normalize();
    for (const Vector3& q : generated.getContour(0))
    {
        const Vector3 offset = q - path.front();
        EXPECT_NEAR(offset.dot(axis), 0, kFloatTolerance);
        // Turning must not stretch the circle: its points stay at the radius 0.5 from the path
        // point.
        EXPECT_NEAR(offset.length(), 0.5f, kFloatTolerance);
    }
    // The spiral leaves its first point some degrees off +z, so the two rings 0 visibly differ.
    float largestGap = 0;
    for (std::size_t j = 0; j < circle.size(); ++j)
    {
        largestGap =
            std::fmax(largestGap, (grown.getContour(0)[j] - generated.getContour(0)[j]).length());
    }
    EXPECT_GT(largestGap, 0.01f);
}
