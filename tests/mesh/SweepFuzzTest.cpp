// Thousands of seeded hostile paths through the tool's whole preparation and sweep: paths near
// U-turns, magnitudes at float's ends, random radii and random bytes. Each ends in an input
// error naming the file, or in rings whose every number is finite (with any up direction and
// twist too) and whose every face faces away from the path except at the places the tool reported.
#include "CapturedWarnings.h"
#include "PathText.h"
#include "PreparedPath.h"
#include "SweptRings.h"
#include "mesh/Errors.h"
#include "mesh/SelfCuts.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace
{

constexpr std::size_t sides = 8;

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Three to six points turning nearly straight back, perturbed by about 1e-7.
std::string nearUTurn(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    std::string text;
    double x = 0;
    const int points = 3 + int(random() % 4);
    for (int i = 0; i < points; ++i)
    {
        x = i % 2 == 0 ? 0 : 1;
        text += number(x + 1e-7 * unit(random)) + " " + number(1e-7 * unit(random)) + " " +
                number(1e-7 * unit(random)) + "\n";
    }
    return text;
}

// A few points at a random scale from 1e-35 to 1e38, with radii at another.
std::string extremeMagnitudes(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    const double scale = std::pow(10.0, double(int(random() % 74)) - 35);
    const double radius = std::pow(10.0, double(int(random() % 80)) - 40);
    const double offset = random() % 2 == 0 ? 0 : scale * 1e3;
    std::string text;
    for (int i = 0; i < 4; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            text += number(offset + scale * unit(random)) + " ";
        }
        text += number(radius * (1.5 + unit(random))) + "\n";
    }
    return text;
}

// Random turns and lengths from r / 10 to 20 r, radii from r / 2 to r.
std::string smallPath(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::string text;
    const int points = 2 + int(random() % 6);
    for (int i = 0; i < points; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            text += number(4 * unit(random) * unit(random)) + " ";
        }
        text += number(0.25 + 0.25 * unit(random)) + "\n";
    }
    return text;
}

std::string randomBytes(std::mt19937& random)
{
    static const char alphabet[] = "0123456789+-.e ,\t\n#naif";
    std::string text;
    const int length = int(random() % 60);
    for (int i = 0; i < length; ++i)
    {
        text +=
            random() % 50 == 0 ? char(random() % 256) : alphabet[random() % (sizeof alphabet - 1)];
    }
    return text;
}

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void expectFiniteRings(const SweepPath& path, bool closed, const FrameSteering& steering,
                       const std::string& text)
{
    for (const TubeRing& ring : sweptRings(path, closed, sides, 4, steering).rings)
    {
        for (const Vector3& q : ring.points)
        {
            ASSERT_TRUE(finite(q)) << text;
        }
    }
}

// An up direction, often along an axis the hostile paths run on, and a twist of many turns.
FrameSteering steeringFrom(std::mt19937& random)
{
    std::uniform_int_distribution<int> component(-1, 1);
    Vector3d up(component(random), component(random), component(random));
    if (up == Vector3d())
    {
        up = {0, 0, 1};
    }
    return {up.normalize(), std::uniform_real_distribution<double>(-2000, 2000)(random)};
}

// The path points at the places reported: a ball's point, a near pass's segments' ends.
std::set<std::size_t> reportedPoints(const SweepPath& path, bool closed)
{
    std::set<std::size_t> points;
    for (const CutPlace& place : findCutPlaces(path, closed, 4))
    {
        for (const std::size_t at : {place.first, place.second})
        {
            points.insert(at);
            points.insert((at + 1) % path.size());
        }
    }
    return points;
}

// Faces between rings facing away from the path, but where a ring belongs to a place.
void expectOutwardFacesAwayFromPlaces(const SweepPath& path, bool closed, const std::string& text)
{
    const SweptRings swept = sweptRings(path, closed, sides, 4);
    const std::set<std::size_t> places = reportedPoints(path, closed);
    for (std::size_t i = 0; i < swept.rings.size(); ++i)
    {
        for (const Vector3& q : swept.rings[i].points)
        {
            ASSERT_TRUE(finite(q)) << text;
        }
        if (i == 0 || places.count(swept.ringPoints[i]) || places.count(swept.ringPoints[i - 1]))
        {
            continue;
        }
        const TubeRing& a = swept.rings[i - 1];
        const TubeRing& b = swept.rings[i];
        const Vector3d from = widened(a.centre);
        const Vector3d along = widened(b.centre) - from;
        for (std::size_t j = 0; j < sides; ++j)
        {
            const std::size_t k = (j + 1) % sides;
            // The first triangle of the quad, as the layout winds it: counter-clockwise outside.
            const Vector3d p = widened(a.points[j]);
            const Vector3d normal = (widened(a.points[k]) - p).cross(widened(b.points[j]) - p);
            // Away from the line through the two centres, square to it: a taper's faces lean.
            const Vector3d centroid = (p + widened(a.points[k]) + widened(b.points[j])) * (1.0 / 3);
            const Vector3d offset = centroid - from;
            const Vector3d outward = offset - along * (offset.dot(along) / along.dot(along));
            ASSERT_GT(normal.dot(outward), 0) << "ring " << i << " side " << j << "\n" << text;
        }
    }
}

TEST(SweepFuzz, EveryHostilePathIsAnErrorNamingTheFileOrASoundSweepAwayFromItsPlaces)
{
    std::mt19937 random(2026);
    std::mt19937 steeringRandom(2027); // its own, so the paths stay those the seed made
    std::string (*const kinds[])(std::mt19937&) = {nearUTurn, extremeMagnitudes, smallPath,
                                                   randomBytes};
    int swept = 0;
    for (int run = 0; run < 4000; ++run)
    {
        const std::string text = kinds[run % 4](random);
        const bool closed = random() % 4 == 0;
        CapturedWarnings warnings;
        try
        {
            SweepPath path = readText(text, warnings, "fuzz");
            prepareAndReport(path, {closed, 4, false, "", false}, warnings);
            // Where float cannot keep the radius the tool has warned; its faces may fold.
            if (warnings.str().find("float output cannot keep") != std::string::npos)
            {
                expectFiniteRings(path, closed, {}, text);
                continue;
            }
            expectOutwardFacesAwayFromPlaces(path, closed, text);
            expectFiniteRings(path, closed, steeringFrom(steeringRandom), text);
            ++swept;
        }
        catch (const InputError& e)
        {
            EXPECT_EQ(std::string(e.what()).rfind("fuzz", 0), 0u) << e.what();
        }
    }
    // Most runs must reach the sweep, or the test proves little.
    EXPECT_GT(swept, 1000);
}

} // namespace
