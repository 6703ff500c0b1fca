// The .glb writer's files as a small reader of their bytes sees them: a sound container whose
// counts and bounds are the data's, 16-bit indices up to 65535 vertices, quantised positions that
// the node's transform takes back to the tube, and one closed outward solid once welded by
// position, though the caps keep rims of their own: the only vertices that share a position but
// not a normal.
#include "GlbFile.h"
#include "TemporaryFolder.h"
#include "geometry/Shapes.h"
#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"
#include "mesh/TubeMesh.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

using namespace meshtool;

struct GlbCase
{
    const char* what;
    std::uint64_t points;
    std::uint64_t sides;
    bool closed;
    bool caps;
    bool uv;
    std::uint64_t vertices;
    std::uint64_t triangles;
    std::uint64_t indexBytes;
};

// 65535 = 255 x 257 is the most that 16-bit indices reach; 65536 = 256 x 256 is one more.
const GlbCase glbCases[] = {
    {"capped", 20, 12, false, true, false, 2 * 13 + 20 * 12, 2 * 12 * 19 + 2 * 12, 2},
    {"capped, uv", 20, 12, false, true, true, 2 * 13 + 20 * 13, 2 * 12 * 19 + 2 * 12, 2},
    {"closed", 30, 8, true, false, false, 30 * 8, 2 * 8 * 30, 2},
    {"closed, uv", 30, 8, true, false, true, 31 * 9, 2 * 8 * 30, 2},
    {"open ends", 20, 12, false, false, false, 20 * 12, 2 * 12 * 19, 2},
    {"65535 vertices", 255, 257, false, false, false, 65535, 2 * 257 * 254, 2},
    {"65536 vertices", 256, 256, false, false, false, 65536, 2 * 256 * 255, 4},
    {"capped, 32-bit", 300, 256, false, true, true, 2 * 257 + 300 * 257, 2 * 256 * 300, 4},
};

// How many positions have more than one normal among the vertices on them, and the most any has.
std::pair<std::size_t, std::size_t> splitNormals(const GlbMesh& mesh)
{
    std::map<std::array<double, 3>, std::set<std::array<double, 3>>> normals;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    {
        normals[mesh.positions[i]].insert(mesh.normals[i]);
    }
    std::size_t split = 0, most = 0;
    for (const auto& [position, those] : normals)
    {
        split += those.size() > 1;
        most = std::max(most, those.size());
    }
    return {split, most};
}

GlbMesh writeAndRead(const GlbCase& c, bool quantize, const TemporaryFolder& folder)
{
    SweepPath path;
    path.name = "some/folder/path.txt";
    for (std::uint64_t i = 0; i < c.points; ++i)
    {
        const double turn = 2 * 3.14159265358979 * double(i) / double(c.points);
        const float z = c.closed ? 0.0f : 0.3f * float(i);
        path.add(Vector3(float(3 * std::cos(turn)), float(3 * std::sin(turn)), z), 0.4f, i + 1);
    }
    std::vector<Vector3> contour = buildCircle(0.4f, int(c.sides));
    contour.pop_back();
    const std::string out = (folder.path() / "tube.glb").string();
    TubeOptions options;
    options.closed = c.closed;
    options.caps = c.caps;
    options.style = {&formatOf(out), false, c.uv, quantize};
    OutputFile file(out);
    writeTube(path, contour, 0.4f, options, file);
    file.commit();
    return readGlb(out);
}

TEST(GlbWriter, WritesTheLayoutsCountsAndExactBoundsAsOneSolidOnceWeldedByPosition)
{
    TemporaryFolder folder("tubesweep-glb");
    for (const GlbCase& c : glbCases)
    {
        for (bool quantize : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << c.what << (quantize ? ", quantised" : ""));
            const GlbMesh mesh = writeAndRead(c, quantize, folder);
            EXPECT_EQ(mesh.positions.size(), c.vertices);
            EXPECT_EQ(mesh.triangles.size(), c.triangles);
            EXPECT_EQ(mesh.indexBytes, c.indexBytes);
            EXPECT_EQ(mesh.gltf["meshes"][0]["name"].text, "path.txt#0");
            EXPECT_EQ(mesh.gltf["extensionsRequired"][0].text,
                      quantize ? "KHR_mesh_quantization" : "");
            EXPECT_EQ(mesh.gltf["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"].kind,
                      c.uv ? Json::Kind::number : Json::Kind::null);

            const Json& position = mesh.gltf["accessors"][0];
            for (std::size_t axis = 0; axis < 3; ++axis)
            {
                const auto [least, most] = std::minmax_element(
                    mesh.positions.begin(), mesh.positions.end(),
                    [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
                EXPECT_EQ(position["min"][axis].number, (*least)[axis]);
                EXPECT_EQ(position["max"][axis].number, (*most)[axis]);
            }

            const Welded welded = weldByPosition(mesh);
            EXPECT_EQ(welded.openEdges, c.caps || c.closed ? 0 : 2 * c.sides);
            EXPECT_EQ(welded.misturnedEdges, 0u);
            EXPECT_EQ(welded.overusedEdges, 0u);
            if (c.caps || c.closed)
            {
                EXPECT_GT(welded.volume, 0);
            }
            if (c.caps)
            {
                EXPECT_GT(weldByPosition(mesh, false).openEdges, 0u)
                    << "caps share the rings' rims";
            }
            // A cap's rim has the cap's normal and the side's; a seam's vertices have the normals
            // of the ones they repeat.
            const auto expectedSplit = c.caps ? std::pair<std::size_t, std::size_t>{2 * c.sides, 2}
                                              : std::pair<std::size_t, std::size_t>{0, 1};
            EXPECT_EQ(splitNormals(mesh), expectedSplit);
        }
    }
}

TEST(GlbWriter, TheNodesTransformTakesQuantisedPositionsBackToTheTubeWithinAStep)
{
    TemporaryFolder folder("tubesweep-glb");
    for (const GlbCase& c : {glbCases[1], glbCases[3]})
    {
        SCOPED_TRACE(c.what);
        const GlbMesh exact = writeAndRead(c, false, folder);
        const GlbMesh quantized = writeAndRead(c, true, folder);
        const Json& node = quantized.gltf["nodes"][0];
        const double step = node["scale"][0].number / 32767;
        EXPECT_EQ(node["scale"][1].number, node["scale"][0].number);
        EXPECT_EQ(node["scale"][2].number, node["scale"][0].number);
        ASSERT_EQ(quantized.positions.size(), exact.positions.size());
        double worst = 0;
        for (std::size_t i = 0; i < exact.positions.size(); ++i)
        {
            for (std::size_t axis = 0; axis < 3; ++axis)
            {
                const double back =
                    node["translation"][axis].number + quantized.positions[i][axis] * step;
                worst = std::max(worst, std::abs(back - exact.positions[i][axis]));
            }
        }
        EXPECT_LE(worst, 0.5 * step * 1.001);
        EXPECT_GT(worst, 0.0) << "stored as integers on a grid";
    }
}

} // namespace
