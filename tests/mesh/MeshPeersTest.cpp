// The tool's files opened by the programs people open them with: Blender's importers find no
// non-manifold edge and one vertex a position in STL, OBJ and PLY, and in glTF once welded by
// position, and PrusaSlicer finds one manifold part in STL and OBJ (it reads no PLY nor glTF). Each
// is skipped, saying so, where its program is not installed; both run headless, with no display and
// a scratch HOME.
#include "PeerRun.h"
#include "TestPaths.h"
#include "mesh/SwcTree.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace
{

using namespace meshtool;
constexpr int sides = 12;

struct MeshCase
{
    std::string file;
    std::vector<std::string> args;
    std::uint64_t vertices, faces, parts;
    // Vertices on the position of another body's: one to a reader that joins by position.
    std::uint64_t sharedPositions;
};

// A file's extension with the options that write it, named for the file.
struct Form
{
    const char* name; // "uv.obj"
    std::vector<std::string> options;
};

// Each shape in each form its program reads, written into `scratch`.
std::vector<MeshCase> writeMeshes(const Scratch& scratch, const std::vector<Form>& forms)
{
    // A five-pointed star, and a square round a square hole: profiles whose every corner creases.
    std::string star;
    for (int i = 0; i < 10; ++i)
    {
        const double angle = 3.14159265358979 * (0.5 + i / 5.0), r = i % 2 ? 0.4 : 1;
        star +=
            std::to_string(r * std::cos(angle)) + " " + std::to_string(r * std::sin(angle)) + "\n";
    }
    const std::string hollow =
        "1 1\n-1 1\n-1 -1\n1 -1\n>\n0.5 0.5\n-0.5 0.5\n-0.5 -0.5\n0.5 -0.5\n";
    // A tube of `rings` rings, capped: its vertices and faces.
    const auto tube = [](std::uint64_t rings) {
        return std::array<std::uint64_t, 2>{rings * sides + 2, rings * 2 * sides};
    };
    const std::string angle = "0 0 0\n2 0 0\n2 2 0\n";
    const struct
    {
        const char* name;
        const char* extension;
        std::string path;
        std::vector<std::string> args;
        std::uint64_t vertices, faces, parts;
        std::string profile; // none: the polygon of `sides`
        std::uint64_t sharedPositions = 0;
    } shapes[] = {
        // Three rings and two caps' centres; two segments and two caps as many faces as one.
        {"angle", ".txt", angle, {}, 3 * sides + 2, 3 * 2 * sides, 1, ""},
        {"coil", ".txt", coilPath(), {}, 40 * sides + 2, 40 * 2 * sides, 1, ""},
        {"knot", ".txt", trefoilPath(90), {"--closed"}, 90 * sides, 90 * 2 * sides, 1, ""},
        {"twisted-knot",
         ".txt",
         trefoilPath(90),
         {"--closed", "--twist", "100"},
         90 * sides,
         90 * 2 * sides,
         1,
         ""},
        {"level-coil",
         ".txt",
         coilPath(),
         {"--up", "0,0,1", "--twist", "-70"},
         40 * sides + 2,
         40 * 2 * sides,
         1,
         ""},
        // A profile's caps: n + 2h - 2 triangles on the end rings' own points.
        {"star", ".txt", angle, {}, 3 * 10, 2 * 2 * 10 + 2 * 8, 1, star},
        {"pipe", ".txt", coilPath(), {}, 40 * 8, 39 * 2 * 8 + 2 * 8, 1, hollow},
        {"paths",
         ".txt",
         angle + "> the coil\n" + coilPath(),
         {},
         tube(3)[0] + tube(40)[0],
         tube(3)[1] + tube(40)[1],
         2,
         ""},
        // A ball soma, a straight trunk from its centre and two branches from the fork at 3: the
        // three caps there have their centre on the fork's point.
        {"neuron",
         ".swc",
         "1 1 0 0 0 2 -1\n2 3 4 0 0 0.5 1\n3 3 8 0 0 0.5 2\n4 3 12 4 1 0.3 3\n"
         "5 3 12 -3 -2 0.3 3\n",
         {},
         tube(ballRings)[0] + tube(3)[0] + 2 * tube(2)[0],
         tube(ballRings)[1] + tube(3)[1] + 2 * tube(2)[1],
         4,
         "",
         2},
    };
    std::vector<MeshCase> written;
    for (const auto& shape : shapes)
    {
        const auto path = scratch.file(shape.name + std::string(shape.extension), shape.path);
        const std::vector<std::string> section =
            shape.profile.empty()
                ? std::vector<std::string>{"--sides", std::to_string(sides)}
                : std::vector<std::string>{
                      "--profile",
                      scratch.file(std::string(shape.name) + "-profile.txt", shape.profile)
                          .string()};
        for (const Form& form : forms)
        {
            const std::string file = std::string(shape.name) + "-" + form.name;
            std::vector<std::string> args = shape.args;
            args.insert(args.end(), form.options.begin(), form.options.end());
            args.insert(args.end(), section.begin(), section.end());
            args.insert(args.end(), {"-o", file, path.string()});
            const Finished run = runMesh(args, scratch.dir());
            EXPECT_EQ(run.code, 0) << file << ": " << run.err;
            written.push_back(
                {file, args, shape.vertices, shape.faces, shape.parts, shape.sharedPositions});
        }
    }
    return written;
}

// " 'a.stl' 'b.obj'", for a shell.
std::string fileNames(const std::vector<MeshCase>& meshes)
{
    std::string names;
    for (const MeshCase& mesh : meshes)
    {
        names += " '" + mesh.file + "'";
    }
    return names;
}

TEST(MeshPeers, BlenderFindsNoNonManifoldEdgeAndOneVertexAPositionInEveryFormat)
{
    if (!installed("blender"))
    {
        GTEST_SKIP() << "blender is not installed; ./scripts/test installs it (Debian's blender)";
    }
    Scratch scratch;
    const std::vector<MeshCase> meshes =
        writeMeshes(scratch, {{"binary.stl", {}},
                              {"text.stl", {"--ascii"}},
                              {"plain.obj", {}},
                              {"uv.obj", {"--uv"}},
                              {"binary.ply", {}},
                              {"text.ply", {"--ascii"}},
                              {"uv.ply", {"--uv"}},
                              {"text-uv.ply", {"--ascii", "--uv"}},
                              {"plain.glb", {}},
                              {"uv.glb", {"--uv"}},
                              {"quantized.glb", {"--quantize"}},
                              {"quantized-uv.glb", {"--quantize", "--uv"}}});
    const std::string output =
        headless(scratch, "blender -b --factory-startup --python-exit-code 1 --python '" +
                              std::string(TUBESWEEP_BLENDER_SCRIPT) + "' --" + fileNames(meshes));
    std::map<std::string, std::vector<std::uint64_t>> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string kind, file;
        std::uint64_t vertices = 0, faces = 0, nonManifold = 0;
        if (words >> kind >> file >> vertices >> faces >> nonManifold && kind == "manifold")
        {
            found[file] = {vertices, faces, nonManifold};
        }
    }
    for (const MeshCase& mesh : meshes)
    {
        const std::string extension = mesh.file.substr(mesh.file.rfind('.'));
        // Each quantised mesh has a grid of its own, so no stored position is another's.
        const bool quantized =
            std::find(mesh.args.begin(), mesh.args.end(), "--quantize") != mesh.args.end();
        const bool joinsByPosition = extension == ".stl" || (extension == ".glb" && !quantized);
        const std::vector<std::uint64_t> expected = {
            mesh.vertices - (joinsByPosition ? mesh.sharedPositions : 0), mesh.faces, 0};
        EXPECT_EQ(found[mesh.file], expected)
            << mesh.file << " (vertices, faces, non-manifold edges)"
            << (found.count(mesh.file) ? "" : "; Blender said:\n" + output);
    }
}

TEST(MeshPeers, PrusaSlicerFindsOneManifoldPartInStlAndObj)
{
    if (!installed("prusa-slicer"))
    {
        GTEST_SKIP() << "prusa-slicer is not installed; ./scripts/test installs it (Debian's "
                        "prusa-slicer)";
    }
    Scratch scratch;
    const std::vector<MeshCase> meshes = writeMeshes(
        scratch,
        {{"binary.stl", {}}, {"text.stl", {"--ascii"}}, {"plain.obj", {}}, {"uv.obj", {"--uv"}}});
    const std::string output = headless(scratch, "prusa-slicer --info" + fileNames(meshes));
    // "[file]" opens each file's section of "key = value" lines.
    std::map<std::string, std::map<std::string, std::string>> info;
    std::string section;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
        {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find(" = ");
        if (!section.empty() && equals != std::string::npos)
        {
            std::istringstream value(line.substr(equals + 3));
            value >> info[section][line.substr(0, equals)];
        }
    }
    for (const MeshCase& mesh : meshes)
    {
        auto& facts = info[mesh.file];
        SCOPED_TRACE(mesh.file);
        EXPECT_EQ(facts["manifold"], "yes") << output;
        EXPECT_EQ(facts["number_of_parts"], std::to_string(mesh.parts));
        EXPECT_EQ(facts["number_of_facets"], std::to_string(mesh.faces));
        EXPECT_EQ(facts.count("open_edges"), 0u);
    }
}

} // namespace
