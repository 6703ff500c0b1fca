// An SWC tree's paths in process, point by point: where each section starts and ends, the radius
// at the point it shares with its parent, the soma's ball, and the order the paths come in.
#include "mesh/SwcTree.h"

#include "CapturedWarnings.h"
#include "mesh/Errors.h"

#include <gtest/gtest.h>

namespace
{

std::vector<SweepPath> pathsOf(const std::string& swc, CapturedWarnings& warnings,
                               std::optional<float> minRadius = std::nullopt)
{
    std::vector<SweepPath> paths;
    readSwc(swc, "tree.swc", minRadius, warnings, [&](SweepPath& path) { paths.push_back(path); });
    return paths;
}

// Each point as x, y, z, radius, line.
using Points = std::vector<std::array<double, 5>>;

Points pointsOf(const SweepPath& path)
{
    Points points;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        points.push_back({path.points[i].x, path.points[i].y, path.points[i].z, path.radii[i],
                          double(path.lines[i])});
    }
    return points;
}

TEST(SwcTree, ASectionStartsAtItsParentsPointWithTheParentsRadius)
{
    CapturedWarnings warnings;
    // A root section to the fork at 2, then two branches; lines in a shuffled order.
    const auto paths = pathsOf("3 3 2 1 0 0.5 2\n1 3 0 0 0 1 -1\n2 3 1 0 0 0.8 1\n"
                               "4 3 2 -1 0 0.4 2\n5 3 3 2 0 0.3 3\n",
                               warnings);
    // In the file's order of the points that start them; the fork's point and radius begin each
    // branch.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(pointsOf(paths[0]),
              (Points{{1, 0, 0, 0.8f, 3}, {2, 1, 0, 0.5, 1}, {3, 2, 0, 0.3f, 5}}));
    EXPECT_EQ(pointsOf(paths[1]), (Points{{0, 0, 0, 1, 2}, {1, 0, 0, 0.8f, 3}}));
    EXPECT_EQ(pointsOf(paths[2]), (Points{{1, 0, 0, 0.8f, 3}, {2, -1, 0, 0.4f, 4}}));
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        EXPECT_EQ(paths[i].part, i);
        EXPECT_EQ(paths[i].name, "tree.swc");
    }
    EXPECT_EQ(warnings.str(), "");
}

TEST(SwcTree, ANeuriteFromABallSomaStartsAtItsCentreWithItsOwnRadius)
{
    CapturedWarnings warnings;
    const auto paths =
        pathsOf("1 1 0 0 0 3 -1\n2 1 0 -3 0 3 1\n3 1 0 3 0 3 1\n4 2 6 0 0 1 1\n5 2 12 0 0 0.5 4\n",
                warnings);
    ASSERT_EQ(paths.size(), 2u);
    const SweepPath& ball = paths[0];
    ASSERT_EQ(ball.size(), std::size_t(ballRings));
    for (std::size_t i = 0; i < ball.size(); ++i)
    {
        const Vector3d& p = ball.points[i];
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.z, 0);
        // On the sphere: the ring's radius and its distance from the centre along y.
        EXPECT_NEAR(p.y * p.y + double(ball.radii[i]) * ball.radii[i], 9, 1e-5);
        EXPECT_EQ(ball.lines[i], 1u);
        if (i > 0)
        {
            EXPECT_GT(p.y, ball.points[i - 1].y);
        }
    }
    EXPECT_EQ(pointsOf(paths[1]), (Points{{0, 0, 0, 1, 1}, {6, 0, 0, 1, 4}, {12, 0, 0, 0.5, 5}}));
}

TEST(SwcTree, AnyOtherSomaIsSweptAsItsPoints)
{
    CapturedWarnings warnings;
    const struct
    {
        const char* swc;
        std::vector<Points> paths;
    } cases[] = {
        // Neither one point nor NeuroMorpho's three.
        {"1 1 0 0 0 2 -1\n2 1 1 0 0 2 1\n3 3 5 0 0 1 2\n",
         {{{0, 0, 0, 2, 1}, {1, 0, 0, 2, 2}}, {{1, 0, 0, 1, 2}, {5, 0, 0, 1, 3}}}},
        // Three, but not at +- the radius: a branch at the root, which is no section itself.
        {"1 1 0 0 0 2 -1\n2 1 0 -1 0 2 1\n3 1 0 1 0 2 1\n",
         {{{0, 0, 0, 2, 1}, {0, -1, 0, 2, 2}}, {{0, 0, 0, 2, 1}, {0, 1, 0, 2, 3}}}},
    };
    for (const auto& c : cases)
    {
        std::vector<Points> found;
        for (const SweepPath& path : pathsOf(c.swc, warnings))
        {
            found.push_back(pointsOf(path));
        }
        EXPECT_EQ(found, c.paths) << c.swc;
    }
}

TEST(SwcTree, RadiiBelowTheFloorAreRaisedWithOneWarning)
{
    const struct
    {
        std::optional<float> minRadius;
        std::vector<float> radii; // of the one section, after raising
        const char* warning;
    } cases[] = {
        {std::nullopt,
         {0.25f, 0.25f, 0.5f},
         "tree.swc: warning: 1 point's radius raised to 0.25 (--min-radius)\n"},
        {0.4f,
         {0.4f, 0.4f, 0.5f},
         "tree.swc: warning: 2 points' radii raised to 0.4 (--min-radius)\n"},
        {0.1f,
         {0.1f, 0.25f, 0.5f},
         "tree.swc: warning: 1 point's radius raised to 0.1 (--min-radius)\n"},
    };
    for (const auto& c : cases)
    {
        CapturedWarnings warnings;
        const auto paths =
            pathsOf("1 3 0 0 0 0 -1\n2 3 1 0 0 0.25 1\n3 3 2 0 0 0.5 2\n", warnings, c.minRadius);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].radii.values(), c.radii);
        EXPECT_EQ(warnings.str(), c.warning);
    }
}

} // namespace
