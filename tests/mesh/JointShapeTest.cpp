// The joint rule: a mitre where its tip stays within the limit and its reach within both
// segments' shares, else an arc where its tangents fit, else a ball; and, over thousands of
// random paths, tubes that keep their width at every ring and no vertex beyond the limit.
#include "mesh/JointShape.h"

#include "CapturedWarnings.h"
#include "PreparedPath.h"
#include "SweptRings.h"
#include "mesh/TubeSweep.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;
constexpr std::size_t sides = 16;

SweepPath pathOf(const std::vector<Vector3d>& points, const std::vector<float>& radii)
{
    SweepPath path;
    path.name = "test";
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        path.add(points[i], radii[i], i + 1);
    }
    return path;
}

// Three points: a segment of `before` along x, then `after` turned by `degrees` in the xy plane.
SweepPath turnOf(double degrees, double before, double after)
{
    const double a = degrees * pi / 180;
    return pathOf({{-before, 0, 0}, {0, 0, 0}, {after * std::cos(a), after * std::sin(a), 0}},
                  {1, 1, 1});
}

TEST(JointShape, TakesAMitreThenAnArcThenABallByOneRule)
{
    const struct
    {
        double degrees, before, after, mitreLimit;
        JointKind kind;
    } cases[] = {
        {90, 10, 10, 4, JointKind::mitre},
        {90, 2.2, 10, 4, JointKind::mitre},   // reach 1 within half of 2.2
        {90, 1.8, 10, 4, JointKind::ball},    // neither fits in 0.9
        {160, 100, 100, 4, JointKind::arc},   // the tip 5.8 r out is past the limit
        {160, 100, 100, 6, JointKind::mitre}, // and within this one
        {160, 13, 100, 4, JointKind::arc},    // the arc's tangent 1.1 tan 80 = 6.2 fits in 6.5
        {160, 12, 100, 4, JointKind::ball},   // and not in 6
        {180, 100, 100, 4, JointKind::ball},  // straight back
        {179.99, 100, 100, 4, JointKind::ball},
        {0, 0.01, 0.01, 1, JointKind::mitre}, // straight on
    };
    for (const auto& c : cases)
    {
        const SweepPath path = turnOf(c.degrees, c.before, c.after);
        // A middle point's segments are shared with no open end: a closed path's joint 1.
        const JointShape joint = jointAt(path, 1, true, c.mitreLimit, sides, Vector3d(0, 0, 1));
        EXPECT_EQ(joint.kind, c.kind) << c.degrees << " " << c.before << " " << c.after;
        EXPECT_NEAR(joint.turn(), c.degrees * pi / 180, 1e-9);
    }
    // Beside an open end the joint may take the whole segment.
    EXPECT_EQ(jointAt(turnOf(90, 1.2, 10), 1, false, 4, sides, {0, 0, 1}).kind, JointKind::mitre);
}

double distanceToSegment(const Vector3d& q, const Vector3d& a, const Vector3d& b)
{
    const Vector3d ab = b - a;
    const double t = std::clamp((q - a).dot(ab) / ab.dot(ab), 0.0, 1.0);
    return (q - (a + ab * t)).length();
}

double distanceToPath(const Vector3d& q, const SweepPath& path, bool closed)
{
    double nearest = INFINITY;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
    {
        nearest = std::min(nearest, distanceToSegment(q, path.points[i], path.points[(i + 1) % n]));
    }
    return nearest;
}

// A random path: segments from r / 10 to 20 r, each turned by 0 to 180 degrees about a random
// axis square to the one before, radii from r / 2 to r.
SweepPath randomPath(std::mt19937& random, std::size_t points)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Vector3d> at = {{0, 0, 0}};
    std::vector<float> radii;
    Vector3d direction(1, 0, 0);
    for (std::size_t i = 0; i < points; ++i)
    {
        radii.push_back(float(0.5 + 0.5 * unit(random)));
        if (i + 1 == points)
        {
            break;
        }
        const double length = 0.1 + 19.9 * unit(random) * unit(random);
        at.push_back(at.back() + direction * length);
        Vector3d side = direction.cross(Vector3d(unit(random) - 0.5, unit(random) - 0.5, 1));
        side.normalize();
        const double turn = pi * unit(random);
        direction = rotated(direction, side, std::cos(turn), std::sin(turn));
    }
    return pathOf(at, radii);
}

TEST(JointShape, RandomPathsKeepTheirWidthAtEveryRingAndNoVertexBeyondTheMitreLimit)
{
    std::mt19937 random(18);
    for (int run = 0; run < 3000; ++run)
    {
        const SweepPath path = randomPath(random, 3 + run % 6);
        const bool closed = run % 5 == 4;
        const SweptRings sweep = sweptRings(path, closed, sides, defaultMitreLimit);
        const double largest = path.radii.largest();
        ASSERT_EQ(sweep.rings.size(), sweep.ringRadii.size());
        for (std::size_t i = 0; i < sweep.rings.size(); ++i)
        {
            const TubeRing& ring = sweep.rings[i];
            const Vector3d centre = widened(ring.centre);
            const Vector3d along = widened(ring.along);
            for (const Vector3& p : ring.points)
            {
                const Vector3d q = widened(p);
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
                ASSERT_LE(distanceToPath(q, path, closed), defaultMitreLimit * largest)
                    << "run " << run << " ring " << i;
                // On the cylinder the section square to `along` sweeps: the full width.
                const Vector3d offset = q - centre;
                const Vector3d across = offset - along * offset.dot(along);
                ASSERT_NEAR(across.length(), sweep.ringRadii[i], 0.01 * sweep.ringRadii[i])
                    << "run " << run << " ring " << i;
            }
        }
    }
}

TEST(JointShape, ARandomWalkHasNoVertexBeyondTheMitreLimitAndCappedWarnings)
{
    // 10,000 unit steps in random directions, radius 0.3: mitres alone put vertices 46 r out.
    std::mt19937 random(10000);
    std::normal_distribution<double> normal;
    std::vector<Vector3d> at = {{0, 0, 0}};
    while (at.size() < 10000)
    {
        Vector3d step(normal(random), normal(random), normal(random));
        at.push_back(at.back() + step.normalize());
    }
    SweepPath path = pathOf(at, std::vector<float>(at.size(), 0.3f));
    CapturedWarnings warnings;
    prepareAndReport(path, {false, defaultMitreLimit, false, "", false}, warnings);
    warnings.summarize();
    const std::string text = warnings.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), Warnings::shownPerKind + 1) << text;

    const SweptRings sweep = sweptRings(path, false, sides, defaultMitreLimit);
    for (std::size_t i = 0; i < sweep.rings.size(); ++i)
    {
        const std::size_t p = sweep.ringPoints[i];
        for (const Vector3& q : sweep.rings[i].points)
        {
            // The nearer of the point's own segments: never nearer than the path itself.
            double nearest = INFINITY;
            for (std::size_t s = p == 0 ? 0 : p - 1; s <= p && s + 1 < path.size(); ++s)
            {
                nearest = std::min(
                    nearest, distanceToSegment(widened(q), path.points[s], path.points[s + 1]));
            }
            ASSERT_LE(nearest, defaultMitreLimit * 0.3) << "ring " << i;
        }
    }
}

} // namespace
