// Every file tubesweep-mesh writes is one closed solid by index, read by a reader that welds
// nothing: each edge in exactly two faces that run it opposite ways, one part, one vertex a
// position, in every format and form, open or closed, with texture coordinates or without; an
// uncapped tube is open at exactly its two end rings.
#include "MeshFile.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace meshtool;
constexpr int sides = 12;

// The plane square to the path at one of its ends.
struct End
{
    Point point, direction;
};

struct Shape
{
    const char* name;
    std::string path;
    std::vector<std::string> args;
    std::uint64_t rings; // as the sweep makes them, a closed loop's closing one not counted
    bool closed, caps;
    std::vector<End> openEnds;
};

std::vector<Shape> shapes()
{
    const std::string rightAngle = "0 0 0\n2 0 0\n2 2 0\n";
    return {
        {"a capped right angle", rightAngle, {}, 3, false, true, {}},
        {"an uncapped right angle",
         rightAngle,
         {"--no-caps"},
         3,
         false,
         false,
         {{{0, 0, 0}, {1, 0, 0}}, {{2, 2, 0}, {0, 1, 0}}}},
        {"a capped coil of many radii", coilPath(), {}, 40, false, true, {}},
        {"a closed trefoil", trefoilPath(90), {"--closed"}, 90, true, false, {}},
        // With 12 sides a bend turns 30 degrees a ring. A 160-degree turn: an arc of 7 rings.
        {"a sharp turn", "0 0 0\n8 0 0\n0.48246 2.73616 0\n", {}, 9, false, true, {}},
        // Straight back: a ball of 7 rings, a half sphere, its axis on none of the points.
        {"a U-turn", "0 0 0\n1 0 0\n2 0 0\n1 0 0\n", {}, 10, false, true, {}},
        // A loop whose seam is its sharpest joint: an arc there at 0.2, a ball at 0.3.
        {"a loop with an arc at its seam",
         "0 0 0\n4 0.5 0\n4 -0.5 0\n",
         {"--closed", "--radius", "0.2"},
         9,
         true,
         false,
         {}},
        {"a loop with a ball at its seam",
         "0 0 0\n4 0.5 0\n4 -0.5 0\n",
         {"--closed", "--radius", "0.3"},
         9,
         true,
         false,
         {}},
        // The loop's last ring meets ring 0 turned round by whole steps of the polygon.
        {"a twisted closed trefoil",
         trefoilPath(90),
         {"--closed", "--twist", "100"},
         90,
         true,
         false,
         {}},
        {"a closed trefoil held toward up and twisted",
         trefoilPath(90),
         {"--closed", "--up", "0,0,1", "--twist", "-250"},
         90,
         true,
         false,
         {}},
        {"a coil held toward up and twisted",
         coilPath(),
         {"--up", "1,0,0", "--twist", "-70"},
         40,
         false,
         true,
         {}},
        // Not back onto point 1: its ring and the end's would be one, both held toward up.
        {"a U-turn held toward up",
         "0 0 0\n1 0 0\n2 0 0\n0.5 0 0\n",
         {"--up", "0,1,1"},
         10,
         false,
         true,
         {}},
    };
}

const std::vector<std::vector<std::string>> styles = {
    {"-o", "mesh.stl"},         {"--ascii", "-o", "mesh.stl"},
    {"-o", "mesh.obj"},         {"--uv", "-o", "mesh.obj"},
    {"-o", "mesh.ply"},         {"--ascii", "-o", "mesh.ply"},
    {"--uv", "-o", "mesh.ply"}, {"--ascii", "--uv", "-o", "mesh.ply"},
};

// How far `p` lies from the end's plane.
double along(const Point& p, const End& end)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
    {
        sum += (p[i] - end.point[i]) * end.direction[i];
    }
    return sum;
}

// Every boundary edge on an open end's rim, in the plane square to the path there: `sides` at
// each end.
void expectOpenAtTheEndRingsOnly(const MeshFile& mesh, const Topology& topology,
                                 const std::vector<End>& ends)
{
    std::vector<int> edgesAt(ends.size());
    for (const auto& [from, to] : topology.boundary)
    {
        const Point& a = mesh.positions[from];
        const Point& b = mesh.positions[to];
        const auto end =
            std::find_if(ends.begin(), ends.end(),
                         [&](const End& at) {
                             return std::abs(along(a, at)) < 1e-6 && std::abs(along(b, at)) < 1e-6;
                         });
        if (end == ends.end())
        {
            ADD_FAILURE() << "an open edge away from the ends: " << from << " to " << to;
            continue;
        }
        ++edgesAt[std::size_t(end - ends.begin())];
    }
    EXPECT_EQ(edgesAt, std::vector<int>(ends.size(), sides));
}

// No face spans the texture: at the seam the faces reach v = 1, not back to 0.
void expectNoFaceWrapsTheTexture(const MeshFile& mesh)
{
    ASSERT_EQ(mesh.textures.size(), mesh.faces.size());
    double widest = 0;
    for (const auto& corners : mesh.textures)
    {
        for (int axis : {0, 1})
        {
            const auto [least, most] =
                std::minmax({corners[0][axis], corners[1][axis], corners[2][axis]});
            widest = std::max(widest, most - least);
        }
    }
    EXPECT_LE(widest, 0.5 + 1e-6);
}

TEST(MeshSolids, EveryFormatWritesOneClosedSolidByIndexOpenOnlyAtUncappedEnds)
{
    Scratch scratch;
    for (const Shape& shape : shapes())
    {
        const auto path = scratch.file("path.txt", shape.path);
        const std::uint64_t segments = shape.rings - 1 + (shape.closed ? 1 : 0);
        const std::uint64_t triangles = (segments + (shape.caps ? 1 : 0)) * 2 * sides;
        const std::uint64_t vertices = shape.rings * sides + (shape.caps ? 2 : 0);
        for (const auto& style : styles)
        {
            std::vector<std::string> args = shape.args;
            args.insert(args.end(), {"--sides", std::to_string(sides)});
            args.insert(args.end(), style.begin(), style.end());
            args.push_back(path.string());
            const bool uv = std::find(style.begin(), style.end(), "--uv") != style.end();
            SCOPED_TRACE(::testing::Message() << shape.name << ": " << style.front() << " "
                                              << style[1] << " " << style.back());
            const Finished run = runMesh(args, scratch.dir());
            ASSERT_EQ(run.code, 0) << run.err;

            const MeshFile mesh = readMeshFile(scratch / style.back());
            const Topology topology = topologyOf(mesh);
            EXPECT_EQ(mesh.faces.size(), triangles);
            EXPECT_EQ(mesh.positions.size(), vertices);
            EXPECT_EQ(topology.sharedPositions, 0u);
            EXPECT_EQ(topology.repeatedEdges, 0u);
            EXPECT_EQ(topology.parts, 1u);
            expectOpenAtTheEndRingsOnly(mesh, topology, shape.openEnds);
            if (uv)
            {
                expectNoFaceWrapsTheTexture(mesh);
            }
        }
    }
}

} // namespace
