// An independent check of the joints and of the places the tool reports: on random paths with no
// place reported CGAL finds no two faces of the written mesh that cross, and where places are
// reported every crossing it finds lies at one of them.
#include "ToolRun.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/IO/polygon_mesh_io.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace
{

using namespace meshtool;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr double pi = 3.14159265358979323846;

struct Direction
{
    double x, y, z;
};

Direction turned(const Direction& d, double turn, std::mt19937& random)
{
    // A unit vector square to d, in a random direction, then d turned towards it.
    std::normal_distribution<double> normal;
    Direction side{normal(random), normal(random), normal(random)};
    const double along = side.x * d.x + side.y * d.y + side.z * d.z;
    side = {side.x - along * d.x, side.y - along * d.y, side.z - along * d.z};
    const double length = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
    const double c = std::cos(turn), s = std::sin(turn) / length;
    return {d.x * c + side.x * s, d.y * c + side.y * s, d.z * c + side.z * s};
}

// Segments from r / 10 to 20 r, turns from 0 to 180 degrees, radii from r / 2 to r (r = 0.5).
std::string randomPath(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::string text;
    double x = 0, y = 0, z = 0;
    Direction d{1, 0, 0};
    const int points = 3 + int(random() % 5);
    for (int i = 0; i < points; ++i)
    {
        char line[120];
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g\n", x, y, z,
                      0.25 + 0.25 * unit(random));
        text += line;
        const double length = 0.5 * (0.1 + 19.9 * unit(random) * unit(random));
        x += d.x * length;
        y += d.y * length;
        z += d.z * length;
        d = turned(d, pi * unit(random), random);
    }
    return text;
}

struct Point
{
    double x, y, z;
};

// A smooth random curve of 60 points that wanders back across itself: its joints stay mitres, so
// where it cuts itself is where it comes near its own far parts.
std::string randomCurve(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    double phase[6];
    for (double& p : phase)
    {
        p = 2 * pi * unit(random);
    }
    std::string text;
    for (int i = 0; i < 60; ++i)
    {
        const double t = 2 * pi * i / 60;
        char line[120];
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g\n",
                      3 * std::cos(t + phase[0]) + 2 * std::cos(2 * t + phase[1]),
                      3 * std::sin(t + phase[2]) + 2 * std::sin(3 * t + phase[3]),
                      0.6 * std::sin(2 * t + phase[4]), 0.3 + 0.1 * std::sin(t + phase[5]));
        text += line;
    }
    return text;
}

// A path's points, read back from the text randomPath or randomCurve wrote: line i + 1 holds point
// i.
std::vector<Point> pointsOf(const std::string& text)
{
    std::vector<Point> points;
    std::istringstream lines(text);
    Point p{};
    double radius = 0;
    while (lines >> p.x >> p.y >> p.z >> radius)
    {
        points.push_back(p);
    }
    return points;
}

double segmentDistance(const Point& p, const Point& a, const Point& b)
{
    const Point ab{b.x - a.x, b.y - a.y, b.z - a.z}, ap{p.x - a.x, p.y - a.y, p.z - a.z};
    const double length2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    double t = length2 > 0 ? (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    const Point d{ap.x - t * ab.x, ap.y - t * ab.y, ap.z - t * ab.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A run of the path's points by their lines, "a-b" or "a", as the report names them; a closed
// path's run may wrap past its last point.
struct Lines
{
    int first = 0, last = 0;
};

Lines linesOf(const std::string& field)
{
    Lines lines;
    const std::size_t dash = field.find('-');
    lines.first = std::stoi(field.substr(0, dash));
    lines.last = dash == std::string::npos ? lines.first : std::stoi(field.substr(dash + 1));
    return lines;
}

// How far p lies from the path's segments over `lines`, widened by one segment on each side: a
// face at a joint belongs to both of its segments.
double distanceToLines(const Point& p, const std::vector<Point>& path, Lines lines, bool closed)
{
    const int n = int(path.size());
    const int count = (lines.last - lines.first + n) % n + 2;
    double nearest = INFINITY;
    for (int k = 0; k <= count; ++k)
    {
        const int a = lines.first - 2 + k; // a line number, one segment before the run
        if (!closed && (a < 1 || a >= n))
        {
            continue;
        }
        const int i = ((a - 1) % n + n) % n;
        nearest = std::fmin(nearest, segmentDistance(p, path[i], path[(i + 1) % n]));
    }
    return nearest;
}

struct Place
{
    Lines here, there;
};

std::vector<Place> placesIn(const std::string& report)
{
    std::vector<Place> places;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string kind, here, there;
        if (line[0] != '#' && fields >> kind >> here >> there)
        {
            places.push_back({linesOf(here), linesOf(there)});
        }
    }
    return places;
}

std::vector<Point> cornersOf(const Mesh& mesh, Mesh::Face_index face)
{
    std::vector<Point> corners;
    for (const auto vertex : CGAL::vertices_around_face(mesh.halfedge(face), mesh))
    {
        const auto& p = mesh.point(vertex);
        corners.push_back({p.x(), p.y(), p.z()});
    }
    return corners;
}

struct SweptPath
{
    std::string text;
    bool closed = false;
    std::string report; // empty when the tool refused the path
};

SweptPath sweep(const Scratch& scratch, const std::string& text, bool closed)
{
    SweptPath swept{text, closed, ""};
    scratch.file("path.txt", swept.text);
    std::vector<std::string> args = {"--sides", "12",       "--report", "cuts.txt",
                                     "-o",      "tube.obj", "path.txt"};
    args.push_back(swept.closed ? "--closed" : "--no-caps");
    const Finished made = runMesh(args, scratch.dir());
    if (made.code != 2) // 2: a closed path on one line, say
    {
        EXPECT_EQ(made.code, 0) << made.err << swept.text;
        swept.report = readFile(scratch / "cuts.txt");
    }
    return swept;
}

bool hasPlaces(const std::string& report)
{
    return report.find('\n') + 1 != report.size();
}

} // namespace

TEST(MeshSelfIntersection, WhereNothingIsReportedCgalFindsNoFacesThatCross)
{
    Scratch scratch;
    std::mt19937 random(7);
    int sound = 0;
    for (int run = 0; run < 300; ++run)
    {
        const SweptPath swept = sweep(scratch, randomPath(random), run % 4 == 3);
        if (swept.report.empty() || hasPlaces(swept.report))
        {
            continue; // refused, or the tube cuts itself where it says
        }
        Mesh mesh;
        ASSERT_TRUE(CGAL::IO::read_polygon_mesh((scratch / "tube.obj").string(), mesh))
            << swept.text;
        EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(mesh))
            << (swept.closed ? "closed\n" : "open\n") << swept.text;
        ++sound;
    }
    EXPECT_GT(sound, 50);
}

TEST(MeshSelfIntersection, EveryCrossingCgalFindsLiesAtAReportedPlace)
{
    // Each corner lies within the mitre limit's reach (4 radii of at most 0.5) of its segments.
    constexpr double reach = 4 * 0.5;
    Scratch scratch;
    std::mt19937 random(11);
    int checked = 0, crossings = 0;
    for (int run = 0; run < 300 && checked < 60; ++run)
    {
        // Polylines cut themselves at their ball joints, curves where they cross.
        const SweptPath swept = run % 2 ? sweep(scratch, randomCurve(random), run % 4 == 3)
                                        : sweep(scratch, randomPath(random), run % 4 == 2);
        if (!hasPlaces(swept.report))
        {
            continue;
        }
        Mesh mesh;
        ASSERT_TRUE(CGAL::IO::read_polygon_mesh((scratch / "tube.obj").string(), mesh))
            << swept.text;
        std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> pairs;
        CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(pairs));
        const std::vector<Point> path = pointsOf(swept.text);
        const std::vector<Place> places = placesIn(swept.report);
        for (const auto& [f, g] : pairs)
        {
            // A face may run the whole length of a long segment: it lies at a part of the path
            // where one of its corners does.
            const std::vector<Point> a = cornersOf(mesh, f), b = cornersOf(mesh, g);
            const auto at = [&](const std::vector<Point>& corners, Lines lines)
            {
                return std::any_of(
                    corners.begin(), corners.end(),
                    [&](const Point& p)
                    { return distanceToLines(p, path, lines, swept.closed) <= reach; });
            };
            const bool reported =
                std::any_of(places.begin(), places.end(),
                            [&](const Place& place) {
                                return (at(a, place.here) && at(b, place.there)) ||
                                       (at(a, place.there) && at(b, place.here));
                            });
            EXPECT_TRUE(reported) << "faces crossing with corners at (" << a[0].x << ", " << a[0].y
                                  << ", " << a[0].z << ") and (" << b[0].x << ", " << b[0].y << ", "
                                  << b[0].z << ") lie at no reported place\n"
                                  << (swept.closed ? "closed\n" : "open\n") << swept.text
                                  << swept.report;
        }
        crossings += int(pairs.size());
        ++checked;
    }
    EXPECT_GT(checked, 30);
    EXPECT_GT(crossings, 100); // the paths do cut themselves: the check above was exercised
}
