// The spiral and circle builders, and the demo's own pair built from them.
#include "geometry/Shapes.h"

#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

// Checks the point lists by their geometry: how many points, at what radius, height and angle, and
// whether they close. Both count fixtures share CountCase, but their rules differ, since the
// spiral's argument counts points and the circle's counts steps. The demo builders supply most of
// the input, so their radii, heights and turns are fixed by the numbers expected here.
constexpr float pi = 3.14159265f;

// How many points a builder gives for the count it is asked for.
struct CountCase
{
    int asked;
    size_t expected;
};

// Lets GoogleTest print a readable parameter; it must share the namespace of CountCase to be found
// by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const CountCase& c)
{
    return os << c.asked << " asked";
}

class SpiralCountTest : public testing::TestWithParam<CountCase>
{
};

// Zero and negative counts must give an empty path, not an error.
TEST_P(SpiralCountTest, HasAsManyPointsAsAskedForAndNoneForACountBelowOne)
{
    EXPECT_EQ(demoSpiralPath(GetParam().asked).size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, SpiralCountTest,
                         testing::Values(CountCase{300, 300}, CountCase{2, 2}, CountCase{1, 1},
                                         CountCase{0, 0}, CountCase{-7, 0}));

// With a single point there is no step to take, so the result is the start radius on x and the
// start height on y.
TEST(Spiral, OfOnePointIsTheStartOnThePositiveXAxis)
{
    const auto spiral = buildSpiralPath(2.5f, 1, -1.5f, 3, 4.5f, 1);
    ASSERT_EQ(spiral.size(), 1u);
    EXPECT_EQ(spiral[0], Vector3(2.5f, -1.5f, 0));
}

TEST(Spiral, NarrowsAndRisesEvenlyWhileTurningByEqualAnglesFromXTowardsZ)
{
    const auto spiral = demoSpiralPath(300);
    ASSERT_EQ(spiral.size(), 300u);
    // 300 points have 299 steps between them, and 4.5 turns over 299 steps are about 0.0946
    // radians each.
    const float angleStep = 2 * 4.5f * pi / 299;
    for (size_t i = 0; i < spiral.size(); ++i)
    {
        // The radius falls from 4 at i = 0 to 1 at i = 299, while the height climbs from -3 to 3.
        const float expectedRadius = 4 - 3.0f * i / 299;
        const float expectedHeight = -3 + 6.0f * i / 299;
        EXPECT_NEAR(std::hypot(spiral[i].x, spiral[i].z), expectedRadius, 1e-4f) << "point " << i;
        EXPECT_NEAR(spiral[i].y, expectedHeight, 1e-4f) << "point " << i;
        if (i == 0)
        {
            continue;
        }
        // The angle from one point to the next, counted from +x towards +z.
        const Vector3& a = spiral[i - 1];
        const Vector3& b = spiral[i];
        // atan2 of cross and dot product gives the signed angle between neighbours. The radii
        // cancel out, and a spiral turning the other way would give a negative value.
        const float turn = std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z);
        EXPECT_NEAR(turn, angleStep, 1e-4f) << "point " << i;
    }
}

// After 4.5 turns the ideal end is (-1, 3, 0). The test insists on a small rounding error too, so
// a builder that landed exactly on the end would fail it.
TEST(Spiral, EndsCloseToButNotExactlyOnItsEndBecauseTheStepsAccumulate)
{
    const Vector3 last = demoSpiralPath(300).back();
    EXPECT_NEAR(last.x, -1, 1e-4f);
    EXPECT_NEAR(last.y, 3, 1e-4f);
    EXPECT_NE(last.x, -1);
    EXPECT_NE(last.y, 3);
    EXPECT_GT(std::fabs(last.z), 1e-5f);
    EXPECT_LT(std::fabs(last.z), 1e-3f);
}

class CircleCountTest : public testing::TestWithParam<CountCase>
{
};

// The extra point closes the circle by returning to the start: 100 steps give 101 points. One step
// or less encloses nothing and gives an empty list.
TEST_P(CircleCountTest, HasOneMorePointThanStepsAndNoneForOneStepOrLess)
{
    EXPECT_EQ(buildCircle(0.5f, GetParam().asked).size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, CircleCountTest,
                         testing::Values(CountCase{100, 101}, CountCase{3, 4}, CountCase{2, 3},
                                         CountCase{1, 0}, CountCase{0, 0}, CountCase{-4, 0}));

TEST(Circle, LiesInTheXYPlaneAtItsRadiusAndClosesOnItsFirstPoint)
{
    const auto circle = demoCircle();
    ASSERT_EQ(circle.size(), 101u);
    EXPECT_EQ(circle.front(), Vector3(0.5f, 0, 0));
    for (const Vector3& p : circle)
    {
        EXPECT_EQ(p.z, 0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.5f, 1e-6f);
    }
    // The closing point is computed, not copied from the first, so it is compared with a
    // tolerance.
    EXPECT_NEAR(circle.back().x, 0.5f, 1e-6f);
    EXPECT_NEAR(circle.back().y, 0, 1e-6f);
    // Counter-clockwise seen from +z.
    EXPECT_GT(circle[1].y, 0);
}

// Two steps are half a turn each, the smallest count that gives any points.
TEST(Circle, OfTwoStepsGoesOutToTheOppositePointAndBack)
{
    const auto circle = buildCircle(2, 2);
    ASSERT_EQ(circle.size(), 3u);
    EXPECT_EQ(circle[0], Vector3(2, 0, 0));
    EXPECT_NEAR(circle[1].x, -2, 1e-6f);
    EXPECT_NEAR(circle[1].y, 0, 1e-6f);
    EXPECT_NEAR(circle[2].x, 2, 1e-6f);
    EXPECT_NEAR(circle[2].y, 0, 1e-6f);
}

} // namespace
