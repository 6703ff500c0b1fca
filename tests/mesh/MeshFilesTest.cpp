// The files tubesweep-mesh writes, opened by the tools people use: admesh must find one closed,
// outward solid of the right volume in every STL, and assimp the same faces in OBJ and PLY.
#include "ToolRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using namespace meshtool;
constexpr double pi = 3.14159265358979323846;

// The counts start at -1, the value field() gives for a missing line, so a report that could not
// be read never passes for one with 0 defects.
struct AdmeshReport
{
    long facets = -1;
    long parts = -1;
    long disconnectedBeforeRepair = -1;
    long normalsFixed = -1;
    long backwardsEdges = -1;
    long facetsReversed = -1;
    double volume = 0;
};

// The first number after "label ... :" in a tool's report; -1 when there is none.
double field(const std::string& text, const std::string& label)
{
    // The search for the colon starts behind the label. strtod then skips the blanks and stops
    // after one number, so of a line with several columns only the first is taken.
    const auto at = text.find(label);
    const auto colon = at == std::string::npos ? at : text.find(':', at + label.size());
    if (colon == std::string::npos)
    {
        return -1;
    }
    return std::strtod(text.c_str() + colon + 1, nullptr);
}

AdmeshReport admesh(const std::filesystem::path& stl)
{
    // The quotes keep a path with blanks in one piece, and 2>&1 puts error messages into the text
    // that a failed check prints.
    const std::string text = commandOutput("admesh '" + stl.string() + "' 2>&1");
    AdmeshReport report;
    report.facets = long(field(text, "Number of facets"));
    report.parts = long(field(text, "Number of parts"));
    // The first column is the file as read, before admesh repairs anything.
    report.disconnectedBeforeRepair = long(field(text, "Total disconnected facets"));
    report.normalsFixed = long(field(text, "Normals fixed"));
    report.backwardsEdges = long(field(text, "Backwards edges"));
    report.facetsReversed = long(field(text, "Facets reversed"));
    report.volume = field(text, "Volume");
    // No facet count means that admesh did not report at all; the text then shows why.
    EXPECT_NE(report.facets, -1) << text;
    return report;
}

long assimpFaces(const std::filesystem::path& mesh)
{
    const std::string text = commandOutput("assimp info '" + mesh.string() + "' 2>&1");
    const long faces = long(field(text, "Faces"));
    EXPECT_NE(faces, -1) << text;
    return faces;
}

// assimp writes back as OBJ what it read; texture coordinates it took in come out as vt lines.
bool assimpReadsTextureCoordinates(const Scratch& scratch, const std::string& mesh)
{
    const auto copy = scratch / "copy.obj";
    commandOutput("assimp export '" + (scratch / mesh).string() + "' '" + copy.string() + "' 2>&1");
    // The newline in front ties the match to the start of a line, so "vt" inside a name or comment
    // does not count.
    return readFile(copy).find("\nvt ") != std::string::npos;
}

// admesh mends what it can and counts what it mended, so zeros here say that the file was right as
// written and not only after repair. The volume is signed by the facets' winding, hence the check
// that it is above 0.
void expectClosedOutwardSolid(const AdmeshReport& report)
{
    EXPECT_EQ(report.parts, 1);
    EXPECT_EQ(report.disconnectedBeforeRepair, 0);
    EXPECT_EQ(report.normalsFixed, 0);
    EXPECT_EQ(report.backwardsEdges, 0);
    EXPECT_EQ(report.facetsReversed, 0);
    EXPECT_GT(report.volume, 0);
}

// The first point is not repeated at the end: the last one stands a step before it, and --closed
// has to join the two.
std::string circlePath(double radius, int points)
{
    std::ostringstream text;
    // The default of 6 digits would move the points slightly off the circle; 9 are enough to carry
    // any float.
    text.precision(9);
    for (int i = 0; i < points; ++i)
    {
        text << radius * std::cos(2 * pi * i / points) << " "
             << radius * std::sin(2 * pi * i / points) << " 0\n";
    }
    return text.str();
}

// A winding walk with a radius per point and turns of up to about 60 degrees, in steps long
// enough that it never comes within reach of itself.
std::string windingPath()
{
    std::ostringstream text;
    double x = 0, y = 0, z = 0, heading = 0, climb = 0;
    for (int i = 0; i < 400; ++i)
    {
        // The fourth column is the radius, between 0.05 and 0.25, far below the step length of 6.
        text << x << "," << y << "," << z << "," << 0.15 + 0.1 * std::sin(i * 0.1) << "\n";
        heading += std::sin(i * 0.37) * 0.8;
        // Set anew at each step, unlike heading, which adds up: the climb stays within 0.5 radian
        // either way.
        climb = 0.5 * std::sin(i * 0.05);
        x += 6 * std::cos(heading) * std::cos(climb);
        y += 6 * std::sin(heading) * std::cos(climb);
        z += 6 * std::sin(climb);
    }
    return text.str();
}

TEST(MeshFiles, AStraightTubeIsThePrismItsPolygonSweeps)
{
    Scratch scratch;
    const auto path = scratch.file("line.txt", "0 0 0\n0 0 4\n0 0 10\n");
    // The area of a regular 32-gon of radius 0.7 times the length 10, about 15.30. The round
    // cylinder would hold 15.39, 0.6 % more, so the 0.2 % allowed below tells the two apart.
    const double prism = 32 / 2.0 * 0.7 * 0.7 * std::sin(2 * pi / 32) * 10;
    for (const char* ascii : {"", "--ascii"})
    {
        SCOPED_TRACE(ascii);
        std::vector<std::string> args = {"--radius", "0.7", "-o", "tube.stl", path.string()};
        if (*ascii)
        {
            args.push_back(ascii);
        }
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const AdmeshReport report = admesh(scratch / "tube.stl");
        expectClosedOutwardSolid(report);
        // Two segments of 32 quads, each two triangles, make 128, and the two caps add 32 each:
        // 192. The middle point lies on a straight line but still has its ring.
        EXPECT_EQ(report.facets, 2 * 32 * 2 + 2 * 32);
        EXPECT_NEAR(report.volume, prism, 0.002 * prism);
    }
}

TEST(MeshFiles, AClosedCircleIsATorusOfTheRightVolume)
{
    Scratch scratch;
    const auto path = scratch.file("circle.txt", circlePath(3, 360));
    const Finished run =
        runMesh({"--closed", "--sides", "64", "-o", "torus.stl", path.string()}, scratch.dir());
    ASSERT_EQ(run.code, 0) << run.err;
    const AdmeshReport report = admesh(scratch / "torus.stl");
    expectClosedOutwardSolid(report);
    // 2 pi^2 R r^2 with R = 3 and the default radius of 0.5, about 14.80. A section of 64 sides
    // has 0.16 % less area than its circle, well within the 1 % allowed.
    const double torus = 2 * pi * pi * 3 * 0.5 * 0.5;
    EXPECT_NEAR(report.volume, torus, 0.01 * torus);
}

TEST(MeshFiles, TheDemosPipeAndAWindingPathHeldTowardUpAndTwistedAreClosedSolids)
{
    Scratch scratch;
    const auto winding = scratch.file("winding.txt", windingPath());
    const struct
    {
        std::vector<std::string> args;
        // Two triangles for each side of each segment, then one per side for each cap: 7 sides
        // over 399 segments give 5586 + 14 = 5600. The sums hold only while each point has one
        // ring, so a joint that added rings would show here.
        long facets;
    } cases[] = {
        {{"--demo"}, 2 * 100 * 299 + 2 * 100},
        {{"--sides", "7", winding.string()}, 2 * 7 * 399 + 2 * 7},
        {{"--sides", "8", "--up", "0,1,0", "--twist", "-300", winding.string()},
         2 * 8 * 399 + 2 * 8},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "solid.stl"});
        const Finished run = runMesh(args, scratch.dir());
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const AdmeshReport report = admesh(scratch / "solid.stl");
        SCOPED_TRACE(::testing::PrintToString(c.args));
        expectClosedOutwardSolid(report);
        EXPECT_EQ(report.facets, c.facets);
    }
}

TEST(MeshFiles, AUTurnIsAClosedSolidEndingInAHalfSphereAndIsReported)
{
    Scratch scratch;
    scratch.file("u.txt", "0 0 0\n1 0 0\n0 0 0\n");
    // Run in the scratch directory with a bare file name, as the warning repeats the name it was
    // given. Text output lets the loop below pick out the vertices word by word.
    const Finished run = runMesh({"--ascii", "-o", "u.stl", "u.txt"}, scratch.dir());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err.find("u.txt:2: warning: the joint is too sharp"), 0u) << run.err;
    expectClosedOutwardSolid(admesh(scratch / "u.stl"));

    // The half sphere: every vertex past the turning point lies within r of it, and the
    // farthest out reach r along the path.
    std::istringstream stl(readFile(scratch / "u.stl"));
    std::string word;
    double farthest = 0;
    while (stl >> word)
    {
        if (word == "vertex")
        {
            double x = 0, y = 0, z = 0;
            stl >> x >> y >> z;
            if (x > 1)
            {
                // 0.5 is the default radius, and the 1e-6 leaves room for rounding in the written
                // coordinates.
                EXPECT_LE(std::hypot(x - 1, y, z), 0.5 + 1e-6);
                farthest = std::max(farthest, x - 1);
            }
        }
    }
    // Also shows that the loop checked something: with no vertex past x = 1, farthest would still
    // be 0.
    EXPECT_GT(farthest, 0.49);
}

TEST(MeshFiles, ObjAndPlyOpenWithTheFacesOfTheStl)
{
    Scratch scratch;
    const auto circle = scratch.file("circle.txt", circlePath(2, 90));
    const auto winding = scratch.file("winding.txt", windingPath());
    const std::vector<std::vector<std::string>> shapes = {
        {"--demo"},
        {"--sides", "5", winding.string()},
        {"--closed", "--sides", "12", circle.string()},
        {"--no-caps", "--sides", "12", winding.string()},
    };
    // The file name stands last in each style, as style.back() below relies on; --uv may be first
    // or second.
    const std::vector<std::vector<std::string>> styles = {
        {"-o", "mesh.obj"},
        {"--uv", "-o", "mesh.OBJ"},
        {"-o", "mesh.ply"},
        {"--uv", "-o", "mesh.Ply"},
        {"--ascii", "-o", "mesh.ply"},
        {"--ascii", "--uv", "-o", "mesh.ply"},
    };
    for (const auto& shape : shapes)
    {
        std::vector<std::string> stlArgs = shape;
        stlArgs.insert(stlArgs.end(), {"-o", "mesh.stl"});
        ASSERT_EQ(runMesh(stlArgs, scratch.dir()).code, 0);
        // The STL of the same shape sets the count to expect, so no number has to be worked out
        // here. That also serves the shape without caps, which is no closed solid.
        const long facets = admesh(scratch / "mesh.stl").facets;
        for (const auto& style : styles)
        {
            std::vector<std::string> args = shape;
            args.insert(args.end(), style.begin(), style.end());
            const Finished run = runMesh(args, scratch.dir());
            ASSERT_EQ(run.code, 0) << run.err;
            SCOPED_TRACE(::testing::Message() << shape.front() << " " << style.front());
            EXPECT_EQ(assimpFaces(scratch / style.back()), facets);
            if (style.front() == "--uv" || style[1] == "--uv")
            {
                EXPECT_TRUE(assimpReadsTextureCoordinates(scratch, style.back()));
            }
            // On Windows the next name, in another case, is this file.
            std::filesystem::remove(scratch / style.back());
        }
    }
}

TEST(MeshFiles, TheFormatFollowsTheExtensionInAnyCase)
{
    Scratch scratch;
    const struct
    {
        std::vector<std::string> args;
        const char* file;
        const char* start;
    } cases[] = {
        // Names that differ beyond their case: Windows would take a.Stl for a.STL.
        {{"-o", "binary.STL"}, "binary.STL", "binary STL from tubesweep-mesh"},
        {{"--ascii", "-o", "text.Stl"}, "text.Stl", "solid tubesweep\n facet normal"},
        {{"-o", "a.oBj"}, "a.oBj", "# tubesweep-mesh\nv "},
        {{"-o", "binary.PLY"}, "binary.PLY", "ply\nformat binary_little_endian 1.0\n"},
        {{"--ascii", "-o", "text.ply"}, "text.ply", "ply\nformat ascii 1.0\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = c.args;
        args.push_back("--demo");
        ASSERT_EQ(runMesh(args, scratch.dir()).code, 0) << c.file;
        // rfind with position 0 matches at the very start of the file or not at all.
        EXPECT_EQ(readFile(scratch / c.file).rfind(c.start, 0), 0u) << c.file;
    }
    // A binary STL is its header, its count and 50 bytes a triangle, nothing more.
    EXPECT_EQ(std::filesystem::file_size(scratch / "binary.STL"), 84u + 50u * 60000u);
}

TEST(MeshFiles, ReadsThePathFromStandardInput)
{
    Scratch scratch;
    const auto path = scratch.file("line.txt", "0 0 0\n1 0 0\n");
    // "-" takes the place of the path argument, and the file goes in through runMesh's last
    // argument instead.
    const Finished run = runMesh({"-o", "tube.stl", "-"}, scratch.dir(), path.string());
    ASSERT_EQ(run.code, 0) << run.err;
    expectClosedOutwardSolid(admesh(scratch / "tube.stl"));
}

} // namespace
