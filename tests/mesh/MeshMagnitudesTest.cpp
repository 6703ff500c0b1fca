// Paths at the ends of float's range: refused with their line when no float file can hold the
// tube, warned about once where float cannot keep the radius, and every written number finite.
#include "ToolRun.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

using namespace meshtool;
using Names = std::vector<std::string>;

// Whether every number after "vertex" in an ASCII STL is finite.
bool allFinite(const std::string& stl)
{
    std::istringstream lines(stl);
    std::string word;
    while (lines >> word)
    {
        // Facet normals count as well as vertices: a normal can come out as nan from a zero length
        // while all three corners are finite.
        if (word == "vertex" || word == "normal")
        {
            for (int i = 0; i < 3; ++i)
            {
                lines >> word;
                // strtod reads "nan" and "inf" as such and turns a number too large for double
                // into infinity, so all of these fail here; a word that is no number reads as 0
                // and passes.
                if (!std::isfinite(std::strtod(word.c_str(), nullptr)))
                {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(MeshMagnitudes, RefusesATubeFloatCannotHoldNamingItsLine)
{
    Scratch scratch;
    // Float ends near 3.40282e38. A radius of 3e38 fits by itself but the tube's reach does not,
    // and in the second case 1e34 is enough to carry 3.40282e38 over. In the fourth, both points
    // bring a radius of 2, yet the option's value is still refused.
    const struct
    {
        const char* text;
        Names options;
        const char* message;
    } cases[] = {
        {"0 0 0 3e38\n1e36 0 0\n", {}, "path.txt:1: the tube reaches 1.2e+39 from the origin"},
        {"0 0 0\n-3.40282e38 0 0 1e34\n",
         {},
         "path.txt:2: the tube reaches 3.4e+38 from the origin"},
        {"0 0 0 1e-32\n1 0 0\n", {}, "path.txt:1: a radius of 1e-32 is too small for float"},
        {"0 0 0 2\n1 0 0 2\n", {"--radius", "1e-39"}, "--radius 1e-39 is too small for float"},
        {"0 0 0\n1 0 0\n", {"--radius", "1e-45"}, "--radius 1e-45 is too small for float"},
    };
    for (const auto& c : cases)
    {
        scratch.file("path.txt", c.text);
        Names args = {"--ascii", "-o", "out.stl", "path.txt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Finished run = runMesh(args, scratch.dir());
        EXPECT_EQ(run.code, 2) << c.text;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Neither out.stl nor a partial file may remain, which also leaves the shared directory
        // clean for the next case.
        EXPECT_EQ(scratch.names(), Names{"path.txt"}) << c.text;
    }
}

TEST(MeshMagnitudes, WarnsOnceWhereFloatCannotKeepTheRadiusAndRecentringMends)
{
    Scratch scratch;
    // Between 2^21 and 2^22 floats lie 0.25 apart, so these points are exact, but a radius of 0.1
    // is lost: 0.25 / 0.1 gives the 2.5 radii below.
    scratch.file("path.txt", "4000000.5 4000000 7\n4000001 4000000 7\n4000001 4000001 7\n");
    const Finished far = runMesh({"--radius", "0.1", "-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(far.code, 0);
    EXPECT_EQ(far.err, "path.txt: warning: float output cannot keep the tube's radius at the "
                       "coordinates of lines 1, 2, 3 (its spacing there is up to 2.5 radii); "
                       "--recentre moves the mesh to a local origin\n");

    const Finished moved =
        runMesh({"--radius", "0.1", "--recentre", "-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(moved.code, 0);
    // The offset is the middle of the points' extent: x runs from 4000000.5 to 4000001, hence
    // 4000000.75. Comparing the whole text also shows that the radius warning is gone.
    EXPECT_EQ(moved.err, "path.txt: warning: the mesh is moved to a local origin; add 4000000.75, "
                         "4000000.5, 7 to its coordinates for the path's own\n");
}

TEST(MeshMagnitudes, PathsOnceGivingNonFiniteFilesGiveFiniteOnes)
{
    Scratch scratch;
    // Far apart, far out and nearly straight back: each overflowed or divided by zero in float.
    for (const char* text :
         {"0 0 0\n1e30 0 0\n", "0 0 0\n2e19 1 0\n", "0 0 0\n1 0 0\n0.0000000152 0.000174533 0\n"})
    {
        scratch.file("path.txt", text);
        const Finished run = runMesh({"--ascii", "-o", "out.stl", "path.txt"}, scratch.dir());
        EXPECT_EQ(run.code, 0) << text << run.err;
        EXPECT_TRUE(allFinite(readFile(scratch / "out.stl"))) << text;
    }
}

} // namespace
