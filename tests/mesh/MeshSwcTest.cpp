// SWC neurons through the tool: small hand-made trees give a closed body a section and one for a
// ball soma, and each kind of bad file is refused naming its line, with nothing written.
#include "MeshFile.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

namespace
{

using namespace meshtool;
// Each test writes SWC text into a fresh Scratch directory, runs the tool there with runMesh, and
// judges the exit code, the messages and, where a mesh is expected, the file read back with
// readMeshFile. topologyOf tells how many separate parts the mesh has and whether edges are open,
// and volumeOf tells which way the faces look. SwcTrees runs one test body over the Tree rows; the
// other tests take their input from literals or a table of cases.
constexpr double pi = 3.14159265358979323846;

struct Tree
{
    // Becomes the end of the test's name, so it must be unique among the rows and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    const char* swc;
    // Checked twice: as the count of named objects in the OBJ text and as the count of parts by
    // index.
    std::size_t bodies;
    const char* warning; // in what the run says, or empty
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Tree's namespace; without
// it a failure would show the struct's bytes.
void PrintTo(const Tree& c, std::ostream* out)
{
    *out << c.name;
}

class SwcTrees : public testing::TestWithParam<Tree>
{
};

// Adds up the signed tetrahedra between the origin and each face. For a closed mesh the result
// does not depend on where the origin lies, and it is positive when the faces run
// counter-clockwise seen from outside.
double volumeOf(const MeshFile& mesh)
{
    double volume = 0;
    for (const auto& face : mesh.faces)
    {
        const Point& a = mesh.positions[face[0]];
        const Point& b = mesh.positions[face[1]];
        const Point& c = mesh.positions[face[2]];
        // The determinant of a, b and c over 6. Corners (1,0,0), (0,1,0), (0,0,1) give 1 * (1 * 1
        // - 0) / 6 = 1/6; two of them swapped give -1/6.
        volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                   a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6;
    }
    return volume;
}

TEST_P(SwcTrees, GiveAClosedBodyEachSectionAndBallSoma)
{
    const Tree& tree = GetParam();
    Scratch scratch;
    const auto swc = scratch.file("neuron.swc", tree.swc);
    const Finished run =
        runMesh({"--sides", "12", "-o", "neuron.obj", swc.string()}, scratch.dir());
    ASSERT_EQ(run.code, 0) << run.err;
    // An empty warning means that standard error must be empty, not merely that nothing is looked
    // for.
    if (*tree.warning)
    {
        EXPECT_NE(run.err.find(tree.warning), std::string::npos) << run.err;
    }
    else
    {
        EXPECT_EQ(run.err, "");
    }
    const std::string text = readFile(scratch / "neuron.obj");
    // Bodies count from 0. The line break after the number keeps #1 from matching #10, and the one
    // before it ties the match to the start of a line.
    for (std::size_t body = 0; body < tree.bodies; ++body)
    {
        EXPECT_NE(text.find("\no neuron.swc#" + std::to_string(body) + "\n"), std::string::npos)
            << "body " << body;
    }
    // One past the last number must be absent: a fork with 4 bodies has #0 to #3 and no #4.
    EXPECT_EQ(text.find("\no neuron.swc#" + std::to_string(tree.bodies) + "\n"), std::string::npos);
    const MeshFile mesh = readMeshFile(scratch / "neuron.obj");
    const Topology topology = topologyOf(mesh);
    // A trunk that starts at the soma's centre overlaps the ball, yet the two must share no
    // vertex, or they would count as one part.
    EXPECT_EQ(topology.parts, tree.bodies);
    EXPECT_TRUE(topology.boundary.empty()) << topology.boundary.size() << " open edges";
    EXPECT_EQ(topology.repeatedEdges, 0u);
    EXPECT_GT(volumeOf(mesh), 0);
}

// The counts follow from the parent column. In AFork point 3 is the parent of both 4 and 6, so the
// trunk ends there and two branches begin: ball, trunk and two branches make 4.
INSTANTIATE_TEST_SUITE_P(
    HandMade, SwcTrees,
    testing::Values(
        // A ball, the trunk from its centre, and the two branches from the fork at 3.
        Tree{"AFork",
             "# a fork\n1 1 0 0 0 2 -1\n2 3 4 0 0 1 1\n3 3 8 0 0 1 2\n"
             "4 3 12 4 0 0.5 3\n5 3 16 8 0 0.5 4\n6 3 12 -4 0 0.5 3\n7 3 16 -8 0 0.5 6\n",
             4, ""},
        // NeuroMorpho's soma: a ball; the axon starts at its centre.
        Tree{"AThreePointSoma",
             "1 1 0 0 0 3 -1\n2 1 0 -3 0 3 1\n3 1 0 3 0 3 1\n4 2 6 0 0 1 1\n5 2 12 0 0 1 4\n", 2,
             ""},
        // A soma of several points otherwise is the tube of its points.
        Tree{"ASomaOfFourPoints",
             "1 1 0 0 0 2 -1\n2 1 1 0 0 2.5 1\n3 1 2 0 0 2.5 2\n4 1 3 0 0 2 3\n"
             "5 3 8 0 0 0.5 4\n6 3 12 1 0 0.5 5\n",
             2, ""},
        // A tip of radius 0 gets the file's smallest positive radius.
        Tree{"ATipOfRadiusZero", "1 1 0 0 0 2 -1\n2 3 5 0 0 0.5 1\n3 3 10 0 0 0 2\n", 2,
             "neuron.swc: warning: 1 point's radius raised to 0.5 (--min-radius)"}),
    [](const testing::TestParamInfo<Tree>& info) { return std::string(info.param.name); });

TEST(SwcSoma, OfOnePointIsABallOfItsRadius)
{
    Scratch scratch;
    const auto swc = scratch.file("soma.swc", "1 1 3 4 5 2 -1\n");
    const Finished run = runMesh({"--sides", "64", "-o", "soma.stl", swc.string()}, scratch.dir());
    ASSERT_EQ(run.code, 0) << run.err;
    const MeshFile mesh = readMeshFile(scratch / "soma.stl");
    EXPECT_EQ(topologyOf(mesh).parts, 1u);
    EXPECT_TRUE(topologyOf(mesh).boundary.empty());
    // Flat poles and polygons cut a little off the sphere's 4/3 pi r^3.
    const double sphere = 4.0 / 3 * pi * 8;
    // The sphere holds about 33.5, so the mesh may differ by about 1.
    EXPECT_NEAR(volumeOf(mesh), sphere, 0.03 * sphere);
    for (const Point& p : mesh.positions)
    {
        const double distance =
            std::sqrt((p[0] - 3) * (p[0] - 3) + (p[1] - 4) * (p[1] - 4) + (p[2] - 5) * (p[2] - 5));
        // No vertex may stand outside the sphere beyond rounding, while the lower bound of 1.96
        // leaves room for the flat poles.
        ASSERT_LE(distance, 2 * (1 + 1e-6));
        ASSERT_GE(distance, 2 * 0.98);
    }
}

TEST(SwcFiles, ReadByExtensionInAnyCaseOrWithSwc)
{
    Scratch scratch;
    const std::string tree = "1 1 0 0 0 2 -1\n2 3 5 0 0 0.5 1\n";
    // Success already shows that the tree reader was chosen, since a path file takes only 3 or 4
    // numbers a line. The two parts are the soma's ball and the one section from it.
    for (const auto& [file, options] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"upper.SWC", {}},
                                                                       {"plain.txt", {"--swc"}}})
    {
        const auto path = scratch.file(file, tree);
        std::vector<std::string> args = options;
        args.insert(args.end(), {"-o", "out.obj", path.string()});
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << file << ": " << run.err;
        EXPECT_EQ(topologyOf(readMeshFile(scratch / "out.obj")).parts, 2u) << file;
    }
}

TEST(SwcFiles, BadTreesAreRefusedNamingTheLine)
{
    const struct
    {
        const char* swc;
        const char* message;
    } cases[] = {
        {"1 1 0 0 0 1 -1\n2 3 1 0 0 1 7\n", "bad.swc:2: parent 7 is the id of no line"},
        {"1 1 0 0 0 1 -1\n2 3 1 0 0 1 3\n3 3 2 0 0 1 2\n", "bad.swc:2: its parents go round"},
        {"1 1 0 0 0 1 -1\n# a comment\n1 3 1 0 0 1 1\n", "bad.swc:3: id 1 is that of line 1 too"},
        {"1 1 0 0 0 1 -1\n2 3 x 0 0 1 1\n", "bad.swc:2: field 3, 'x', is not a finite number"},
        {"1 1 0 0 0 1 -1\n2.5 3 1 0 0 1 1\n", "bad.swc:2: field 1, '2.5', is not a whole number"},
        {"1 1 0 0 0 1 -1\n2 3 1 0 0 1\n", "bad.swc:2: expected 7 fields"},
        {"1 1 0 0 0 1 -1\n2 3 1 0 0 -1 1\n", "bad.swc:2: the radius must not be negative"},
        {"1 1 0 0 0 0 -1\n2 3 1 0 0 0 1\n", "bad.swc: no point has a positive radius"},
        {"# nothing\n", "bad.swc: no point to mesh"},
        {"1 3 0 0 0 1 -1\n", "bad.swc:1: a point joined to no other"},
    };
    for (const auto& bad : cases)
    {
        // A new directory for each case, so that the listing below shows what this run alone left.
        Scratch scratch;
        const auto path = scratch.file("bad.swc", bad.swc);
        const Finished run = runMesh({"-o", "out.stl", path.string()}, scratch.dir());
        EXPECT_EQ(run.code, 2) << bad.swc;
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"bad.swc"});
    }
}

TEST(SwcFiles, MinRadiusRaisesEveryThinnerPoint)
{
    Scratch scratch;
    const auto path = scratch.file("thin.swc", "1 3 0 0 0 0.1 -1\n2 3 5 0 0 0 1\n3 3 9 0 0 1 2\n");
    const Finished run =
        runMesh({"--min-radius", "0.25", "-o", "out.stl", path.string()}, scratch.dir());
    ASSERT_EQ(run.code, 0) << run.err;
    // Radii 0.1 and 0 lie under 0.25 and the 1 does not, hence two. The option outranks the file's
    // smallest positive radius, which would have raised only the 0.
    EXPECT_NE(run.err.find("2 points' radii raised to 0.25"), std::string::npos) << run.err;
}

} // namespace
