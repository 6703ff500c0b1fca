// The frame the options steer: --up holds each joint's ring's y axis toward the up direction in
// that ring's own plane, keeps the carried frame where the path runs along it, and --twist turns
// the rings by arc length to its total, on a closed loop rounded so the seam meets ring 0.
#include "mesh/FrameSteering.h"

#include "SweptRings.h"
#include "geometry/Shapes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr std::size_t sides = 12; // a multiple of 4: point sides / 4 is the section's y axis

SweepPath pathOf(const std::vector<Vector3d>& points, float radius = 1)
{
    SweepPath path;
    path.name = "test";
    std::uint64_t line = 0;
    for (const Vector3d& p : points)
    {
        path.add(p, radius, ++line);
    }
    return path;
}

Vector3d unit(Vector3d v)
{
    return v.normalize();
}

// The signed angle from a to b about the unit axis they are both square to.
double angleAbout(const Vector3d& a, const Vector3d& b, const Vector3d& axis)
{
    return std::atan2(a.cross(b).dot(axis), a.dot(b));
}

// Where ring `i` of the sweep starts its point's rings.
std::vector<std::size_t> firstRings(const SweptRings& swept, std::size_t points)
{
    std::vector<std::size_t> first;
    for (std::size_t i = 0; i < swept.rings.size() && first.size() < points; ++i)
    {
        if (i == 0 || swept.ringPoints[i] != swept.ringPoints[i - 1])
        {
            first.push_back(i);
        }
    }
    return first;
}

Vector3d offset(const TubeRing& ring, std::size_t point)
{
    return widened(ring.points[point]) - widened(ring.centre);
}

// A winding path round the origin, with turns that come out as mitres at the default limit and
// as arcs at a limit of 1, and a kink of short segments that comes out as ball joints.
const std::vector<Vector3d> winding = {{-3, -2, 0}, {0, -2.5, 0.5}, {2.5, -1, 1}, {3, 1.5, 2},
                                       {1, 3, 2.5}, {-2, 2.5, 3},   {-3, 0, 2.5}};
const std::vector<Vector3d> kinked = {{-3, 0, 0},     {0, 0, 0},      {0, 0.4, 0.1},
                                      {-0.3, 0.5, 1}, {-0.2, 0.2, 1}, {2, 1, 3}};

TEST(FrameSteering, UpHoldsEachJointsRingYAxisTowardItInThatRingsOwnPlane)
{
    const struct
    {
        const char* name;
        std::vector<Vector3d> points;
        bool closed;
        double mitreLimit;
        JointKind kind; // that the path's inner joints include
        Vector3d up;
    } cases[] = {
        {"mitres toward z", winding, false, defaultMitreLimit, JointKind::mitre, {0, 0, 1}},
        {"mitres toward a slant",
         winding,
         false,
         defaultMitreLimit,
         JointKind::mitre,
         {1, -2, 0.5}},
        {"arcs", winding, false, 1, JointKind::arc, {0.3, 1, 0.2}},
        {"a closed loop of mitres", winding, true, defaultMitreLimit, JointKind::mitre, {0, 0, -1}},
        {"balls", kinked, false, defaultMitreLimit, JointKind::ball, {0, 1, 1}},
        {"a closed loop of arcs and balls", kinked, true, 1, JointKind::ball, {1, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SweepPath path = pathOf(c.points);
        const Vector3d up = unit(c.up);
        ASSERT_TRUE(linesAlongUp(path, c.closed, c.mitreLimit, sides, up).empty());
        bool hasKind = false;
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            hasKind |= jointAt(path, i, c.closed, c.mitreLimit, sides, {}).kind == c.kind;
        }
        ASSERT_TRUE(hasKind) << "the path no longer has the joints it is meant to";

        const SweptRings swept = sweptRings(path, c.closed, sides, c.mitreLimit, {up, {}});
        for (const std::size_t i : firstRings(swept, path.size()))
        {
            const TubeRing& ring = swept.rings[i];
            const Vector3d y = offset(ring, sides / 4);
            const Vector3d normal = unit(offset(ring, 0).cross(y));
            EXPECT_LT(std::fabs(angleAbout(y, unit(up - normal * up.dot(normal)), normal)), 1e-6)
                << "ring " << i << " of point " << swept.ringPoints[i];
        }
    }
}

TEST(FrameSteering, WhereThePathRunsAlongUpTheCarriedFrameIsKept)
{
    // Up the z axis, through a straight point, then off it: the first two rings are square to up.
    const SweepPath path = pathOf({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {2, 0.5, 5}, {4, 0, 5}});
    const Vector3d up = {0, 0, 1};
    EXPECT_EQ(linesAlongUp(path, false, defaultMitreLimit, sides, up),
              (std::vector<std::uint64_t>{1, 2}));
    const SweptRings carried = sweptRings(path, false, sides, defaultMitreLimit);
    const SweptRings steered = sweptRings(path, false, sides, defaultMitreLimit, {up, {}});
    EXPECT_EQ(steered.rings[0].points, carried.rings[0].points);
    EXPECT_EQ(steered.rings[1].points, carried.rings[1].points);
    EXPECT_NE(steered.rings[3].points, carried.rings[3].points);
}

TEST(FrameSteering, TwistTurnsTheRingsByArcLengthToItsTotalAtTheLastRing)
{
    // Point 1 is straight through, half way along, so its ring is square to the path as the ends'.
    const SweepPath path = pathOf({{0, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 2, 0}});
    const struct
    {
        double degrees;
        std::optional<Vector3d> up;
    } cases[] = {{120, {}}, {-400, {}}, {30, unit({0, 1, 1})}, {720, Vector3d(0, 0, 1)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        const SweptRings plain = sweptRings(path, false, sides, defaultMitreLimit, {c.up, {}});
        const SweptRings twisted =
            sweptRings(path, false, sides, defaultMitreLimit, {c.up, c.degrees});
        const auto turn = [&](std::size_t ring)
        {
            const Vector3d along = widened(plain.rings[ring].along);
            return angleAbout(offset(plain.rings[ring], 0), offset(twisted.rings[ring], 0), along);
        };
        const double total = c.degrees * pi / 180;
        EXPECT_NEAR(turn(0), 0, 1e-6);
        EXPECT_NEAR(std::remainder(turn(1) - total / 2, 2 * pi), 0, 1e-6);
        EXPECT_NEAR(std::remainder(turn(plain.rings.size() - 1) - total, 2 * pi), 0, 1e-6);
    }
}

// The (2,3) torus knot, whose carried frame comes back turned by about 125 degrees.
std::vector<Vector3d> trefoil(int points)
{
    std::vector<Vector3d> knot;
    for (int i = 0; i < points; ++i)
    {
        const double t = 2 * pi * i / points;
        knot.emplace_back(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                          -std::sin(3 * t));
    }
    return knot;
}

TEST(FrameSteering, AClosedLoopsTwistIsRoundedToAStepOfTheSectionAndItsSeamMeetsRingZero)
{
    constexpr std::size_t loopSides = 8;
    constexpr double step = 2 * pi / loopSides;
    const SweepPath path = pathOf(trefoil(240), 0.3f);
    std::vector<Vector3> contour = buildCircle(0.3f, int(loopSides));
    contour.pop_back();
    const struct
    {
        double degrees;
        std::optional<Vector3d> up;
    } cases[] = {{0, {}}, {10, {}}, {100, {}}, {-200, {}}, {50, Vector3d(0, 0, 1)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        TubeSweep sweep(path, contour, 0.3f, true, false, defaultMitreLimit, {c.up, c.degrees});
        const double asked = sweep.getSeamTwist() + c.degrees * pi / 180;
        const double total = sweep.getSeamTwist() + sweep.twistUsed();
        EXPECT_NEAR(std::remainder(total, step), 0, 1e-9);
        EXPECT_LE(std::fabs(total - asked), step / 2 + 1e-9);
        const long steps = std::lround(total / step);
        EXPECT_EQ(sweep.seamShift(), std::size_t((steps % 8 + 8) % 8));

        std::vector<TubeRing> rings(sweep.ringCount());
        for (TubeRing& ring : rings)
        {
            sweep.next(ring);
        }
        EXPECT_EQ(rings.back().points, rings.front().points);
        // Point j of the last ring runs on to the closing ring's point j, which is ring 0's
        // point j + shift: no longer a side than its neighbours'.
        const auto longestSide = [&](std::size_t from, std::size_t shift)
        {
            double longest = 0;
            for (std::size_t j = 0; j < loopSides; ++j)
            {
                const Vector3 side =
                    rings[from + 1].points[(j + shift) % loopSides] - rings[from].points[j];
                longest = std::max(longest, double(side.length()));
            }
            return longest;
        };
        const std::size_t last = rings.size() - 2;
        EXPECT_LT(longestSide(last, sweep.seamShift()),
                  1.05 * std::max(longestSide(last - 1, 0), longestSide(0, 0)));
    }
}

} // namespace
