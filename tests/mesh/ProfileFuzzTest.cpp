// Thousands of seeded hostile profiles through the checks and the ear clipping: random points
// (mostly crossing themselves), star-shaped loops with holes thrown at random, repeats, points on
// a line, magnitudes at float's ends. Each ends in an input error naming a line of the profile,
// or in caps that close the tube: n + 2h - 2 triangles, their areas adding up to the profile's,
// none turned over, and every edge of every loop in exactly one of them, run its loop's way.
#include "mesh/Errors.h"
#include "mesh/Profile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

namespace
{

constexpr double pi = 3.14159265358979323846;

ProfileLoop randomPoints(std::mt19937& random, double scale)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    ProfileLoop loop;
    const int points = 3 + int(random() % 10);
    for (int i = 0; i < points; ++i)
    {
        loop.push_back({float(scale * unit(random)), float(scale * unit(random)), 0});
    }
    return loop;
}

// Round `centre`, counter-clockwise or not; some radii repeat a point or put three on a line.
ProfileLoop starShaped(std::mt19937& random, float x, float y, double size, int points)
{
    std::uniform_real_distribution<double> share(0.3, 1);
    ProfileLoop loop;
    const bool clockwise = random() % 2 == 0;
    for (int i = 0; i < points; ++i)
    {
        const double angle = (clockwise ? -2 : 2) * pi * i / points;
        const double r = size * share(random);
        loop.push_back({float(x + r * std::cos(angle)), float(y + r * std::sin(angle)), 0});
        if (random() % 16 == 0)
        {
            loop.push_back(loop.back()); // a repeat, which is dropped
        }
    }
    return loop;
}

std::vector<ProfileLoop> hostileProfile(std::mt19937& random)
{
    const double scale = std::pow(10.0, double(int(random() % 60)) - 30);
    std::vector<ProfileLoop> loops;
    switch (random() % 3)
    {
    case 0:
        loops.push_back(randomPoints(random, scale));
        break;
    case 1:
    {
        // Points on a line here and there: every fourth radius the same along a ray pair.
        ProfileLoop loop;
        const int points = 4 + int(random() % 6);
        for (int i = 0; i < points; ++i)
        {
            loop.push_back(
                {float(scale * (i % 2 ? i : -i)), float(scale * (i < points / 2 ? 0 : 1)), 0});
        }
        loops.push_back(loop);
        break;
    }
    default:
    {
        loops.push_back(starShaped(random, 0, 0, scale, 3 + int(random() % 40)));
        std::uniform_real_distribution<double> place(-0.6, 0.6), size(0.02, 0.4);
        const int holes = int(random() % 6);
        for (int h = 0; h < holes; ++h)
        {
            loops.push_back(starShaped(random, float(scale * place(random)),
                                       float(scale * place(random)), scale * size(random),
                                       3 + int(random() % 8)));
        }
    }
    }
    std::uint64_t line = 0;
    for (ProfileLoop& loop : loops)
    {
        ++line; // the separator
        for (ProfilePoint& p : loop)
        {
            p.line = ++line;
        }
    }
    return loops;
}

double twiceArea(const Vector3& a, const Vector3& b, const Vector3& c)
{
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

void expectClosingCaps(const Profile& profile)
{
    const auto& sizes = profile.section.loopSizes;
    const std::size_t points = profile.contour.size();
    ASSERT_EQ(profile.section.capTriangles.size(), points + 2 * (sizes.size() - 1) - 2);
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> edges;
    double sum = 0, largest = 0;
    for (const auto& t : profile.section.capTriangles)
    {
        const double twice =
            twiceArea(profile.contour[t[0]], profile.contour[t[1]], profile.contour[t[2]]);
        sum += twice;
        largest = std::max(largest, std::fabs(twice));
        for (int i = 0; i < 3; ++i)
        {
            ++edges[{t[i], t[(i + 1) % 3]}];
        }
    }
    double area = 0;
    std::uint64_t first = 0;
    for (const std::uint64_t size : sizes)
    {
        for (std::uint64_t j = 0; j < size; ++j)
        {
            const std::uint64_t from = first + j, to = first + (j + 1) % size;
            EXPECT_EQ(edges[std::make_pair(from, to)], 1)
                << "the loop's edge " << from << "-" << to;
            area += twiceArea(Vector3(), profile.contour[from], profile.contour[to]);
        }
        first += size;
    }
    EXPECT_NEAR(sum, area, 1e-6 * std::fabs(area));
    for (const auto& t : profile.section.capTriangles)
    {
        EXPECT_GE(twiceArea(profile.contour[t[0]], profile.contour[t[1]], profile.contour[t[2]]),
                  -1e-9 * largest)
            << "a triangle turned over";
    }
}

TEST(ProfileFuzz, EveryHostileProfileIsRefusedByLineOrGivesCapsThatClose)
{
    std::mt19937 random(2026);
    int made = 0, refused = 0;
    for (int run = 0; run < 4000; ++run)
    {
        const std::vector<ProfileLoop> loops = hostileProfile(random);
        SCOPED_TRACE(run);
        try
        {
            const Profile profile = makeProfile(loops, "profile.txt");
            expectClosingCaps(profile);
            EXPECT_GT(profile.extent, 0);
            ++made;
        }
        catch (const InputError& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind("profile.txt:", 0), 0u) << e.what();
            ++refused;
        }
        if (testing::Test::HasFailure())
        {
            break;
        }
    }
    // Both ends are reached, or the profiles test nothing.
    EXPECT_GT(made, 500);
    EXPECT_GT(refused, 500);
}

} // namespace
