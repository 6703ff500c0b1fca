// The places where a tube cuts itself, as the program reports them: --report lists every one,
// --strict refuses to write a mesh that has any, and a sound path has none.
#include "ToolRun.h"

#include <gtest/gtest.h>

namespace
{

using namespace meshtool;
using Names = std::vector<std::string>;

// Straight back at line 2, so back onto the start, then over the first two segments 0.9 above.
constexpr const char* cutting = "0 0 0\n4 0 0\n0 0 0\n0 0 5\n2 -3 0.9\n2 3 0.9\n";

constexpr const char* reportHeader = "# path.txt: where the tube cuts itself: kind, lines, the "
                                     "other part's lines, the distance between the path's parts\n";

TEST(MeshSelfCuts, TheReportListsEveryPlaceWithItsLinesKindAndDistance)
{
    // Over an old report, under a plain name and one beyond ASCII, given in UTF-8 everywhere.
    for (const std::string report : {"cuts.txt", "cuts-\xc3\xa4\xe2\x82\xac.txt"})
    {
        Scratch scratch;
        scratch.file("path.txt", cutting);
        scratch.file(report, "old");
        const Finished run =
            runMesh({"--report", report, "-o", "out.stl", "path.txt"}, scratch.dir());
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(readFile(scratch / report), std::string(reportHeader) + "near\t1-2\t3-4\t0\n"
                                                                          "near\t1-2\t5-6\t0.9\n"
                                                                          "ball\t2\t2\t0\n"
                                                                          "near\t2-3\t5-6\t0.9\n");
        EXPECT_EQ(scratch.names(), (Names{report, "out.stl", "path.txt"}));
    }
}

TEST(MeshSelfCuts, StrictWritesNoMeshWhereTheTubeCutsItselfAndOneWhereItDoesNot)
{
    Scratch scratch;
    scratch.file("path.txt", cutting);
    const Finished cut =
        runMesh({"--strict", "--report", "cuts.txt", "-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(cut.code, 2);
    EXPECT_NE(cut.err.find("path.txt: the tube cuts itself at 4 places; --strict writes no mesh\n"),
              std::string::npos)
        << cut.err;
    EXPECT_EQ(scratch.names(), (Names{"cuts.txt", "path.txt"}));

    scratch.file("path.txt", "0 0 0\n4 0 0\n4 4 0\n0 4 1.1\n");
    const Finished sound =
        runMesh({"--strict", "--report", "cuts.txt", "-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(sound.code, 0) << sound.err;
    EXPECT_EQ(sound.err, "");
    EXPECT_EQ(readFile(scratch / "cuts.txt"), reportHeader);
}

TEST(MeshSelfCuts, AReportThatCannotBeWrittenIsAnIoErrorAndNoMesh)
{
    Scratch scratch;
    scratch.file("path.txt", cutting);
    const Finished run =
        runMesh({"--report", "no/such/cuts.txt", "-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 1);
    // Each system's own words for the folder that is not there.
    const std::string missing = onWindows ? "Path not found" : "No such file or directory";
    EXPECT_NE(run.err.find("tubesweep-mesh: cannot create a file in no/such: " + missing + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(scratch.names(), Names{"path.txt"});
}

} // namespace
