// The .glb files opened by the programs people read glTF with: the Khronos validator finds no
// error and no warning, glTF Transform reads the counts and bounds the file's bytes hold, and
// three.js's loader and Blender's importer make the same mesh. Each skips when its program is not
// installed.
#include "GlbFile.h"
#include "PeerRun.h"
#include "TestPaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using namespace meshtool;

const std::string peers = TUBESWEEP_GLTF_PEERS;

// The words after `key` on the line that starts with it, from a peer's "key values" lines.
std::vector<std::string> line(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
    {
        std::istringstream words(l);
        std::string first;
        if (words >> first && first == key)
        {
            std::vector<std::string> values;
            for (std::string word; words >> word;)
            {
                values.push_back(word);
            }
            return values;
        }
    }
    ADD_FAILURE() << "no " << key << " line in:\n" << text;
    return {};
}

std::vector<double> numbers(const std::vector<std::string>& words)
{
    std::vector<double> values;
    for (const std::string& word : words)
    {
        values.push_back(std::stod(word));
    }
    return values;
}

// The least and the most of the positions as stored, axis by axis.
std::pair<std::vector<double>, std::vector<double>> storedBounds(const GlbMesh& mesh)
{
    std::vector<double> least, most;
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        const auto [low, high] =
            std::minmax_element(mesh.positions.begin(), mesh.positions.end(),
                                [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
        least.push_back((*low)[axis]);
        most.push_back((*high)[axis]);
    }
    return {least, most};
}

struct PeerCase
{
    std::vector<std::string> args;
    double vertices;
    double triangles;
    double indexBytes;
    double infos; // texture coordinates with no texture to use them: one UNUSED_OBJECT
    const char* mesh;
};

// The demo: 300 rings of 100 sides; with 400 sides, past 65535 vertices.
const PeerCase peerCases[] = {
    {{"--demo"}, 30202, 60000, 2, 0, "demo#0"},
    {{"--demo", "--uv"}, 30502, 60000, 2, 1, "demo#0"},
    {{"--demo", "--quantize"}, 30202, 60000, 2, 0, "demo#0"},
    {{"--demo", "--quantize", "--uv"}, 30502, 60000, 2, 1, "demo#0"},
    {{"--demo", "--sides", "400"}, 120802, 240000, 4, 0, "demo#0"},
    {{"--demo", "--sides", "400", "--quantize", "--uv"}, 121102, 240000, 4, 1, "demo#0"},
    {{"--closed", "circle.txt"}, 90 * 32, 2 * 32 * 90, 2, 0, "circle.txt#0"},
    {{"--no-caps", "--quantize", "circle.txt"}, 90 * 32, 2 * 32 * 89, 2, 0, "circle.txt#0"},
    // A radius that swells and shrinks: normals tilted along the path, creased at every joint.
    {{"--quantize", "--uv", "coil.txt"}, 2 * 33 + 40 * 33, 2 * 32 * 40, 2, 1, "coil.txt#0"},
};

class GltfPeers : public ::testing::Test
{
protected:
    // Each case's file, written in the scratch folder, and its name there.
    template <typename Check> void forEachFile(Check check)
    {
        std::ostringstream circle;
        for (int i = 0; i < 90; ++i)
        {
            circle << 3 * std::cos(i * 6.2831853 / 90) << " " << 3 * std::sin(i * 6.2831853 / 90)
                   << " 0\n";
        }
        scratch.file("circle.txt", circle.str());
        scratch.file("coil.txt", coilPath());
        for (const PeerCase& c : peerCases)
        {
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"-o", "tube.glb"});
            const Finished run = runMesh(args, scratch.dir());
            ASSERT_EQ(run.code, 0) << run.err;
            std::string trace;
            for (const std::string& arg : c.args)
            {
                trace += arg + " ";
            }
            SCOPED_TRACE(trace);
            check(c, (scratch / "tube.glb").string());
        }
    }

    Scratch scratch;
};

TEST_F(GltfPeers, TheValidatorFindsNoErrorNorWarningAndASecondReaderTheSameMesh)
{
    if (!installed("node") || !std::filesystem::exists(peers + "/node_modules/gltf-validator"))
    {
        GTEST_SKIP() << "needs node and the packages of " << peers << " (npm ci there)";
    }
    forEachFile(
        [&](const PeerCase& c, const std::string& file)
        {
            const std::string text =
                commandOutput("cd '" + peers + "' && node inspect.mjs '" + file + "' 2>&1");
            EXPECT_EQ(numbers(line(text, "validator")), (std::vector<double>{0, 0, c.infos, 0}))
                << text;
            EXPECT_EQ(line(text, "meshes"), std::vector<std::string>{c.mesh});
            EXPECT_EQ(numbers(line(text, "vertices")), std::vector<double>{c.vertices});
            EXPECT_EQ(numbers(line(text, "triangles")), std::vector<double>{c.triangles});
            EXPECT_EQ(numbers(line(text, "indexbytes")), std::vector<double>{c.indexBytes});
            EXPECT_EQ(numbers(line(text, "texcoords")), std::vector<double>{c.infos});

            const auto [least, most] = storedBounds(readGlb(file));
            EXPECT_EQ(numbers(line(text, "min")), least);
            EXPECT_EQ(numbers(line(text, "max")), most);
        });
}

// The bounds of the mesh as drawn: the stored ones, normalised where they are integers, and
// through the node's transform, which a quantised file uses to bring them back to the path's
// units (its scale is positive, so the least stays the least).
std::pair<std::vector<double>, std::vector<double>> drawnBounds(const GlbMesh& mesh)
{
    const Json& node = mesh.gltf["nodes"][0];
    const std::size_t positions =
        mesh.gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"].count();
    const double stored = mesh.gltf["accessors"][positions]["componentType"].number;
    const double unit = stored == 5122 ? 32767 : 1; // a normalised short, or a float
    auto [least, most] = storedBounds(mesh);
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        const double scale = node.members.count("scale") ? node["scale"][axis].number : 1;
        const double offset =
            node.members.count("translation") ? node["translation"][axis].number : 0;
        least[axis] = least[axis] / unit * scale + offset;
        most[axis] = most[axis] / unit * scale + offset;
    }
    return {least, most};
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], 1e-6 * (1 + std::fabs(expected[i])));
    }
}

TEST_F(GltfPeers, ThreeJsLoaderMakesTheSameMeshWhereThePathLies)
{
    if (!installed("node") || !std::filesystem::exists(peers + "/node_modules/three"))
    {
        GTEST_SKIP() << "needs node and the packages of " << peers << " (npm ci there)";
    }
    forEachFile(
        [&](const PeerCase& c, const std::string& file)
        {
            const std::string text =
                commandOutput("cd '" + peers + "' && node three-counts.mjs '" + file + "' 2>&1");
            // three.js drops from a name the characters its animation paths reserve.
            std::string name = c.mesh;
            name.erase(std::remove_if(name.begin(), name.end(),
                                      [](char k) { return std::strchr("[].:/", k) != nullptr; }),
                       name.end());
            EXPECT_EQ(line(text, "meshes"), std::vector<std::string>{name}) << text;
            EXPECT_EQ(numbers(line(text, "vertices")), std::vector<double>{c.vertices});
            EXPECT_EQ(numbers(line(text, "triangles")), std::vector<double>{c.triangles});
            EXPECT_EQ(numbers(line(text, "normals")), std::vector<double>{1});
            EXPECT_EQ(numbers(line(text, "texcoords")), std::vector<double>{c.infos});
            const auto [least, most] = drawnBounds(readGlb(file));
            expectNear(numbers(line(text, "min")), least);
            expectNear(numbers(line(text, "max")), most);
        });
}

TEST_F(GltfPeers, ManyPathsAreAMeshEachThatTheValidatorPasses)
{
    if (!installed("node") || !std::filesystem::exists(peers + "/node_modules/gltf-validator"))
    {
        GTEST_SKIP() << "needs node and the packages of " << peers << " (npm ci there)";
    }
    const auto two = scratch.file("two.txt", "0 0 0\n2 0 0\n2 2 0\n> the second\n5 0 0\n5 0 3\n");
    const auto coil = scratch.file("coil.txt", coilPath());
    const struct
    {
        std::vector<std::string> options;
        double infos; // an unused texture coordinate a mesh
    } forms[] = {{{}, 0}, {{"--uv"}, 3}, {{"--quantize"}, 0}, {{"--quantize", "--uv"}, 3}};
    for (const auto& form : forms)
    {
        std::vector<std::string> args = form.options;
        args.insert(args.end(), {"-o", "many.glb", two.string(), coil.string()});
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string text = commandOutput("cd '" + peers + "' && node inspect.mjs '" +
                                               (scratch / "many.glb").string() + "' 2>&1");
        SCOPED_TRACE(form.options.empty() ? "plain" : form.options.front());
        EXPECT_EQ(numbers(line(text, "validator")), (std::vector<double>{0, 0, form.infos, 0}))
            << text;
        EXPECT_EQ(line(text, "meshes"),
                  (std::vector<std::string>{"two.txt#0", "two.txt#1", "coil.txt#0"}));
    }
}

TEST_F(GltfPeers, BlendersImporterMakesTheSameVerticesAndTriangles)
{
    if (!installed("blender"))
    {
        GTEST_SKIP() << "needs Blender";
    }
    // Its importer runs on Blender's Python, and needs numpy there.
    if (!headless(scratch, "blender -b --factory-startup --python-exit-code 77 --python-expr "
                           "'import numpy' >/dev/null 2>&1 || echo no")
             .empty())
    {
        GTEST_SKIP() << "Blender's glTF importer needs numpy (Debian's python3-numpy)";
    }
    forEachFile(
        [&](const PeerCase& c, const std::string& file)
        {
            const std::string text =
                headless(scratch, "blender -b --factory-startup --python '" + peers +
                                      "/blender-counts.py' -- '" + file + "'");
            EXPECT_EQ(numbers(line(text, "blender")),
                      (std::vector<double>{1, c.vertices, c.triangles, c.infos}))
                << text;
        });
}

} // namespace
