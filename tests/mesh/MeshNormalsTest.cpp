// The normals in the files are the surface's own: on a cone they tilt by atan(dr/ds) as the
// analytic ones do, a mitred joint's crease gives OBJ a normal for each side and PLY and glTF
// their mean, caps face along the axis (glTF's on rims of their own, as OBJ's), and STL's facet
// normals are the facets'. Floats are written exactly
// (binary, or text that reads back to the same float), so what is read is within a float's
// rounding, about 1e-7 rad, of what was worked out in double; the bound is 1e-5.
#include "MeshFile.h"
#include "ToolRun.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using namespace meshtool;
constexpr double bound = 1e-5; // radians

Point operator+(const Point& a, const Point& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Point operator-(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point operator*(const Point& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}

double dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point unit(const Point& a)
{
    return a * (1 / std::sqrt(dot(a, a)));
}

// `a` less its part along the unit `d`.
Point rejected(const Point& a, const Point& d)
{
    return a - d * dot(a, d);
}

double angle(const Point& a, const Point& b)
{
    const Point c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                     a[0] * b[1] - a[1] * b[0]};
    return std::atan2(std::sqrt(dot(c, c)), dot(a, b));
}

Point faceNormal(const MeshFile& mesh, std::size_t face)
{
    const auto& f = mesh.faces[face];
    const Point u = mesh.positions[f[1]] - mesh.positions[f[0]];
    const Point v = mesh.positions[f[2]] - mesh.positions[f[0]];
    return unit({u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]});
}

Point centroid(const MeshFile& mesh, std::size_t face)
{
    const auto& f = mesh.faces[face];
    return (mesh.positions[f[0]] + mesh.positions[f[1]] + mesh.positions[f[2]]) * (1.0 / 3);
}

// The normal a corner should carry, given the face and the corner's position.
using Expected = std::function<Point(const MeshFile& mesh, std::size_t face, const Point& at)>;

// The largest angle between a corner's normal and the expected one, over every corner for which
// `expected` is asked (it may leave a corner out by giving a zero vector).
double worstAngle(const MeshFile& mesh, const Expected& expected, int& checked)
{
    EXPECT_EQ(mesh.normals.size(), mesh.faces.size());
    double worst = 0;
    checked = 0;
    for (std::size_t f = 0; f < mesh.normals.size(); ++f)
    {
        for (int c = 0; c < 3; ++c)
        {
            const Point want = expected(mesh, f, mesh.positions[mesh.faces[f][c]]);
            if (dot(want, want) > 0)
            {
                worst = std::max(worst, angle(mesh.normals[f][c], want));
                ++checked;
            }
        }
    }
    return worst;
}

MeshFile written(const Scratch& scratch, const std::string& path, std::vector<std::string> args)
{
    args.push_back(scratch.file("path.txt", path).string());
    const Finished run = runMesh(args, scratch.dir());
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string out = *(std::find(args.begin(), args.end(), "-o") + 1);
    return readMeshFile(scratch / out);
}

TEST(MeshNormals, AConesNormalsAreTheAnalyticOnesItsCapsAxialAndStlsItsFacets)
{
    // Along z from radius 1 to 0.2 over a length of 2: the normals tilt by atan(0.4), 21.8
    // degrees, towards +z.
    constexpr double length = 2, slope = -0.4;
    std::ostringstream path;
    for (double z = 0; z <= length; z += 0.25)
    {
        path << "0 0 " << z << " " << 1 + slope * z << "\n";
    }
    const Point up = {0, 0, 1};
    auto onEnd = [&](const Point& p) -> Point {
        return std::abs(p[2]) < 1e-6 ? up * -1 : std::abs(p[2] - length) < 1e-6 ? up : Point{};
    };
    auto side = [&](const Point& p) { return unit(unit(rejected(p, up)) - up * slope); };
    auto isCapFace = [&](const MeshFile& mesh, std::size_t face)
    {
        const auto& f = mesh.faces[face];
        const Point end = onEnd(mesh.positions[f[0]]);
        return dot(end, end) > 0 && end == onEnd(mesh.positions[f[1]]) &&
               end == onEnd(mesh.positions[f[2]]);
    };
    // OBJ and glTF: each corner the normal of its own face's surface.
    const Expected obj = [&](const MeshFile& mesh, std::size_t face, const Point& at)
    { return isCapFace(mesh, face) ? onEnd(at) : side(at); };
    // PLY: one normal a vertex, the mean where the side meets a cap.
    const Expected ply = [&](const MeshFile&, std::size_t, const Point& at)
    {
        const Point end = onEnd(at);
        const bool centre = std::hypot(at[0], at[1]) < 1e-6;
        return dot(end, end) == 0 ? side(at) : centre ? end : unit(side(at) + end);
    };
    const Expected stl = [](const MeshFile& mesh, std::size_t face, const Point&)
    { return faceNormal(mesh, face); };

    const struct
    {
        std::vector<std::string> args;
        const Expected& expected;
    } cases[] = {
        {{"-o", "cone.obj"}, obj},
        {{"--uv", "-o", "cone.obj"}, obj},
        {{"-o", "cone.ply"}, ply},
        {{"--ascii", "-o", "cone.ply"}, ply},
        {{"--ascii", "--uv", "-o", "cone.ply"}, ply},
        {{"-o", "cone.glb"}, obj},
        {{"--uv", "-o", "cone.glb"}, obj},
        {{"-o", "cone.stl"}, stl},
        {{"--ascii", "-o", "cone.stl"}, stl},
    };
    Scratch scratch;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.args.front() << " " << c.args.back());
        const MeshFile mesh = written(scratch, path.str(), c.args);
        int checked = 0;
        EXPECT_LE(worstAngle(mesh, c.expected, checked), bound);
        EXPECT_EQ(checked, int(3 * mesh.faces.size()));
    }
}

TEST(MeshNormals, AMitresCreaseHasANormalForEachSideInObjAndTheirMeanInPlyAndGltf)
{
    // Along x, then along y: the joint's ring lies on both cylinders, each with its own normal.
    const std::string path = "0 0 0\n2 0 0\n2 2 0\n";
    const Point joint = {2, 0, 0}, incoming = {1, 0, 0}, outgoing = {0, 1, 0};
    const Point mitre = unit(incoming + outgoing);
    auto onJoint = [&](const Point& p)
    { return std::abs(dot(p - joint, mitre)) < 1e-6 && dot(p - joint, p - joint) < 1; };
    auto cylinder = [&](const Point& p, const Point& axis)
    { return onJoint(p) ? unit(rejected(p - joint, axis)) : Point{}; };

    // A face before the mitre's plane lies on the incoming side.
    const Expected obj = [&](const MeshFile& mesh, std::size_t face, const Point& at)
    {
        const bool before = dot(centroid(mesh, face) - joint, mitre) < 0;
        return cylinder(at, before ? incoming : outgoing);
    };
    const Expected ply = [&](const MeshFile&, std::size_t, const Point& at)
    { return onJoint(at) ? unit(cylinder(at, incoming) + cylinder(at, outgoing)) : Point{}; };

    Scratch scratch;
    for (const auto& [format, expected] :
         {std::pair{"crease.obj", obj}, {"crease.ply", ply}, {"crease.glb", ply}})
    {
        SCOPED_TRACE(format);
        const MeshFile mesh = written(scratch, path, {"--sides", "16", "-o", format});
        int checked = 0;
        EXPECT_LE(worstAngle(mesh, expected, checked), bound);
        // Each joint vertex is a corner of six faces, three on each side.
        EXPECT_EQ(checked, 16 * 6);
    }
}

// A square loop twisted by 90 degrees over 8 sides comes round two steps on: the faces into the
// seam end on ring 0's points two on, as twisted as every other segment's, and their corners carry
// those points' normals.
TEST(MeshNormals, ALoopTwistedByWholeStepsKeepsEachSidesNormalsAcrossItsSeam)
{
    const std::string path = "0 0 0\n4 0 0\n4 4 0\n0 4 0\n";
    const Point corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    // Every vertex lies on a joint's mitre, the corner nearest it.
    auto jointOf = [&](const Point& p)
    {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < 4; ++i)
        {
            const Point a = p - corners[i], b = p - corners[nearest];
            nearest = dot(a, a) < dot(b, b) ? i : nearest;
        }
        return nearest;
    };
    auto cylinder = [&](const Point& p, std::size_t from)
    {
        const Point axis = unit(corners[(from + 1) % 4] - corners[from]);
        return unit(rejected(p - corners[from], axis));
    };
    // A face lies on the segment whose middle is nearest its centroid.
    auto segmentOf = [&](const MeshFile& mesh, std::size_t face)
    {
        const Point c = centroid(mesh, face);
        std::size_t segment = 0;
        double nearest = INFINITY;
        for (std::size_t i = 0; i < 4; ++i)
        {
            const Point d = c - (corners[i] + corners[(i + 1) % 4]) * 0.5;
            if (dot(d, d) < nearest)
            {
                nearest = dot(d, d);
                segment = i;
            }
        }
        return segment;
    };
    const Expected obj = [&](const MeshFile& mesh, std::size_t face, const Point& at)
    { return cylinder(at, segmentOf(mesh, face)); };
    const Expected ply = [&](const MeshFile&, std::size_t, const Point& at)
    {
        const std::size_t joint = jointOf(at);
        return unit(cylinder(at, (joint + 3) % 4) + cylinder(at, joint));
    };
    const Expected stl = [](const MeshFile& mesh, std::size_t face, const Point&)
    { return faceNormal(mesh, face); };
    const struct
    {
        const char* out;
        bool uv;
        const Expected& expected;
    } cases[] = {
        {"loop.obj", false, obj}, {"loop.obj", true, obj}, {"loop.ply", false, ply},
        {"loop.glb", false, ply}, {"loop.glb", true, ply}, {"loop.stl", false, stl},
    };
    Scratch scratch;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.out << (c.uv ? " --uv" : ""));
        std::vector<std::string> args = {"--closed", "--sides", "8", "--twist", "90", "-o", c.out};
        if (c.uv)
        {
            args.push_back("--uv");
        }
        const MeshFile mesh = written(scratch, path, args);
        int checked = 0;
        EXPECT_LE(worstAngle(mesh, c.expected, checked), bound);
        EXPECT_EQ(checked, int(3 * mesh.faces.size()));
        double longest[4] = {};
        for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        {
            for (int k = 0; k < 3; ++k)
            {
                const Point edge =
                    mesh.positions[mesh.faces[f][k]] - mesh.positions[mesh.faces[f][(k + 1) % 3]];
                double& most = longest[segmentOf(mesh, f)];
                most = std::max(most, std::sqrt(dot(edge, edge)));
            }
        }
        for (const double most : longest)
        {
            EXPECT_NEAR(most, longest[0], 1e-5);
        }
    }
}

// Within a bend the surface is a torus round the arc, or a sphere round a ball joint's point:
// every corner there, in OBJ and PLY alike, has the normal from the nearest point of the arc.
TEST(MeshNormals, ABendsNormalsPointAwayFromItsArcAndABallsFromItsPoint)
{
    constexpr double radius = 0.25, turn = 160 * 3.14159265358979323846 / 180;
    // The arc's bend radius is 1.1 r; it meets the incoming segment, along +x to (8, 0, 0),
    // R tan(turn / 2) before the joint, and turns about +z.
    const double bendRadius = 1.1 * radius;
    const Point arcCentre = {8 - bendRadius * std::tan(turn / 2), bendRadius, 0};
    const Point up = {0, 0, 1};
    auto fromArc = [&](const Point& p) -> Point
    {
        const Point out = p - (arcCentre + unit(rejected(p - arcCentre, up)) * bendRadius);
        return std::abs(std::sqrt(dot(out, out)) - radius) < 1e-5 ? unit(out) : Point{};
    };
    const Point ball = {2, 0, 0};
    auto fromBall = [&](const Point& p) -> Point
    {
        const Point out = p - ball;
        return std::abs(std::sqrt(dot(out, out)) - radius) < 1e-5 ? unit(out) : Point{};
    };
    const struct
    {
        const char* name;
        std::string path;
        std::function<Point(const Point&)> expected;
    } bends[] = {
        {"an arc",
         "0 0 0\n8 0 0\n" + std::to_string(8 + 8 * std::cos(turn)) + " " +
             std::to_string(8 * std::sin(turn)) + " 0\n",
         fromArc},
        {"a ball", "0 0 0\n1 0 0\n2 0 0\n1 0 0\n", fromBall},
    };
    Scratch scratch;
    for (const auto& bend : bends)
    {
        for (const char* format : {"bend.obj", "bend.ply"})
        {
            SCOPED_TRACE(::testing::Message() << bend.name << ": " << format);
            const MeshFile mesh =
                written(scratch, bend.path,
                        {"--sides", "12", "--radius", std::to_string(radius), "-o", format});
            const Expected expected = [&](const MeshFile&, std::size_t, const Point& at)
            { return bend.expected(at); };
            int checked = 0;
            EXPECT_LE(worstAngle(mesh, expected, checked), bound);
            // Seven rings of twelve vertices, each a corner of six faces.
            EXPECT_EQ(checked, 7 * 12 * 6);
        }
    }
}

} // namespace
