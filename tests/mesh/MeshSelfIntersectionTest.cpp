// An independent check of the joints: on random paths the tool reports no place on, CGAL finds
// no two faces of the written mesh that cross.
#include "ToolRun.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/IO/polygon_mesh_io.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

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

TEST(MeshSelfIntersection, WhereNothingIsReportedCgalFindsNoFacesThatCross)
{
    Scratch scratch;
    std::mt19937 random(7);
    int sound = 0;
    for (int run = 0; run < 300; ++run)
    {
        const std::string text = randomPath(random);
        scratch.file("path.txt", text);
        const bool closed = run % 4 == 3;
        std::vector<std::string> args = {"--sides", "12",       "--report", "cuts.txt",
                                         "-o",      "tube.obj", "path.txt"};
        args.push_back(closed ? "--closed" : "--no-caps");
        const Finished made = runMesh(args, scratch.dir());
        if (made.code == 2) // a closed path on one line, say
        {
            continue;
        }
        ASSERT_EQ(made.code, 0) << made.err << text;
        const std::string report = readFile(scratch / "cuts.txt");
        if (report.find('\n') + 1 != report.size())
        {
            continue; // places reported: the tube cuts itself there, as it says
        }
        Mesh mesh;
        ASSERT_TRUE(CGAL::IO::read_polygon_mesh((scratch / "tube.obj").string(), mesh)) << text;
        EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(mesh))
            << (closed ? "closed\n" : "open\n") << text;
        ++sound;
    }
    EXPECT_GT(sound, 50);
}

} // namespace
