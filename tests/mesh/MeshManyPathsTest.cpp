// Several paths in one run, from several files and from '>'-separated paths in one: each a
// closed body of its own in the one file, in input order, the same bytes for any --jobs.
#include "GlbFile.h"
#include "MeshFile.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "ToolRun.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace
{

using namespace meshtool;

// An angle, then a straight piece after a separator line that says what follows, far apart.
const std::string twoPaths = "# two paths\n0 0 0\n2 0 0\n2 2 0\n\n> the second\n10 0 0\n10 0 3\n";

struct ManyCase
{
    const char* name;
    const char* out;
    std::vector<std::string> options;
};

void PrintTo(const ManyCase& c, std::ostream* out)
{
    *out << c.name;
}

class ManyPaths : public testing::TestWithParam<ManyCase>
{
};

// The files of one run: two paths in one file, a coil and a knot in files of their own.
std::vector<std::string> pathFiles(const Scratch& scratch)
{
    return {scratch.file("two.txt", twoPaths).string(),
            scratch.file("coil.txt", coilPath()).string(),
            scratch.file("knot.txt", trefoilPath(60)).string()};
}

TEST_P(ManyPaths, GiveOneClosedBodyAPathTheSameForAnyNumberOfJobs)
{
    const ManyCase& form = GetParam();
    Scratch scratch;
    const std::vector<std::string> files = pathFiles(scratch);
    std::string bytes[2];
    const char* jobs[] = {"1", "8"};
    for (int i = 0; i < 2; ++i)
    {
        std::vector<std::string> args = form.options;
        const std::string out = std::string(jobs[i]) + form.out;
        args.insert(args.end(), {"--jobs", jobs[i], "-o", out});
        args.insert(args.end(), files.begin(), files.end());
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        bytes[i] = readFile(scratch / out);
    }
    EXPECT_TRUE(bytes[0] == bytes[1]) << "--jobs 1 and --jobs 8 differ";

    const std::filesystem::path written = scratch / (std::string("1") + form.out);
    // The last body, after three others, is the mesh of its path alone: the indices of every
    // body count on from the bodies before it.
    {
        std::vector<std::string> args = form.options;
        const std::string alone = std::string("alone") + form.out;
        args.insert(args.end(), {"-o", alone, files.back()});
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        const MeshFile one = readMeshFile(scratch / alone);
        const MeshFile all = readMeshFile(written);
        ASSERT_GT(all.faces.size(), one.faces.size());
        const std::size_t first = all.faces.size() - one.faces.size();
        for (std::size_t f = 0; f < one.faces.size(); ++f)
        {
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_EQ(all.positions[all.faces[first + f][k]], one.positions[one.faces[f][k]])
                    << "face " << f;
            }
            // A format holds either for every face or for none.
            if (!one.normals.empty())
            {
                ASSERT_EQ(all.normals.at(first + f), one.normals[f]) << "face " << f;
            }
            if (!one.textures.empty())
            {
                ASSERT_EQ(all.textures.at(first + f), one.textures[f]) << "face " << f;
            }
        }
    }
    if (written.extension() == ".glb")
    {
        const GlbMesh glb = readGlb(written);
        ASSERT_EQ(glb.gltf["meshes"].items.size(), 4u);
        const char* names[] = {"two.txt#0", "two.txt#1", "coil.txt#0", "knot.txt#0"};
        for (std::size_t m = 0; m < 4; ++m)
        {
            EXPECT_EQ(glb.gltf["meshes"][m]["name"].text, names[m]);
            EXPECT_EQ(glb.gltf["nodes"][m]["mesh"].count(), m);
        }
        EXPECT_EQ(glb.gltf["scenes"][0]["nodes"].items.size(), 4u);
        if (std::find(form.options.begin(), form.options.end(), "--quantize") == form.options.end())
        {
            const Welded welded = weldByPosition(glb);
            EXPECT_EQ(welded.openEdges, 0u);
            EXPECT_EQ(welded.misturnedEdges, 0u);
            EXPECT_EQ(welded.overusedEdges, 0u);
            EXPECT_GT(welded.volume, 0);
        }
        return;
    }
    const Topology topology = topologyOf(readMeshFile(written));
    EXPECT_EQ(topology.parts, 4u);
    EXPECT_TRUE(topology.boundary.empty()) << topology.boundary.size() << " open edges";
    EXPECT_EQ(topology.repeatedEdges, 0u);
    if (written.extension() == ".obj")
    {
        EXPECT_NE(bytes[0].find("\no two.txt#0\n"), std::string::npos);
        EXPECT_NE(bytes[0].find("\no two.txt#1\n"), std::string::npos);
        EXPECT_NE(bytes[0].find("\no knot.txt#0\n"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, ManyPaths,
    testing::Values(ManyCase{"BinaryStl", ".stl", {}}, ManyCase{"TextStl", ".stl", {"--ascii"}},
                    ManyCase{"Obj", ".obj", {}}, ManyCase{"ObjUv", ".obj", {"--uv"}},
                    ManyCase{"BinaryPly", ".ply", {}},
                    ManyCase{"TextPlyUv", ".ply", {"--ascii", "--uv"}}, ManyCase{"Glb", ".glb", {}},
                    ManyCase{"GlbQuantized", ".glb", {"--quantize", "--uv"}}),
    [](const testing::TestParamInfo<ManyCase>& info) { return std::string(info.param.name); });

// Where a format fixes each body's bytes by its layout, bodies go straight to their places in the
// file from threads that finish in any order, a few short paths a thread at once; in a file
// system in memory, through windows of a mapping that several threads fill. Elsewhere (OBJ) the
// parts are copied in turn. Binary STL shows it whole: the file is every path's own file after
// its header, one after another; in every format each body's faces lie on its own path's, for
// any --jobs and either place. More paths than are in flight at once, one long enough to fill
// several blocks and windows among short ones, and a later path that fails leaves nothing.
TEST(ManyPathsInOneFile, EveryBodyIsItsPathsOwnInTurnForAnyJobs)
{
    Scratch scratch;
    std::vector<std::string> files;
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "p" + std::to_string(i) + ".txt";
        files.push_back(scratch.file(name, trefoilPath(i == 7 ? 8000 : 20 + i)).string());
    }
    std::string bodies;
    for (const std::string& file : files)
    {
        const Finished run = runMesh({"-o", "alone.stl", file}, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        bodies += readFile(scratch / "alone.stl").substr(84);
    }
    std::vector<std::filesystem::path> folders = {scratch.dir()};
    std::optional<TemporaryFolder> inMemory;
    if (std::filesystem::is_directory("/dev/shm"))
    {
        folders.push_back(inMemory.emplace("tubesweep-mesh-test", "/dev/shm").path());
    }
    for (const char* name : {"all.stl", "all.ply", "all.glb", "all.obj"})
    {
        std::string first;
        for (const std::filesystem::path& folder : folders)
        {
            for (const char* jobs : {"1", "3", "8"})
            {
                const std::string out = (folder / name).string();
                std::vector<std::string> args = {"--jobs", jobs, "-o", out};
                args.insert(args.end(), files.begin(), files.end());
                const Finished run = runMesh(args, scratch.dir());
                ASSERT_EQ(run.code, 0) << run.err;
                const std::string all = readFile(out);
                if (first.empty())
                {
                    first = all;
                }
                EXPECT_TRUE(all == first) << out << " with --jobs " << jobs << " differs";
            }
        }
        if (std::string(name) == "all.stl")
        {
            ASSERT_EQ(first.size(), 84 + bodies.size());
            EXPECT_TRUE(first.compare(84, std::string::npos, bodies) == 0);
            std::uint32_t triangles = 0;
            std::memcpy(&triangles, first.data() + 80, 4);
            EXPECT_EQ(triangles, bodies.size() / 50);
        }
        else
        {
            // Each body's faces, in turn, on the corners of its path's own mesh: PLY's faces
            // come after every body's vertices, each body's counting on from the ones before,
            // as OBJ's do.
            const MeshFile all = readMeshFile(scratch / name);
            std::size_t face = 0;
            for (const std::string& file : files)
            {
                const std::string alone =
                    "alone" + std::filesystem::path(name).extension().string();
                ASSERT_EQ(runMesh({"-o", alone, file}, scratch.dir()).code, 0);
                const MeshFile one = readMeshFile(scratch / alone);
                for (std::size_t f = 0; f < one.faces.size(); ++f, ++face)
                {
                    ASSERT_LT(face, all.faces.size()) << name;
                    for (int k = 0; k < 3; ++k)
                    {
                        ASSERT_EQ(all.positions[all.faces[face][k]], one.positions[one.faces[f][k]])
                            << name << ": " << file << ", face " << f;
                    }
                }
            }
            EXPECT_EQ(face, all.faces.size()) << name;
        }
    }

    const auto bad = scratch.file("bad.txt", "0 0 0\n1 0 0\n>\n5 5 5\n");
    std::vector<std::string> args = {"--jobs", "8", "-o", "late.stl"};
    args.insert(args.end(), files.begin(), files.end());
    args.push_back(bad.string());
    const Finished run = runMesh(args, scratch.dir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("bad.txt:4: fewer than two distinct points"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(scratch / "late.stl"));
    for (const std::string& name : scratch.names())
    {
        EXPECT_NE(name.front(), '.') << "left behind: " << name;
    }
}

// A separator before the only path, or after it, leaves a run of one path, byte for byte.
TEST(ManyPathsInOneFile, SeparatorsAroundOnePathChangeNothing)
{
    Scratch scratch;
    const std::string path = "0 0 0\n1 0 0\n1 1 0\n";
    const auto plain = scratch.file("plain.txt", path);
    const auto framed = scratch.file("framed.txt", "> only\n\n" + path + ">\n");
    for (const char* out : {"a.obj", "b.obj"})
    {
        const bool first = out[0] == 'a';
        const Finished run = runMesh({"-o", out, (first ? plain : framed).string()}, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
    }
    EXPECT_EQ(readFile(scratch / "a.obj"), readFile(scratch / "b.obj"));
}

// A later path of a file is named by the line it starts at; nothing is written.
TEST(ManyPathsInOneFile, ABadLaterPathNamesItsLineAndWritesNothing)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 0 0\n1 0 0\n>\n5 5 5\n", "two.txt:4: fewer than two distinct points"},
        {"0 0 0\n1 0 0\n>\n5 5 5\n6 5 x\n", "two.txt:5: expected 3 or 4 numbers"},
        {"0 0 0\n1 0 0\n>\n5 5 5\n6 5 x",
         "two.txt:5: expected 3 or 4 numbers (the file ends inside this line: cut short?)"},
    };
    for (const auto& bad : cases)
    {
        Scratch scratch;
        const auto path = scratch.file("two.txt", bad.text);
        const Finished run = runMesh({"-o", "out.stl", path.string()}, scratch.dir());
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"two.txt"});
    }
}

// The header's counts come at the end, and a FIFO cannot be written over.
TEST(ManyPathsInOneFile, SeveralPathsIntoAFifoAreRefused)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows has no FIFOs";
    }
    Scratch scratch;
    const auto path = scratch.file("two.txt", twoPaths);
    ASSERT_EQ(::mkfifo((scratch / "fifo.stl").c_str(), 0600), 0);
    FifoReader reader(scratch / "fifo.stl");
    const Finished run = runMesh({"-o", "fifo.stl", path.string()}, scratch.dir());
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("several paths cannot go into fifo.stl, which is written straight into"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(reader.finish(), "");
}

// Each path's warnings (reading it, making it ready, where its tube cuts itself) come in turn,
// whichever thread read it, so that standard error is the same for any --jobs: a long path,
// read as it comes, among short ones read on the threads.
TEST(ManyPathsInOneFile, EveryPathsWarningsComeInTurnForAnyJobs)
{
    std::string text;
    std::vector<std::uint64_t> starts; // each path's first line
    std::uint64_t line = 0;
    const auto point = [&](double x, double y, double z)
    {
        text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        ++line;
    };
    for (int p = 0; p < 24; ++p)
    {
        if (p > 0)
        {
            text += ">\n";
            ++line;
        }
        starts.push_back(line + 1);
        const int points = p == 9 ? 40000 : 12;
        for (int i = 0; i < points; ++i)
        {
            // Every third path repeats a point; every third turns back on itself.
            const double x = p % 3 == 1 && i > points / 2 ? points - i : i;
            point(10.0 * p + 0.1 * x, 0.001 * i, 0.0);
            if (p % 3 == 0 && i == points - 2)
            {
                point(10.0 * p + 0.1 * x, 0.001 * i, 0.0);
            }
        }
    }
    // And a neuron after them, whose sections repeat a node and turn back on themselves.
    std::string tree = "1 1 0 0 0 1 -1\n";
    for (int branch = 0, id = 2; branch < 12; ++branch)
    {
        for (int i = 0; i < 14; ++i, ++id)
        {
            const int along = i == 5 ? 4 : branch % 2 == 1 && i > 7 ? 14 - i : i;
            tree += std::to_string(id) + " 3 " + std::to_string(2 + 0.3 * along) + " " +
                    std::to_string(3 * branch) + " " + std::to_string(0.01 * (i == 5 ? 4 : i)) +
                    " 0.2 " + std::to_string(i == 0 ? 1 : id - 1) + "\n";
        }
    }
    Scratch scratch;
    const auto paths = scratch.file("paths.txt", text);
    const auto neuron = scratch.file("neuron.swc", tree);
    std::string errs[2], mixed[2];
    const char* jobs[] = {"1", "8"};
    for (int i = 0; i < 2; ++i)
    {
        const Finished run =
            runMesh({"--jobs", jobs[i], "-o", "out.stl", paths.string()}, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        errs[i] = run.err;
        const Finished both = runMesh(
            {"--jobs", jobs[i], "-o", "both.stl", paths.string(), neuron.string()}, scratch.dir());
        ASSERT_EQ(both.code, 0) << both.err;
        mixed[i] = both.err;
    }
    EXPECT_EQ(errs[0], errs[1]);
    EXPECT_EQ(mixed[0], mixed[1]);
    ASSERT_NE(errs[0].find("repeats the one before"), std::string::npos) << errs[0];
    ASSERT_NE(errs[0].find("a ball joint"), std::string::npos) << errs[0];
    // Each warning's path, from the line it names: never one before the last's.
    std::size_t path = 0;
    std::istringstream lines(errs[0]);
    for (std::string warning; std::getline(lines, warning);)
    {
        const std::string prefix = paths.string() + ":";
        if (warning.rfind(prefix, 0) != 0)
        {
            continue;
        }
        const std::uint64_t at = std::stoull(warning.substr(prefix.size()));
        const std::size_t of =
            std::upper_bound(starts.begin(), starts.end(), at) - starts.begin() - 1;
        EXPECT_GE(of, path) << warning;
        path = std::max(path, of);
    }
}

// The count of the cut places not shown points at --report only where it can be given.
TEST(ManyPathsInOneFile, TheCountOfCutPlacesPointsAtReportForAPathAlone)
{
    // Every joint turns back on itself: a ball joint, where the tube cuts itself, at each.
    std::string zigzag;
    for (int i = 0; i < 30; ++i)
    {
        zigzag += std::to_string(i % 2) + " " + std::to_string(0.1 * i) + " 0\n";
    }
    Scratch scratch;
    const auto path = scratch.file("zigzag.txt", zigzag);
    const auto twice = scratch.file("twice.txt", zigzag + ">\n" + zigzag);
    const std::string alone = "(--report FILE lists every one)\n";
    const std::string several = "(--report FILE lists every one of a path swept alone)\n";
    const Finished one = runMesh({"-o", "one.stl", path.string()}, scratch.dir());
    ASSERT_EQ(one.code, 0) << one.err;
    EXPECT_NE(one.err.find("more places where the tube cuts itself " + alone), std::string::npos)
        << one.err;
    const Finished two = runMesh({"-o", "two.stl", twice.string()}, scratch.dir());
    ASSERT_EQ(two.code, 0) << two.err;
    EXPECT_NE(two.err.find("more places where the tube cuts itself " + several), std::string::npos)
        << two.err;
}

TEST(ManyPathsInOneFile, OptionsForOnePathAreRefusedForSeveral)
{
    for (const char* option : {"--recentre", "--report=cuts.txt"})
    {
        Scratch scratch;
        const auto path = scratch.file("two.txt", twoPaths);
        const Finished run = runMesh({option, "-o", "out.stl", path.string()}, scratch.dir());
        EXPECT_EQ(run.code, 2) << option;
        EXPECT_NE(run.err.find("takes one path"), std::string::npos) << run.err;
    }
}

} // namespace
