// Tubes of a cross-section from a profile file: a square's volume and sections exact on straight
// and mitred runs, a hollow pipe one closed solid whose open ends have two rims each, normals that
// crease at the profile's corners, the extent standing for the radius, and bad profiles refused
// naming the file and line.
#include "MeshFile.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <set>

namespace
{

using namespace meshtool;

// Swept at radius 1 unless a path gives its own, so a profile's coordinates are the tube's.
const std::string square = "1 1\n-1 1\n-1 -1\n1 -1\n";
// The same square clockwise, round a hole of half its side drawn the other way: windings do not
// matter.
const std::string hollowSquare = "# a square pipe\n-1 -1\n-1 1\n1 1\n1 -1\n> the hole\n"
                                 "0.5 0.5\n-0.5 0.5\n-0.5 -0.5\n0.5 -0.5\n";

Point minus(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point crossed(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Point unit(const Point& a)
{
    const double size = std::sqrt(dot(a, a));
    return {a[0] / size, a[1] / size, a[2] / size};
}

double angle(const Point& a, const Point& b)
{
    return std::acos(std::clamp(dot(unit(a), unit(b)), -1.0, 1.0));
}

Point faceNormal(const MeshFile& mesh, std::size_t face)
{
    const auto& f = mesh.faces[face];
    const Point& a = mesh.positions[f[0]];
    return unit(crossed(minus(mesh.positions[f[1]], a), minus(mesh.positions[f[2]], a)));
}

// By the divergence theorem: the volume a closed, outward surface holds.
double volumeOf(const MeshFile& mesh)
{
    double sum = 0;
    for (const auto& f : mesh.faces)
    {
        sum += dot(mesh.positions[f[0]], crossed(mesh.positions[f[1]], mesh.positions[f[2]]));
    }
    return sum / 6;
}

// The loops the boundary's edges make.
std::size_t boundaryLoops(const Topology& topology)
{
    std::map<std::uint64_t, std::uint64_t> parent;
    const auto root = [&](std::uint64_t v)
    {
        while (parent[v] != v)
        {
            v = parent[v] = parent[parent[v]];
        }
        return v;
    };
    for (const auto& [from, to] : topology.boundary)
    {
        parent.emplace(from, from);
        parent.emplace(to, to);
    }
    for (const auto& [from, to] : topology.boundary)
    {
        parent[root(from)] = root(to);
    }
    std::set<std::uint64_t> roots;
    for (const auto& entry : parent)
    {
        roots.insert(root(entry.first));
    }
    return roots.size();
}

// One vertex a position, faces and all.
MeshFile welded(const MeshFile& mesh)
{
    MeshFile joined;
    std::map<Point, std::uint64_t> index;
    std::vector<std::uint64_t> to;
    for (const Point& p : mesh.positions)
    {
        const auto [at, added] = index.emplace(p, joined.positions.size());
        if (added)
        {
            joined.positions.push_back(p);
        }
        to.push_back(at->second);
    }
    for (const auto& f : mesh.faces)
    {
        joined.faces.push_back({to[f[0]], to[f[1]], to[f[2]]});
    }
    return joined;
}

struct Written
{
    Finished run;
    MeshFile mesh;
};

Written sweep(const Scratch& scratch, const std::string& profile, const std::string& path,
              std::vector<std::string> args)
{
    args.insert(args.end(),
                {"--radius", "1", "--profile", scratch.file("profile.txt", profile).string(),
                 scratch.file("path.txt", path).string()});
    Written written{runMesh(args, scratch.dir()), {}};
    EXPECT_EQ(written.run.code, 0) << written.run.err;
    if (written.run.code == 0)
    {
        written.mesh = readMeshFile(scratch / *(std::find(args.begin(), args.end(), "-o") + 1));
    }
    return written;
}

const std::vector<std::string> outputs = {"mesh.stl", "mesh.obj", "mesh.ply", "mesh.glb"};

TEST(MeshProfiles, ASquareTubeHoldsTheSquareTimesItsLengthAndEndsInTheSquare)
{
    const struct
    {
        const char* name;
        std::string path;
        double length;
        Point start, end; // the path's ends, where the end rings lie
    } paths[] = {
        {"a straight run", "0 0 0\n3 0 0\n", 3, {0, 0, 0}, {3, 0, 0}},
        // Radius 0.5 in the file: the profile's coordinates times the path's radius.
        {"a straight run of radius 0.5", "0 0 0 0.5\n3 0 0 0.5\n", 3, {0, 0, 0}, {3, 0, 0}},
        // A mitre cuts as much from the inside of the turn as it adds outside.
        {"a mitred right angle", "0 0 0\n2 0 0\n2 2 0\n", 4, {0, 0, 0}, {2, 2, 0}},
    };
    Scratch scratch;
    for (const auto& path : paths)
    {
        for (const std::string& out : outputs)
        {
            SCOPED_TRACE(std::string(path.name) + ", " + out);
            const bool halved = path.path.find("0.5") != std::string::npos;
            const double half = halved ? 0.5 : 1;
            const MeshFile mesh = sweep(scratch, square, path.path, {"-o", out}).mesh;
            EXPECT_NEAR(volumeOf(mesh), 4 * half * half * path.length, 1e-5);
            // The end rings exactly: square to the path, the square's corners round its end.
            for (const Point& end : {path.start, path.end})
            {
                std::set<Point> onRing;
                for (const Point& p : mesh.positions)
                {
                    const Point offset = minus(p, end);
                    const auto zeros = std::count(offset.begin(), offset.end(), 0.0);
                    const auto halves =
                        std::count_if(offset.begin(), offset.end(),
                                      [&](double d) { return std::abs(d) == half; });
                    if (zeros == 1 && halves == 2)
                    {
                        onRing.insert(p);
                    }
                }
                EXPECT_EQ(onRing.size(), 4u);
            }
        }
    }
}

TEST(MeshProfiles, AHollowPipeIsOneClosedSolidWithTwoRimsAtEachOpenEnd)
{
    const struct
    {
        const char* name;
        std::string path;
        double volume; // 0: not worked out
        std::uint64_t rings;
        bool closed = false;
    } paths[] = {
        // (4 - 1) square units times 2.
        {"a straight run", "0 0 0\n0 0 2\n", 6, 2},
        {"a mitred right angle", "0 0 0\n4 0 0\n4 4 0\n", 24, 3},
        // A turn of 160 degrees: an arc of rings, then a U-turn: a ball.
        {"a sharp turn", "0 0 0\n8 0 0\n0.48246 2.73616 0\n", 0, 0},
        // It ends off the rings of the way out: a square on the way back would repeat them.
        {"a U-turn", "0 0 0\n4 0 0\n8 0 0\n5 0 0\n", 0, 0},
        // No caps: two closed walls, the outline's and the hole's, each closing at the seam.
        {"a closed knot", trefoilPath(60), 0, 0, true},
    };
    const std::vector<std::vector<std::string>> styles = {
        {"-o", "mesh.stl"}, {"-o", "mesh.obj"},         {"--uv", "-o", "mesh.obj"},
        {"-o", "mesh.ply"}, {"--uv", "-o", "mesh.ply"}, {"--ascii", "-o", "mesh.ply"},
        {"-o", "mesh.glb"}, {"--uv", "-o", "mesh.glb"},
    };
    Scratch scratch;
    for (const auto& path : paths)
    {
        for (const auto& style : styles)
        {
            SCOPED_TRACE(std::string(path.name) + ", " + style.front() + " " + style.back());
            std::vector<std::string> args = style;
            if (path.closed)
            {
                args.insert(args.begin(), "--closed");
            }
            const MeshFile mesh = sweep(scratch, hollowSquare, path.path, args).mesh;
            // glTF's caps and seams have vertices of their own: one solid once welded.
            const bool gltf = style.back() == "mesh.glb";
            const Topology topology = topologyOf(gltf ? welded(mesh) : mesh);
            EXPECT_EQ(topology.parts, path.closed ? 2u : 1u);
            EXPECT_EQ(topology.repeatedEdges, 0u);
            EXPECT_EQ(topology.sharedPositions, 0u);
            EXPECT_TRUE(topology.boundary.empty());
            if (path.volume > 0)
            {
                EXPECT_NEAR(volumeOf(mesh), path.volume, 1e-5);
                // Each cap n + 2h - 2 triangles, each segment two a point.
                EXPECT_EQ(mesh.faces.size(), 2 * (8 + 2 - 2) + (path.rings - 1) * 2 * 8);
            }

            if (path.closed)
            {
                continue;
            }
            std::vector<std::string> open = style;
            open.insert(open.begin(), "--no-caps");
            const MeshFile uncapped = sweep(scratch, hollowSquare, path.path, open).mesh;
            const Topology rims = topologyOf(gltf ? welded(uncapped) : uncapped);
            EXPECT_EQ(rims.parts, 2u); // the outer wall and the hole's, which only caps join
            EXPECT_EQ(rims.boundary.size(), 2u * 8);
            EXPECT_EQ(boundaryLoops(rims), 4u);
        }
    }
}

TEST(MeshProfiles, RefusesABadProfileNamingItsFileAndLine)
{
    const std::string far = ">\n5 5\n6 5\n6 6\n";
    const struct
    {
        const char* name;
        std::string profile;
        std::string message; // after "profile.txt"
    } cases[] = {
        // The edge from line 3 crosses the one from line 1.
        {"a loop that crosses itself", "0 0\n2 2\n2 0\n0 1\n", ":3: the loop crosses itself"},
        {"a turn straight back", "0 0\n2 0\n1 0\n1 1\n",
         ":2: the loop crosses itself (it turns straight back)"},
        {"a hole outside", square + far, ":6: the hole lies outside the outline (line 1)"},
        {"a hole across the outline", square + ">\n0.5 0.5\n1.5 0.5\n1.5 1.5\n",
         ":6: the loop crosses the loop at line 1"},
        {"a hole touching the outline", square + ">\n0 0\n1 0\n0 0.5\n",
         ":6: the loop crosses the loop at line 1"},
        {"a hole in a hole",
         square + ">\n0.8 0.8\n-0.8 0.8\n-0.8 -0.8\n0.8 -0.8\n>\n0 0\n0.1 0\n0 0.1\n",
         ":11: the hole lies inside the hole at line 6"},
        {"two distinct points", "0 0\n1 0\n0 0\n",
         ":1: a loop needs 3 distinct points, this one has 2"},
        {"points on a line", "0 0\n1 0\n2 0\n", ":1: the loop has no area"},
        {"a number beyond float", "0 0\n1e39 0\n0 1\n", ":2: a number that is not finite"},
        {"three numbers", "0 0\n1 0 0\n0 1\n", ":2: expected 2 numbers, x and y"},
        {"a word", "0 0\n1 x\n0 1\n", ":2: expected 2 numbers, x and y"},
        {"no points", "# nothing\n>\n", ": no points: a profile needs a loop of 3 or more"},
    };
    Scratch scratch;
    const auto path = scratch.file("path.txt", "0 0 0\n1 0 0\n");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto profile = scratch.file("profile.txt", c.profile);
        const Finished run = runMesh(
            {"--profile", profile.string(), "-o", "mesh.stl", path.string()}, scratch.dir());
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, profile.string() + c.message + "\n");
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"path.txt", "profile.txt"}));
    }

    const auto profile = scratch.file("profile.txt", square);
    const Finished both =
        runMesh({"--profile", profile.string(), "--sides", "8", "-o", "mesh.stl", path.string()},
                scratch.dir());
    EXPECT_EQ(both.code, 2);
    EXPECT_NE(both.err.find("--sides and --profile"), std::string::npos) << both.err;
    const Finished missing =
        runMesh({"--profile", (scratch / "none.txt").string(), "-o", "mesh.stl", path.string()},
                scratch.dir());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot open " + (scratch / "none.txt").string()), std::string::npos)
        << missing.err;
}

TEST(MeshProfiles, ObjAndGltfCreaseAtTheProfilesCornersAndPlyTakesTheirMean)
{
    constexpr double bound = 1e-5; // radians: a float's rounding is about 1e-7
    const struct
    {
        const char* name;
        std::string path;
        bool mitred; // glTF's joint is the mean of its two sides, as PLY's
    } paths[] = {
        {"a straight run", "0 0 0\n1 0 0\n2 0 0\n", false},
        {"a mitred right angle", "0 0 0\n2 0 0\n2 2 0\n", true},
        // The faces tilt as the radius shrinks, the corners with them.
        {"a narrowing run", "0 0 0 1\n2 0 0 0.6\n4 0 0 0.2\n", false},
    };
    const std::vector<std::vector<std::string>> outputs = {{"-o", "mesh.obj"},
                                                           {"--uv", "-o", "mesh.obj"},
                                                           {"-o", "mesh.glb"},
                                                           {"--uv", "-o", "mesh.glb"}};
    Scratch scratch;
    for (const std::string& profile : {square, hollowSquare})
    {
        for (const auto& path : paths)
        {
            for (const auto& output : outputs)
            {
                if (path.mitred && output.back() == "mesh.glb")
                {
                    continue;
                }
                SCOPED_TRACE(std::string(path.name) + ", " + output.front() + " " + output.back() +
                             (profile == square ? "" : ", hollow"));
                // Every corner has its own face's normal, side and cap alike.
                const MeshFile mesh = sweep(scratch, profile, path.path, output).mesh;
                ASSERT_EQ(mesh.normals.size(), mesh.faces.size());
                double worst = 0;
                for (std::size_t f = 0; f < mesh.faces.size(); ++f)
                {
                    for (const Point& normal : mesh.normals[f])
                    {
                        worst = std::max(worst, angle(normal, faceNormal(mesh, f)));
                    }
                }
                EXPECT_LE(worst, bound);
            }
        }
    }
    // PLY: one normal a position, at a corner of the middle ring the mean of its two faces.
    const MeshFile ply = sweep(scratch, square, paths[0].path, {"-o", "mesh.ply"}).mesh;
    std::size_t middle = 0;
    for (std::size_t f = 0; f < ply.faces.size(); ++f)
    {
        for (int c = 0; c < 3; ++c)
        {
            const Point& p = ply.positions[ply.faces[f][c]];
            if (p[0] == 1)
            {
                EXPECT_LE(angle(ply.normals[f][c], {0, p[1], p[2]}), bound);
                ++middle;
            }
        }
    }
    EXPECT_GT(middle, 0u);
}

TEST(MeshProfiles, ASmoothProfileKeepsOneNormalAPointFacingAwayFromItsWall)
{
    // Circles of 48 points: every corner turns by 7.5 degrees, below the crease angle.
    std::string ring;
    for (const double radius : {1.0, 0.7})
    {
        ring += radius == 1 ? "" : ">\n";
        for (int i = 0; i < 48; ++i)
        {
            const double a = 2 * 3.14159265358979 * i / 48;
            ring += std::to_string(radius * std::cos(a)) + " " +
                    std::to_string(radius * std::sin(a)) + "\n";
        }
    }
    Scratch scratch;
    const MeshFile obj = sweep(scratch, ring, "0 0 0\n0 0 2\n", {"-o", "mesh.obj"}).mesh;
    std::size_t sides = 0;
    for (std::size_t f = 0; f < obj.faces.size(); ++f)
    {
        for (int c = 0; c < 3; ++c)
        {
            const Point& p = obj.positions[obj.faces[f][c]];
            const Point& normal = obj.normals[f][c];
            if (std::abs(normal[2]) > 0.5)
            {
                continue; // a cap's
            }
            // Outwards on the outline, into the hole on the hole's wall: radial, as the mean of
            // the two faces of a regular polygon is.
            const double radius = std::hypot(p[0], p[1]);
            const Point radial = {p[0] / radius, p[1] / radius, 0};
            EXPECT_LE(angle(normal, radius > 0.85 ? radial : Point{-radial[0], -radial[1], 0}),
                      1e-5);
            ++sides;
        }
    }
    EXPECT_EQ(sides, 96u * 2 * 3); // a segment's: two triangles a point
}

TEST(MeshProfiles, TheProfilesExtentTimesTheRadiusIsTheRadiusOfTheSelfCutRules)
{
    // A helix of pitch 1: a tube whose reach from the path is 0.6 cuts itself, one of 0.3 does
    // not. A square of extent 2 at radius 0.3 reaches 0.6; a polygon of radius 0.3 only 0.3.
    std::string helix;
    for (int i = 0; i <= 120; ++i)
    {
        const double a = 2 * 3.14159265358979 * i / 40;
        helix += std::to_string(2 * std::cos(a)) + " " + std::to_string(2 * std::sin(a)) + " " +
                 std::to_string(i / 40.0) + "\n";
    }
    Scratch scratch;
    const auto path = scratch.file("helix.txt", helix);
    const auto profile = scratch.file("profile.txt", "1.6 1.2\n-1.6 1.2\n-1.6 -1.2\n1.6 -1.2\n");
    const Finished profiled = runMesh({"--strict", "--radius", "0.3", "--profile", profile.string(),
                                       "-o", "mesh.stl", path.string()},
                                      scratch.dir());
    EXPECT_EQ(profiled.code, 2);
    EXPECT_NE(profiled.err.find("the tube cuts itself"), std::string::npos) << profiled.err;
    const Finished polygon =
        runMesh({"--strict", "--radius", "0.3", "-o", "mesh.stl", path.string()}, scratch.dir());
    EXPECT_EQ(polygon.code, 0) << polygon.err;
}

TEST(MeshProfiles, TextureCoordinatesRunRoundTheOutlineAndTheHoleEach)
{
    Scratch scratch;
    const MeshFile obj =
        sweep(scratch, hollowSquare, "0 0 0\n0 0 2\n", {"--uv", "-o", "mesh.obj"}).mesh;
    ASSERT_EQ(obj.textures.size(), obj.faces.size());
    // On the sides, by the wall: v from 0 to 1 round each loop, by length; no face spans more
    // than a side of its square.
    std::map<bool, std::set<double>> vs; // by whether the corner is on the outline
    for (std::size_t f = 0; f < obj.faces.size(); ++f)
    {
        if (std::abs(faceNormal(obj, f)[2]) > 0.5)
        {
            continue;
        }
        double least = 1, most = 0;
        for (int c = 0; c < 3; ++c)
        {
            const Point& p = obj.positions[obj.faces[f][c]];
            const double v = obj.textures[f][c][1];
            vs[std::max(std::abs(p[0]), std::abs(p[1])) > 0.75].insert(v);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        EXPECT_LE(most - least, 0.25 + 1e-6);
    }
    const std::set<double> quarters = {0, 0.25, 0.5, 0.75, 1};
    EXPECT_EQ(vs[true], quarters);
    EXPECT_EQ(vs[false], quarters);
}

} // namespace
