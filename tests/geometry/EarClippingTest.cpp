// The caps' triangles beside Debian's mapbox_earcut on the same polygons: as many triangles
// (n + 2h - 2), their areas adding up to the polygon's, and each one inside it, off the holes.
#include "geometry/EarClipping.h"

#include "TemporaryFolder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>

namespace
{

// Builds a fixed list of polygons with holes, has a Python script triangulate them through a text
// file and a pipe, and checks clipEars against the script's counts and areas and against geometry
// computed here. Results are matched to polygons by position, so the order of the list must hold
// from writing to comparing. The checks lean on winding: outlines run counter-clockwise and holes
// clockwise, which makes hole areas negative and triangle areas positive. Without the script's
// answer the test is skipped.
constexpr double pi = 3.14159265358979323846;

struct Polygon
{
    std::string name;
    std::vector<std::vector<Point2>> loops; // the outline counter-clockwise, holes clockwise
};

// Twice the signed area of triangle abc, positive when it turns counter-clockwise: (0, 0), (1, 0),
// (0, 1) gives 1. The sign also tells on which side of the line ab the point c lies.
double cross(const Point2& a, const Point2& b, const Point2& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Shoelace sum, negative for a clockwise loop. Adding up a polygon's loops therefore subtracts its
// holes: square(1) with a reversed square(0.5) gives 4 - 1 = 3.
double signedArea(const std::vector<Point2>& loop)
{
    double sum = 0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const Point2& a = loop[i];
        const Point2& b = loop[(i + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// Even-odd rule: flips once for each edge that a ray from p towards larger x crosses.
bool inside(const std::vector<Point2>& loop, const Point2& p)
{
    bool in = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    {
        const Point2 &a = loop[i], &b = loop[j];
        // The first test passes only if the edge's ends lie on different sides of p's height, so
        // b.y - a.y is not zero in the division. A corner exactly at that height counts as below,
        // which keeps the two edges meeting there consistent.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
        {
            in = !in;
        }
    }
    return in;
}

// Crossing at a point inside both segments; sharing an end or touching is no crossing.
bool crossProperly(const Point2& a, const Point2& b, const Point2& c, const Point2& d)
{
    const double abc = cross(a, b, c), abd = cross(a, b, d);
    const double cda = cross(c, d, a), cdb = cross(c, d, b);
    // Strict signs on both segments: a zero, meaning an end on the other segment's line, is no
    // crossing. Triangles share corners and edges with the loops, so a looser test would fail on
    // correct results.
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) &&
           ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

// A loop round `centre` at the angles and radii given, counter-clockwise; star-shaped, so simple.
std::vector<Point2> starShaped(const Point2& centre, const std::vector<double>& radii)
{
    std::vector<Point2> loop;
    for (std::size_t i = 0; i < radii.size(); ++i)
    {
        const double angle = 2 * pi * double(i) / double(radii.size());
        loop.push_back(
            {centre.x + radii[i] * std::cos(angle), centre.y + radii[i] * std::sin(angle)});
    }
    return loop;
}

// Takes the loop by value, so the caller's stays as it is; turns a counter-clockwise loop into a
// hole.
std::vector<Point2> reversed(std::vector<Point2> loop)
{
    std::reverse(loop.begin(), loop.end());
    return loop;
}

std::vector<Point2> square(double half, double x = 0, double y = 0)
{
    return {{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}};
}

std::vector<Polygon> polygons()
{
    // A comb: teeth down, every notch a reflex corner.
    std::vector<Point2> comb = {{0, 0}, {10, 0}, {10, 1}};
    // Goes from right to left to keep the outline counter-clockwise. Tooth 9 adds (9.8, 1), (9.6,
    // 3.9), (9.4, 3.45) and (9.2, 1.2).
    for (int tooth = 9; tooth >= 0; --tooth)
    {
        comb.push_back({tooth + 0.8, 1});
        comb.push_back({tooth + 0.6, 3 + 0.1 * tooth});
        comb.push_back({tooth + 0.4, 3 + 0.05 * tooth});
        comb.push_back({tooth + 0.2, 1.2});
    }
    // No three points in a line, even across a bridge: earcut drops the middle one.
    std::vector<Polygon> cases = {
        {"a triangle", {{{0, 0}, {1, 0}, {0, 1}}}},
        {"a square with a square hole", {square(1), reversed(square(0.5))}},
        {"a square with a hole off its centre", {square(1), reversed(square(0.2, 0.6, -0.5))}},
        {"a star", {starShaped({0, 0}, {1, 0.4, 1, 0.4, 1, 0.4, 1, 0.4, 1, 0.4})}},
        {"a comb", {comb}},
        {"a square with four holes in a row",
         {square(2), reversed(square(0.3, -1.2, 0.1)), reversed(square(0.3, -0.4, -0.1)),
          reversed(square(0.3, 0.4, 0.05)), reversed(square(0.3, 1.2, -0.05))}},
        // Holes side by side in x: a later one's bridge must pass the earlier ones.
        {"a ring of holes", {starShaped({0, 0}, std::vector<double>(64, 3))}},
    };
    // Adds the holes to the last case in the list above, so the ring must stay last there. Their
    // centres are 2 apart and their radii at most 0.5, so they stay clear of one another and of
    // the outline at radius 3.
    for (int k = 0; k < 6; ++k)
    {
        const double angle = 2 * pi * k / 6;
        cases.back().loops.push_back(reversed(
            starShaped({2 * std::cos(angle), 2 * std::sin(angle)}, {0.5, 0.4, 0.5, 0.3, 0.5})));
    }
    // A fixed seed repeats the same polygons from run to run. Both loops below draw from this one
    // generator, so an added or moved draw changes the polygons after it.
    std::mt19937 random(19);
    std::uniform_real_distribution<double> outer(0.6, 1), inner(0.05, 0.12);
    for (int seed = 0; seed < 20; ++seed)
    {
        std::vector<double> radii(8 + seed * 5);
        for (double& r : radii)
        {
            r = outer(random);
        }
        Polygon polygon{"random star-shaped polygon " + std::to_string(seed),
                        {starShaped({0, 0}, radii)}};
        // Holes inside the radius every point of the outline lies beyond.
        for (int hole = 0; hole < seed % 4; ++hole)
        {
            // Up to three holes, a third of a turn apart. They reach at most 0.4 + 0.12 = 0.52
            // from the origin, and their centres are about 0.69 apart, so they cannot touch.
            const double angle = 2 * pi * hole / 3;
            std::vector<double> holeRadii(5 + seed);
            for (double& r : holeRadii)
            {
                r = inner(random);
            }
            polygon.loops.push_back(
                reversed(starShaped({0.4 * std::cos(angle), 0.4 * std::sin(angle)}, holeRadii)));
        }
        cases.push_back(polygon);
    }
    // Many holes, a grid's cells each with one: bridges that meet others' bridges and holes.
    std::uniform_real_distribution<double> rim(2.9, 3), size(0.1, 0.2), offset(-0.25, 0.25);
    for (int seed = 0; seed < 20; ++seed)
    {
        std::vector<double> radii(40);
        for (double& r : radii)
        {
            r = rim(random);
        }
        Polygon polygon{"a polygon with a grid of holes " + std::to_string(seed),
                        {starShaped({0, 0}, radii)}};
        for (int cell = 0; cell < 16; ++cell)
        {
            std::vector<double> holeRadii(3 + (cell + seed) % 5);
            for (double& r : holeRadii)
            {
                r = size(random);
            }
            // Column cell % 4 and row cell / 4, in whole numbers: cell 6 is centred on (0.5, -0.5)
            // before the offsets. Neighbouring centres stay at least 0.5 apart along one axis
            // while two radii add up to at most 0.4, so holes never meet.
            const Point2 centre = {-1.5 + cell % 4 + offset(random),
                                   -1.5 + cell / 4 + offset(random)};
            polygon.loops.push_back(reversed(starShaped(centre, holeRadii)));
        }
        cases.push_back(polygon);
    }
    return cases;
}

struct Reference
{
    std::size_t triangles;
    double area;
};

// What earcut makes of each polygon, from Debian's Python module; empty when it is not there.
std::vector<Reference> earcutOf(const std::vector<Polygon>& cases, std::string& why)
{
    TemporaryFolder scratch("earcut");
    const auto listed = scratch.path() / "polygons.txt";
    {
        // The enclosing block closes the file, and so flushes it, before the script is started.
        std::ofstream out(listed);
        // 17 significant digits bring a double back exactly, so both sides triangulate the same
        // points.
        out.precision(17);
        for (const Polygon& polygon : cases)
        {
            out << polygon.loops.size() << "\n";
            for (const auto& loop : polygon.loops)
            {
                out << loop.size() << "\n";
                for (const Point2& p : loop)
                {
                    out << p.x << " " << p.y << "\n";
                }
            }
        }
    }
    // Standard error is joined to the output so that a failing script's message ends up in why.
    const std::string command =
        "/usr/bin/python3 '" TUBESWEEP_EARCUT_REFERENCE "' '" + listed.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char block[4096];
    while (pipe && std::fgets(block, sizeof block, pipe))
    {
        text += block;
    }
    // A pipe that could not be opened is treated like a script that failed.
    const int status = pipe ? pclose(pipe) : -1;
    std::vector<Reference> references;
    if (status != 0)
    {
        why = "no earcut to compare with (Debian's python3-mapbox-earcut): " + text;
        return references;
    }
    std::istringstream lines(text);
    Reference reference;
    // Stops at the first text that is not a count and an area; a list cut short this way fails the
    // size check in the test.
    while (lines >> reference.triangles >> reference.area)
    {
        references.push_back(reference);
    }
    return references;
}

TEST(EarClipping, MakesEarcutsTrianglesEachInsideThePolygon)
{
    const std::vector<Polygon> cases = polygons();
    std::string why;
    const std::vector<Reference> earcut = earcutOf(cases, why);
    if (earcut.empty())
    {
        GTEST_SKIP() << why;
    }
    ASSERT_EQ(earcut.size(), cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        const Polygon& polygon = cases[c];
        SCOPED_TRACE(polygon.name);
        // clipEars gets the loops end to end, outline first, with their sizes to tell them apart.
        // Its triangles hold indices into this joined list.
        std::vector<Point2> points;
        std::vector<std::size_t> sizes;
        double area = 0;
        for (const auto& loop : polygon.loops)
        {
            points.insert(points.end(), loop.begin(), loop.end());
            sizes.push_back(loop.size());
            area += signedArea(loop);
        }
        const auto triangles = clipEars(points, sizes);
        const std::size_t holes = sizes.size() - 1;
        // A square with a square hole has 8 points and 1 hole: 8 + 2 - 2 = 8 triangles.
        EXPECT_EQ(triangles.size(), points.size() + 2 * holes - 2);
        EXPECT_EQ(triangles.size(), earcut[c].triangles);
        double sum = 0;
        for (const auto& t : triangles)
        {
            // This c hides the case index c up to the end of the loop over triangles.
            const Point2 &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
            const double twice = cross(a, b, c);
            EXPECT_GT(twice, 0) << "a triangle of no area, or turned over";
            sum += twice / 2;
            // The centroid lies strictly within the triangle, away from the edges it may share
            // with a loop, where inside could answer either way.
            const Point2 centroid = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            bool in = inside(polygon.loops[0], centroid);
            for (std::size_t k = 1; k < polygon.loops.size(); ++k)
            {
                in = in && !inside(polygon.loops[k], centroid);
            }
            EXPECT_TRUE(in) << "a triangle off the polygon: " << t[0] << " " << t[1] << " " << t[2];
            for (const Point2* from : {&a, &b, &c})
            {
                // The corner after from, so the three passes cover ab, bc and ca.
                const Point2* to = from == &a ? &b : from == &b ? &c : &a;
                for (std::size_t i = 0; i < points.size(); ++i)
                {
                    // Each loop's edge from point i; the polygon's own edges never cross.
                    std::size_t first = 0, k = 0;
                    // Finds loop k that owns point i, and the index of its first point. With sizes
                    // 4 and 4, point 7 gives first 4 and k 1, and its edge wraps round to point 4
                    // + (3 + 1) % 4 = 4.
                    while (i >= first + sizes[k])
                    {
                        first += sizes[k++];
                    }
                    const Point2& p = points[i];
                    const Point2& q = points[first + (i - first + 1) % sizes[k]];
                    EXPECT_FALSE(crossProperly(*from, *to, p, q)) << "an edge crossing the loops";
                }
            }
        }
        // The tolerance grows with the area and the number of points, as rounding errors do: area
        // 3 with 8 points allows 2.4e-11.
        EXPECT_NEAR(sum, area, 1e-12 * std::fabs(area) * double(points.size()));
        EXPECT_NEAR(earcut[c].area, area, 1e-12 * std::fabs(area) * double(points.size()));
    }
}

} // namespace
