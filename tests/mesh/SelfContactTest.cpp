// The searches for where a tube comes within reach of itself, its grid and a short path's boxes,
// find every pair of segments an all-pairs search finds, and no other, on seeded paths of every
// kind their cells and boxes must cope with.
#include "mesh/SelfContact.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace
{

constexpr double pi = 3.14159265358979323846;

// The distance between segments p0-p1 and q0-q1, by sampling the closest points' parameters
// densely and refining: slow, and independent of the search's closed form.
double sampledDistance(const Vector3d& p0, const Vector3d& p1, const Vector3d& q0,
                       const Vector3d& q1)
{
    const auto at = [](const Vector3d& a, const Vector3d& b, double t) { return a + (b - a) * t; };
    const auto apart = [&](double s, double t) { return (at(p0, p1, s) - at(q0, q1, t)).length(); };
    double bestS = 0, bestT = 0, best = apart(0, 0);
    constexpr int samples = 24;
    for (int i = 0; i <= samples; ++i)
    {
        for (int j = 0; j <= samples; ++j)
        {
            const double s = double(i) / samples, t = double(j) / samples;
            if (apart(s, t) < best)
            {
                best = apart(s, t);
                bestS = s;
                bestT = t;
            }
        }
    }
    // The distance is convex in (s, t): a compass search round the best sample, its step halved
    // only once no step improves on it, ends at its minimum.
    for (double step = 1.0 / samples; step > 1e-13;)
    {
        bool improved = false;
        for (const auto& [ds, dt] : {std::pair{step, 0.0}, {-step, 0.0}, {0.0, step}, {0.0, -step}})
        {
            const double s = std::clamp(bestS + ds, 0.0, 1.0), t = std::clamp(bestT + dt, 0.0, 1.0);
            if (apart(s, t) < best)
            {
                best = apart(s, t);
                bestS = s;
                bestT = t;
                improved = true;
            }
        }
        step = improved ? step : step / 2;
    }
    return best;
}

struct Pair
{
    std::size_t first, second;
    double distance;
};

// Every pair nearer than its radii and more than pi radii apart along the path (the shorter way
// round a loop), by looking at all of them.
std::vector<Pair> allPairs(const SweepPath& path, bool closed)
{
    const std::size_t n = path.size();
    const std::size_t segments = closed ? n : n - 1;
    std::vector<double> along(segments + 1, 0);
    for (std::size_t i = 0; i < segments; ++i)
    {
        along[i + 1] = along[i] + (path.points[(i + 1) % n] - path.points[i]).length();
    }
    const auto radius = [&](std::size_t s)
    { return double(std::max(path.radii[s], path.radii[(s + 1) % n])); };
    std::vector<Pair> found;
    for (std::size_t s = 0; s < segments; ++s)
    {
        for (std::size_t t = s + 1; t < segments; ++t)
        {
            const double forwards = along[t] - along[s + 1];
            const double gap =
                closed ? std::min(forwards, along[segments] - (along[t + 1] - along[s])) : forwards;
            if (gap <= pi * std::max(radius(s), radius(t)))
            {
                continue;
            }
            const Vector3d &p0 = path.points[s], &p1 = path.points[(s + 1) % n];
            const Vector3d &q0 = path.points[t], &q1 = path.points[(t + 1) % n];
            // No point of either lies further from its middle than half its length.
            const double middles = ((p0 + p1) * 0.5 - (q0 + q1) * 0.5).length();
            if (middles > ((p1 - p0).length() + (q1 - q0).length()) / 2 + radius(s) + radius(t))
            {
                continue;
            }
            const double distance = sampledDistance(p0, p1, q0, q1);
            if (distance < radius(s) + radius(t))
            {
                found.push_back({s, t, distance});
            }
        }
    }
    return found;
}

struct PathKind
{
    const char* name;
    bool closed;
    std::size_t points;
    // Segment lengths drawn from [shortest, longest], in radii; radii from [thinnest, 1].
    double shortest, longest, thinnest;
    // How sharply it turns: pi for a random walk, whose every step goes anywhere; less mixes a
    // little of a random direction, 1 - cos(turn / 2) of it, into the step before.
    double turn;
    // The side of a cube the path folds back into, so that it passes itself at every angle and
    // distance; 0 for none.
    double box;
};

// By name: gtest would print the bytes, its padding's uninitialised ones among them.
void PrintTo(const PathKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class SelfContactSearch : public testing::TestWithParam<PathKind>
{
};

// Steps of random length and radius from the seed.
SweepPath randomPath(const PathKind& kind, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    SweepPath path;
    path.name = "random";
    Vector3d point, direction(1, 0, 0);
    for (std::size_t i = 0; i < kind.points; ++i)
    {
        const float radius = float(kind.thinnest + (1 - kind.thinnest) * unit(random));
        path.add(point, radius, i + 1);
        Vector3d turned;
        do
        {
            turned = Vector3d(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5);
        } while (turned.length() > 0.5 || turned.length() < 0.01);
        turned.normalize();
        const double keep = std::cos(kind.turn / 2);
        direction = direction * keep + turned * (1 - keep);
        direction.normalize();
        const double length = kind.shortest + (kind.longest - kind.shortest) * unit(random);
        point = point + direction * length;
        for (double Vector3d::*axis : {&Vector3d::x, &Vector3d::y, &Vector3d::z})
        {
            double& coordinate = point.*axis;
            if (kind.box > 0 && (coordinate < 0 || coordinate > kind.box))
            {
                coordinate = coordinate < 0 ? -coordinate : 2 * kind.box - coordinate;
                direction.*axis = -(direction.*axis);
            }
        }
    }
    return path;
}

// The grid, and the boxes a short path is searched by: each path searched both ways.
constexpr std::size_t byGrid = 0, byBoxes = SIZE_MAX;

TEST_P(SelfContactSearch, FindsEveryPairAnAllPairsSearchFindsAndNoOther)
{
    const PathKind& kind = GetParam();
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        const SweepPath path = randomPath(kind, seed);
        const std::vector<Pair> expected = allPairs(path, kind.closed);
        const std::vector<SegmentContact> alone =
            findSelfContacts(path, kind.closed, 1, defaultSlabSegments, byGrid);
        // Shared among threads, the grid's look-ups find the very same pairs, in the same order,
        // and so do the boxes.
        for (const auto& [threads, swept] :
             {std::pair{1u, byGrid}, {3u, byGrid}, {16u, byGrid}, {1u, byBoxes}})
        {
            const std::vector<SegmentContact> found =
                findSelfContacts(path, kind.closed, threads, defaultSlabSegments, swept);
            ASSERT_EQ(found.size(), expected.size())
                << kind.name << ", seed " << seed << ", " << threads << " threads"
                << (swept == byBoxes ? ", by boxes" : "");
            for (std::size_t i = 0; i < found.size(); ++i)
            {
                EXPECT_EQ(found[i].first, expected[i].first) << kind.name << ", seed " << seed;
                EXPECT_EQ(found[i].second, expected[i].second) << kind.name << ", seed " << seed;
                EXPECT_NEAR(found[i].distance, expected[i].distance, 1e-9)
                    << kind.name << ", seed " << seed;
                EXPECT_EQ(found[i].distance, alone[i].distance) << kind.name << ", seed " << seed;
            }
        }
    }
}

// A walk long enough for many spans and slabs, coming back on itself often: cut into slabs of
// any size and searched on any threads, it meets the same pairs at the same distances.
TEST(SelfContact, FindsTheSamePairsInSlabsOfAnySizeOnAnyThreads)
{
    std::mt19937 random(5);
    std::normal_distribution<double> normal;
    SweepPath path;
    path.name = "walk";
    Vector3d at;
    for (std::size_t i = 0; i < 30000; ++i)
    {
        path.add(at, 0.3f + 0.1f * float(i % 3), i + 1);
        Vector3d step(normal(random), normal(random), 0.3 * normal(random));
        at = at + step.normalize();
    }
    for (const bool closed : {false, true})
    {
        const std::vector<SegmentContact> expected = findSelfContacts(path, closed);
        ASSERT_GT(expected.size(), 1000u);
        for (const std::size_t slab : {std::size_t(3000), std::size_t(200), std::size_t(1)})
        {
            for (const unsigned threads : {1u, 6u})
            {
                const std::vector<SegmentContact> found =
                    findSelfContacts(path, closed, threads, slab);
                ASSERT_EQ(found.size(), expected.size()) << slab << " segments a slab";
                for (std::size_t i = 0; i < found.size(); ++i)
                {
                    ASSERT_EQ(found[i].first, expected[i].first);
                    ASSERT_EQ(found[i].second, expected[i].second);
                    ASSERT_EQ(found[i].distance, expected[i].distance);
                }
            }
        }
    }
}

// Two segments end to end but for a gap just under their reach, joined by a long detour, so
// their middles lie as far apart as two segments in reach can: slid along a line through many
// cell boundaries, at many lengths (whole pieces, and cut into several), any cell too small for
// its pieces misses them somewhere.
TEST(SelfContact, FindsSegmentsThatReachEachOtherOnlyAtTheirEndsWhereverTheCellsFall)
{
    constexpr float radius = 1;
    const double gap = 0.999 * 2 * radius;
    const Vector3d across(0, 0, 1);
    for (const Vector3d& line : {Vector3d(1, 0, 0), Vector3d(1, 1, 0.5) / 1.5})
    {
        for (const double length : {0.5, 2.0, 4.0, 8.5})
        {
            for (int step = 0; step < 60; ++step)
            {
                const Vector3d start = line * (0.2 * step);
                const Vector3d end = start + line * length;
                const Vector3d next = end + line * gap;
                // The grid counts its cells from the first point, which stays put.
                const std::vector<Vector3d> points = {
                    across * -30,        start, end, end + across * 30, next + across * 30, next,
                    next + line * length};
                SweepPath path;
                for (std::size_t i = 0; i < points.size(); ++i)
                {
                    path.add(points[i], radius, i + 1);
                }
                const std::vector<Pair> expected = allPairs(path, false);
                for (const std::size_t swept : {byGrid, byBoxes})
                {
                    const std::vector<SegmentContact> found =
                        findSelfContacts(path, false, 1, defaultSlabSegments, swept);
                    ASSERT_EQ(found.size(), expected.size())
                        << "length " << length << ", step " << step
                        << (swept == byBoxes ? ", by boxes" : "");
                    for (std::size_t i = 0; i < found.size(); ++i)
                    {
                        EXPECT_EQ(found[i].first, expected[i].first);
                        EXPECT_EQ(found[i].second, expected[i].second);
                    }
                }
            }
        }
    }
}

// Each row sets the cells a different way: pieces as long as short segments, segments cut into
// pieces of twice the reach, pieces kept to an eighth of the mean segment under a thin tube.
INSTANTIATE_TEST_SUITE_P(
    PathKinds, SelfContactSearch,
    testing::Values(PathKind{"walk", false, 600, 1, 3, 0.3, pi, 0},
                    PathKind{"short steps, smoother turns", false, 400, 0.1, 0.5, 1, 2.5, 0},
                    PathKind{"long and short steps, thin and thick", false, 400, 0.1, 20, 0.1, pi,
                             0},
                    PathKind{"long steps folded into a box", false, 250, 2, 8, 1, pi, 12},
                    PathKind{"thin tube, long steps", false, 400, 50, 200, 0.01, pi, 0},
                    PathKind{"thin tube folded into a box", false, 200, 20, 60, 0.01, pi, 30},
                    PathKind{"closed walk", true, 500, 1, 3, 0.3, pi, 0}),
    [](const testing::TestParamInfo<PathKind>& info)
    {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
