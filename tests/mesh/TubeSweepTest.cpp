// The rings the mesh tool sweeps: true mitres, radii per point, no drift far from the origin,
// and a closed loop that meets itself with its twist spread evenly.
#include "mesh/TubeSweep.h"

#include "geometry/Shapes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;

SweepPath pathOf(const std::vector<Vector3>& points, float radius = 0.5f)
{
    SweepPath path;
    path.name = "test";
    for (const Vector3& p : points)
    {
        path.add(p, radius, 0);
    }
    return path;
}

std::vector<Vector3> polygon(float radius, int sides)
{
    std::vector<Vector3> contour = buildCircle(radius, sides);
    contour.pop_back();
    return contour;
}

std::vector<TubeRing> allRings(TubeSweep& sweep)
{
    std::vector<TubeRing> rings(sweep.ringCount());
    for (TubeRing& ring : rings)
    {
        sweep.next(ring);
    }
    return rings;
}

// Distance of q from the line through p along the unit direction d.
double distanceFromAxis(const Vector3& q, const Vector3d& p, const Vector3d& d)
{
    const double x = double(q.x) - p.x, y = double(q.y) - p.y, z = double(q.z) - p.z;
    const double along = x * d.x + y * d.y + z * d.z;
    return std::sqrt(std::max(0.0, x * x + y * y + z * z - along * along));
}

// The (2,3) torus knot as the trefoil is usually drawn.
std::vector<Vector3> trefoil(int points)
{
    std::vector<Vector3> knot;
    for (int i = 0; i < points; ++i)
    {
        const double t = 2 * pi * i / points;
        knot.emplace_back(float(std::sin(t) + 2 * std::sin(2 * t)),
                          float(std::cos(t) - 2 * std::cos(2 * t)), float(-std::sin(3 * t)));
    }
    return knot;
}

TEST(TubeSweep, AJointsRingLiesOnBothSegmentsSurfacesSoTheSectionKeepsItsShape)
{
    // Segments of different lengths: a plane through the raw segment vectors would not bisect.
    const SweepPath path = pathOf({{0, 0, 0}, {0, 0, 1}, {3, 0, 4}, {3, 5, 4}});
    TubeSweep sweep(path, polygon(0.5f, 12), 0.5f, false, false);
    const std::vector<TubeRing> rings = allRings(sweep);
    for (std::size_t i = 0; i < rings.size(); ++i)
    {
        for (std::size_t side : {i, i + 1})
        {
            if (side == 0 || side >= path.size())
            {
                continue;
            }
            Vector3d direction = path.points[side] - path.points[side - 1];
            direction.normalize();
            for (const Vector3& q : rings[i].points)
            {
                EXPECT_NEAR(distanceFromAxis(q, path.points[side], direction), 0.5, 1e-5)
                    << "ring " << i << " on segment " << side;
            }
        }
    }
}

TEST(TubeSweep, ScalesEachRingAboutItsPointByThatPointsRadius)
{
    SweepPath path = pathOf({{0, 0, 0}, {0, 0, 1}, {1, 0, 2}});
    path.radii.own() = {0.5f, 0.25f, 2.0f};
    TubeSweep sweep(path, polygon(0.5f, 8), 0.5f, false, false);
    const std::vector<TubeRing> rings = allRings(sweep);
    const Vector3d last = Vector3d(1, 0, 1) * (1 / std::sqrt(2.0));
    EXPECT_NEAR(distanceFromAxis(rings[0].points[3], path.points[0], Vector3d(0, 0, 1)), 0.5, 1e-6);
    EXPECT_NEAR(distanceFromAxis(rings[1].points[3], path.points[1], Vector3d(0, 0, 1)), 0.25,
                1e-6);
    EXPECT_NEAR(distanceFromAxis(rings[2].points[3], path.points[2], last), 2.0, 1e-5);
}

TEST(TubeSweep, KeepsItsRadiusFarFromTheOriginAfterManyRings)
{
    // The benchmark's helix raised to z = 10000: rings carried point by point in float would
    // have drifted by then; the frame does not.
    std::vector<Vector3> helix;
    for (int i = 0; i < 200000; ++i)
    {
        helix.emplace_back(float(5 * std::cos(0.05 * i)), float(5 * std::sin(0.05 * i)),
                           float(10000 + 0.002 * i));
    }
    const SweepPath path = pathOf(helix, 0.2f);
    TubeSweep sweep(path, polygon(0.2f, 16), 0.2f, false, false);
    TubeRing ring;
    double worst = 0;
    for (std::size_t i = 0; i < sweep.ringCount(); ++i)
    {
        sweep.next(ring);
        if (i % 1000 == 999)
        {
            for (const Vector3& q : ring.points)
            {
                worst = std::max(worst, std::abs(double((q - ring.centre).length()) - 0.2));
            }
        }
    }
    EXPECT_LT(worst, 2e-3);
}

TEST(TubeSweep, ClosesALoopOnRingZeroExactly)
{
    const SweepPath path = pathOf(trefoil(300), 0.3f);
    TubeSweep sweep(path, polygon(0.3f, 10), 0.3f, true, true);
    const std::vector<TubeRing> rings = allRings(sweep);
    ASSERT_EQ(rings.size(), 301u);
    EXPECT_EQ(rings.back().points, rings.front().points);
    EXPECT_EQ(rings.front().u, 0.0f);
    EXPECT_EQ(rings.back().u, 1.0f);
    EXPECT_EQ(rings.front().points.size(), 11u); // the v seam's point repeated
}

TEST(TubeSweep, SpreadsTheSeamsTwistEvenlyOverTheLoop)
{
    const SweepPath path = pathOf(trefoil(600), 0.3f);
    TubeSweep sweep(path, polygon(0.3f, 16), 0.3f, true, false);
    EXPECT_NEAR(std::abs(sweep.getSeamTwist()) * 180 / pi, 125, 5);

    // Point j of one ring to point j of the next runs along the tube: no segment, the seam's
    // included, twists them apart more than its neighbours do.
    const std::vector<TubeRing> rings = allRings(sweep);
    std::vector<double> stretch;
    for (std::size_t i = 1; i < rings.size(); ++i)
    {
        const double centres = (rings[i].centre - rings[i - 1].centre).length();
        double longest = 0;
        for (std::size_t j = 0; j < rings[i].points.size(); ++j)
        {
            longest =
                std::max(longest, double((rings[i].points[j] - rings[i - 1].points[j]).length()));
        }
        stretch.push_back(longest / centres);
    }
    const double seam = stretch.back();
    const double neighbours = std::max(stretch[stretch.size() - 2], stretch.front());
    EXPECT_LT(seam, 1.05 * neighbours);
}

} // namespace
