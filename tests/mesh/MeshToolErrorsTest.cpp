// What tubesweep-mesh says and leaves behind when it cannot do its work: one line naming the
// file and line, the status that tells usage and input from I/O, and an existing OUT untouched.
#include "ToolRun.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace meshtool;
using Names = std::vector<std::string>;

constexpr const char* hint = "Try 'tubesweep-mesh --help' for more information.\n";

TEST(MeshToolUsage, HelpShowsHowToRunIt)
{
    Scratch scratch;
    const Finished run = runMesh({"--help"}, scratch.dir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: tubesweep-mesh [options] -o OUT PATHFILE\n", 0), 0u);
    for (const char* option : {"--output OUT", "--demo", "--ascii", "--radius R", "--sides N",
                               "--no-caps", "--closed", "--uv", ".stl", ".obj", ".ply"})
    {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST(MeshToolUsage, EveryUsageErrorSaysWhatAndPointsToHelp)
{
    Scratch scratch;
    const auto path = scratch.file("p.txt", "0 0 0\n1 0 0\n");
    const std::string p = path.string();
    const struct
    {
        Names args;
        const char* message;
    } cases[] = {
        {{p}, "no output: give -o OUT"},
        {{"-o", "a.stl"}, "no PATHFILE: give one, - for standard input, or --demo"},
        {{"-o", "a.stl", p, p}, "more than one PATHFILE"},
        {{"-o", "a.stl", "--demo", p}, "--demo takes no PATHFILE"},
        {{"-o", "a.off", p}, "cannot tell the format of a.off: name it .stl, .obj or .ply"},
        {{"-o", "stl", p}, "cannot tell the format of stl: name it .stl, .obj or .ply"},
        {{"-o", "a.stl", "--frobnicate", p}, "unknown option --frobnicate"},
        {{"-o", "a.stl", p, "--sides", "2"},
         "--sides needs a whole number from 3 to 65536, not '2'"},
        {{"-o", "a.stl", p, "--sides=65537"},
         "--sides needs a whole number from 3 to 65536, not '65537'"},
        {{"-o", "a.stl", p, "--sides", "8.5"},
         "--sides needs a whole number from 3 to 65536, not '8.5'"},
        {{"-o", "a.stl", p, "--radius", "0"}, "--radius needs a positive number, not '0'"},
        {{"-o", "a.stl", p, "--radius", "nan"}, "--radius needs a positive number, not 'nan'"},
        {{"-o", "a.stl", p, "--radius"}, "--radius needs a value"},
        {{"-o", "a.stl", p, "--uv"},
         "--uv needs an OBJ or PLY output: STL has no texture coordinates"},
        {{"-o", "a.stl", p, "--closed=yes"}, "--closed takes no value"},
    };
    for (const auto& c : cases)
    {
        const Finished run = runMesh(c.args, scratch.dir());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, std::string("tubesweep-mesh: ") + c.message + "\n" + hint);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(scratch.names(), Names{"p.txt"});
}

TEST(MeshToolInput, EveryBadPathGetsOneLineNamingFileAndLineAndStatusTwo)
{
    Scratch scratch;
    const struct
    {
        const char* text;
        const char* message;
        bool closed;
    } cases[] = {
        {"0 0 0\n1 0\n", "path.txt:2: expected 3 or 4 numbers\n", false},
        {"0 0 0\n1 0 nan\n", "path.txt:2: a number that is not finite\n", false},
        {"# r\n0 0 0 1\n1 0 0 -2\n", "path.txt:3: the radius must be positive\n", false},
        {"1 1 1\n1 1 1\n",
         "path.txt:2: warning: the point repeats the one before; dropped\n"
         "path.txt: fewer than two distinct points\n",
         false},
        {"0 0 0\n0 1 0\n0 2 0\n",
         "path.txt: a closed path needs three points that are not on one line\n", true},
    };
    for (const auto& c : cases)
    {
        scratch.file("path.txt", c.text);
        Names args = {"-o", "out.stl", "path.txt"};
        if (c.closed)
        {
            args.push_back("--closed");
        }
        const Finished run = runMesh(args, scratch.dir());
        EXPECT_EQ(run.status, 2) << c.text;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(scratch.names(), Names{"path.txt"}) << c.text;
    }
}

TEST(MeshToolInput, WarnsAboutRepeatedPointsAndSharpJointsAndStillWrites)
{
    Scratch scratch;
    scratch.file("path.txt", "0 0 0\n1 0 0\n1 0 0\n1 0.3 0\n");
    const Finished run = runMesh({"-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "path.txt:3: warning: the point repeats the one before; dropped\n"
                       "path.txt:2: warning: the joint is too sharp for a mitre or an arc within "
                       "its segments: a ball joint, where the tube overlaps itself\n");
    EXPECT_EQ(scratch.names(), (Names{"out.stl", "path.txt"}));
}

TEST(MeshToolOutput, AFailedRunLeavesAnExistingOutAsItWasAndNoTemporaryFile)
{
    Scratch scratch;
    scratch.file("good.txt", "0 0 0\n0 0 1\n");
    scratch.file("bad.txt", "0 0 0\n0 0 x\n");
    const std::string before = "the user's own mesh\n";
    scratch.file("out.stl", before);
    std::filesystem::create_directory(scratch / "folder.stl");
    const struct
    {
        Names args;
        int status;
        const char* shellPrefix;
        const char* message;
    } cases[] = {
        {{"-o", "out.stl", "bad.txt"}, 2, "", "bad.txt:2: expected 3 or 4 numbers\n"},
        {{"-o", "out.stl", "missing.txt"},
         1,
         "",
         "tubesweep-mesh: cannot open missing.txt: No such file or directory\n"},
        {{"-o", "nowhere/out.stl", "good.txt"},
         1,
         "",
         "tubesweep-mesh: cannot create a file in nowhere: No such file or directory\n"},
        {{"-o", "folder.stl", "good.txt"},
         1,
         "",
         "tubesweep-mesh: cannot write folder.stl: Is a directory\n"},
        // A full disk, as far as the program can tell: writes beyond 1 KiB fail.
        {{"-o", "out.stl", "--demo"},
         1,
         "trap '' XFSZ; ulimit -f 2;",
         "tubesweep-mesh: cannot write out.stl: File too large\n"},
    };
    for (const auto& c : cases)
    {
        const Finished run = Started(c.args, scratch.dir(), "/dev/null", c.shellPrefix).wait();
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(readFile(scratch / "out.stl"), before);
        EXPECT_EQ(scratch.names(), (Names{"bad.txt", "folder.stl", "good.txt", "out.stl"}));
        EXPECT_TRUE(std::filesystem::is_empty(scratch / "folder.stl"));
    }
}

// A straight path of `points` points, one unit apart.
std::string straightPath(int points)
{
    std::string text;
    for (int i = 0; i < points; ++i)
    {
        text += "0 0 " + std::to_string(i) + "\n";
    }
    return text;
}

TEST(MeshToolOutput, AMeshTooLargeForItsFormatNamesOutAndLeavesItAsItWas)
{
    Scratch scratch;
    // With 65536 sides, just over 2^32 triangles, and just over 2^32 vertices: each run stops
    // before its first triangle.
    scratch.file("short.txt", straightPath(32769));
    scratch.file("long.txt", straightPath(65537));
    const std::string before = "the user's own mesh\n";
    scratch.file("big.stl", before);
    scratch.file("big.ply", before);
    const struct
    {
        Names args;
        const char* message;
    } cases[] = {
        {{"-o", "big.stl", "short.txt"},
         "tubesweep-mesh: cannot write big.stl: binary STL holds at most 4294967295 triangles, "
         "this mesh has 4295098368; write OBJ or ASCII STL\n"},
        {{"--ascii", "-o", "big.ply", "long.txt"},
         "tubesweep-mesh: cannot write big.ply: PLY holds at most 4294967295 vertices, this mesh "
         "has 4295163906; write STL\n"},
    };
    for (const auto& c : cases)
    {
        Names args = c.args;
        args.insert(args.end(), {"--sides", "65536"});
        const Finished run = runMesh(args, scratch.dir());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(readFile(scratch / "big.stl"), before);
        EXPECT_EQ(readFile(scratch / "big.ply"), before);
        EXPECT_EQ(scratch.names(), (Names{"big.ply", "big.stl", "long.txt", "short.txt"}));
    }
}

TEST(MeshToolOutput, RunningOutOfMemoryEndsWithAMessageAndStatusOneAndNoTemporaryFile)
{
#ifdef TUBESWEEP_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer maps more address space than a limit that starves the tool";
#endif
    Scratch scratch;
    const std::string before = "the user's own mesh\n";
    scratch.file("out.stl", before);
    // A path that never ends its line grows that line until an allocation fails, long after
    // the temporary file is made; the tool itself needs about 11 MB.
    const Finished run = Started({"-o", "out.stl", "-"}, scratch.dir(), "/dev/null",
                                 "ulimit -v 65536; yes 1 | tr -d '\\n' |")
                             .wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tubesweep-mesh: out of memory\n");
    EXPECT_EQ(readFile(scratch / "out.stl"), before);
    EXPECT_EQ(scratch.names(), Names{"out.stl"});
}

TEST(MeshToolOutput, AnInterruptedRunLeavesAnExistingOutAsItWasAndNoTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        Scratch scratch;
        const std::string before = "the user's own mesh\n";
        scratch.file("out.ply", before);
        Started started = Started::waitingForInput({"-o", "out.ply", "-"}, scratch.dir());
        // The temporary file comes first; the program then waits for its path.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scratch.names().size() < 4 && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(scratch.names().size(), 4u)
            << "no temporary file beside .stdout, .stderr, out.ply";
        started.signal(signal);
        const Finished run = started.wait();
        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(readFile(scratch / "out.ply"), before);
        EXPECT_EQ(scratch.names(), Names{"out.ply"});
    }
}

TEST(MeshToolOutput, ASuccessfulRunReplacesOutWithAFileOthersCanRead)
{
    Scratch scratch;
    scratch.file("out.obj", "old\n");
    const Finished run = runMesh({"-o", "out.obj", "--demo"}, scratch.dir());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.names(), Names{"out.obj"});
    const auto permissions = std::filesystem::status(scratch / "out.obj").permissions();
    EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
    EXPECT_EQ(readFile(scratch / "out.obj").rfind("# tubesweep-mesh\n", 0), 0u);
}

} // namespace
