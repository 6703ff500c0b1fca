// The tool's files opened by the programs people open them with: Blender's importers find no
// non-manifold edge and one vertex a position in STL, OBJ and PLY, and in glTF once welded by
// position, and PrusaSlicer finds one manifold part in STL and OBJ (it reads no PLY nor glTF). Each
// is skipped, saying so, where its program is not installed; both run headless, with no display and
// a scratch HOME.
#include "PeerRun.h"
#include "TestPaths.h"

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
    std::uint64_t vertices, faces;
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
    const struct
    {
        const char* name;
        std::string path;
        std::vector<std::string> args;
        std::uint64_t vertices, faces;
        std::string profile; // none: the polygon of `sides`
    } shapes[] = {
        // Three rings and two caps' centres; two segments and two caps as many faces as one.
        {"angle", "0 0 0\n2 0 0\n2 2 0\n", {}, 3 * sides + 2, 3 * 2 * sides, ""},
        {"coil", coilPath(), {}, 40 * sides + 2, 40 * 2 * sides, ""},
        {"knot", trefoilPath(90), {"--closed"}, 90 * sides, 90 * 2 * sides, ""},
        {"twisted-knot",
         trefoilPath(90),
         {"--closed", "--twist", "100"},
         90 * sides,
         90 * 2 * sides,
         ""},
        {"level-coil",
         coilPath(),
         {"--up", "0,0,1", "--twist", "-70"},
         40 * sides + 2,
         40 * 2 * sides,
         ""},
        // A profile's caps: n + 2h - 2 triangles on the end rings' own points.
        {"star", "0 0 0\n2 0 0\n2 2 0\n", {}, 3 * 10, 2 * 2 * 10 + 2 * 8, star},
        {"pipe", coilPath(), {}, 40 * 8, 39 * 2 * 8 + 2 * 8, hollow},
    };
    std::vector<MeshCase> written;
    for (const auto& shape : shapes)
    {
        const auto path = scratch.file(std::string(shape.name) + ".txt", shape.path);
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
            written.push_back({file, args, shape.vertices, shape.faces});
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
        const std::vector<std::uint64_t> expected = {mesh.vertices, mesh.faces, 0};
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
        EXPECT_EQ(facts["number_of_parts"], "1");
        EXPECT_EQ(facts["number_of_facets"], std::to_string(mesh.faces));
        EXPECT_EQ(facts.count("open_edges"), 0u);
    }
}

} // namespace
