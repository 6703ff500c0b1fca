// What tubesweep-mesh says and leaves behind when it cannot do its work: one line naming the
// file and line, the status that tells usage and input from I/O, and an existing OUT untouched.
#include "ToolRun.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

using namespace meshtool;
using Names = std::vector<std::string>;

// The tests run the tool as a child process in a Scratch directory and compare its exit status,
// its standard error, mostly to the letter, and often the names left in the directory. runMesh
// serves plain runs; Started serves those that need a shell prefix or must be caught halfway. For
// the latter, startedReading holds a run at a known point, after which the test sends a signal or
// more of the path. meshOf makes the reference bytes for tests that ask whether the mesh itself
// came out unchanged. Where Windows differs, onWindows skips a test or loosens a comparison.
constexpr const char* hint = "Try 'tubesweep-mesh --help' for more information.\n";

// A message that ends with the system's reason. Windows words its reasons its own way (and wine
// its own again), so there the message is compared up to the reason, which must be there.
void expectEndingInReason(const std::string& said, const std::string& expected)
{
    if (!onWindows)
    {
        EXPECT_EQ(said, expected);
        return;
    }
    // The reason starts after the last colon and space, so `expected` must hold one. For
    // "tubesweep-mesh: cannot open missing.txt: No such file or directory" the part compared ends
    // with "missing.txt: ".
    const std::size_t reason = expected.rfind(": ") + 2;
    EXPECT_EQ(said.substr(0, reason), expected.substr(0, reason));
    // At least one character of reason must stand before the closing line break.
    EXPECT_GT(said.size(), reason + 1) << said;
    // The first line break is also the last character, so the message is exactly one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST(MeshToolUsage, HelpShowsHowToRunIt)
{
    Scratch scratch;
    const Finished run = runMesh({"--help"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    // rfind with position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(run.out.rfind("Usage: tubesweep-mesh [options] -o OUT PATHFILE...\n", 0), 0u);
    // What stops a run, and what leaves its temporary file, in each system's words.
    const char* stop = onWindows ? "Ctrl+C" : "SIGKILL";
    for (const char* option :
         {"--output OUT", "--demo",   "--ascii",        "--radius R",    "--sides N",
          "--no-caps",    "--closed", "--uv",           "--up X,Y,Z",    "--twist DEG",
          ".stl",         ".obj",     ".ply",           ".OUT.XXXXXX",   stop,
          "--jobs N",     "--swc",    "--min-radius R", "starts with >", "helix.txt#0"})
    {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
}

TEST(MeshToolUsage, EveryUsageErrorSaysWhatAndPointsToHelp)
{
    Scratch scratch;
    // A path that is good in itself, so that a refusal can come only from the options.
    const auto path = scratch.file("p.txt", "0 0 0\n1 0 0\n");
    const std::string p = path.string();
    // Among the values are the near misses: 65537 is one past the most sides, "stl" has no dot and
    // so no extension, -0 and 0e9 are both zero, and 1e999 is beyond a double's range.
    const struct
    {
        Names args;
        // Only the part that differs; the program's name before it and the hint after it are added
        // in the loop.
        const char* message;
    } cases[] = {
        {{p}, "no output: give -o OUT"},
        {{"-o", "a.stl"}, "no PATHFILE: give one, - for standard input, or --demo"},
        {{"-o", "a.stl", "--demo", p}, "--demo takes no PATHFILE"},
        {{"-o", "a.stl", "--jobs", "0", p}, "--jobs needs a whole number from 1 to 1024, not '0'"},
        {{"-o", "a.stl", "--min-radius", "x", p},
         "--min-radius needs a number of at least 1.97e-31, not 'x'"},
        {{"-o", "a.stl", "--closed", "--swc", p}, "--closed cannot close an SWC tree"},
        {{"-o", "a.off", p}, "cannot tell the format of a.off: name it .stl, .obj, .ply or .glb"},
        {{"-o", "stl", p}, "cannot tell the format of stl: name it .stl, .obj, .ply or .glb"},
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
         "--uv needs an OBJ, PLY or GLB output: STL has no texture coordinates"},
        {{"-o", "a.ply", p, "--quantize"},
         "--quantize needs a GLB output: PLY has no quantised form"},
        {{"-o", "a.obj", p, "--quantize=16"}, "--quantize takes no value"},
        {{"-o", "a.stl", p, "--closed=yes"}, "--closed takes no value"},
        {{"-o", "a.stl", p, "--up", "0,0,0"}, "--up 0,0,0 points nowhere: give a direction"},
        {{"-o", "a.stl", p, "--up=0,-0,0e9"}, "--up 0,-0,0e9 points nowhere: give a direction"},
        {{"-o", "a.stl", p, "--up", "0,1"}, "--up needs three numbers X,Y,Z, not '0,1'"},
        {{"-o", "a.stl", p, "--up", "0,1,2,3"}, "--up needs three numbers X,Y,Z, not '0,1,2,3'"},
        {{"-o", "a.stl", p, "--up", "1,nan,0"}, "--up needs three numbers X,Y,Z, not '1,nan,0'"},
        {{"-o", "a.stl", p, "--up", "1e999,0,0"},
         "--up needs three numbers X,Y,Z, not '1e999,0,0'"},
        {{"-o", "a.stl", p, "--up", "0 0 1"}, "--up needs three numbers X,Y,Z, not '0 0 1'"},
        {{"-o", "a.stl", p, "--twist", "inf"}, "--twist needs a number of degrees, not 'inf'"},
        {{"-o", "a.stl", p, "--twist", "90deg"}, "--twist needs a number of degrees, not '90deg'"},
        {{"-o", "a.stl", p, "--twist"}, "--twist needs a value"},
    };
    for (const auto& c : cases)
    {
        const Finished run = runMesh(c.args, scratch.dir());
        EXPECT_EQ(run.code, 2) << c.message;
        // The whole of standard error is compared, so a second complaint or a stray warning would
        // fail too.
        EXPECT_EQ(run.err, std::string("tubesweep-mesh: ") + c.message + "\n" + hint);
        EXPECT_EQ(run.out, "");
    }
    // One look after the loop is enough, because the cases share the directory and whatever one of
    // them left would still be there.
    EXPECT_EQ(scratch.names(), Names{"p.txt"});
}

TEST(MeshToolInput, EveryBadPathGetsOneLineNamingFileAndLineAndStatusTwo)
{
    Scratch scratch;
    const struct
    {
        const char* text;
        // All that standard error must hold, warnings included. In the fourth case the repeated
        // point is dropped with a warning first, and the one point left is then too few.
        const char* message;
        // Three points on one line make a good open path, so that case fails only with --closed.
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
        // The path is given by its bare name, since messages repeat the name as it was given.
        Names args = {"-o", "out.stl", "path.txt"};
        if (c.closed)
        {
            args.push_back("--closed");
        }
        const Finished run = runMesh(args, scratch.dir());
        EXPECT_EQ(run.code, 2) << c.text;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(scratch.names(), Names{"path.txt"}) << c.text;
    }
}

TEST(MeshToolInput, WarnsAboutRepeatedPointsAndSharpJointsAndStillWrites)
{
    Scratch scratch;
    scratch.file("path.txt", "0 0 0\n1 0 0\n1 0 0\n1 0.3 0\n");
    const Finished run = runMesh({"-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    // The order is fixed as well: what is noticed while reading comes before what is noticed while
    // sweeping.
    EXPECT_EQ(run.err, "path.txt:3: warning: the point repeats the one before; dropped\n"
                       "path.txt:2: warning: the joint is too sharp for a mitre or an arc within "
                       "its segments: a ball joint, where the tube overlaps itself\n");
    EXPECT_EQ(scratch.names(), (Names{"out.stl", "path.txt"}));
}

TEST(MeshToolInput, WarnsWhereTheFrameCannotBeWhatItsOptionsAsk)
{
    Scratch scratch;
    // Up the z axis through lines 2 and 3, then off it; a square, whose frame comes round as it
    // left, twisted by 100 degrees: the nearest whole steps of 45 are 90.
    scratch.file("rising.txt", "# up\n0 0 0\n0 0 2\n0 0 4\n2 0.5 5\n4 0 5\n");
    scratch.file("square.txt", "0 0 0\n4 0 0\n4 4 0\n0 4 0\n");
    // A profile is taken to map onto itself by a whole turn only, however regular it looks.
    scratch.file("section.txt", "-1 -1\n1 -1\n1 1\n-1 1\n");
    // A closed loop's twist goes to the nearest multiple of 360 degrees over the section's
    // symmetry. With 8 sides, 100 / 45 = 2.2 goes to 2 steps, 90 degrees, and -70 / 45 = -1.6 goes
    // to -2 steps, -90. With a profile the step is 360, so 100 goes to 0.
    const struct
    {
        Names args;
        const char* warning;
    } cases[] = {
        {{"--up", "0,0,3", "rising.txt"},
         "rising.txt: warning: the path runs within 1° of --up at lines 2, 3: the frame carried "
         "from the joint before is kept there\n"},
        {{"--closed", "--sides", "8", "--twist", "100", "square.txt"},
         "square.txt: warning: --twist 100 on a closed loop: twisted by 90° so that with the "
         "loop's own turn of the frame (0°) the seam closes on the section turned by 90°, a "
         "multiple of 360°/8\n"},
        {{"--closed", "--sides", "8", "--up", "0,0,1", "--twist", "-70", "square.txt"},
         "square.txt: warning: --twist -70 on a closed loop: twisted by -90° so that with the "
         "loop's own turn of the frame (0°) the seam closes on the section turned by -90°, a "
         "multiple of 360°/8\n"},
        {{"--closed", "--profile", "section.txt", "--twist", "100", "square.txt"},
         "square.txt: warning: --twist 100 on a closed loop: twisted by 0° so that with the "
         "loop's own turn of the frame (0°) the seam closes on the section turned by 0°, a "
         "multiple of 360°/1\n"},
    };
    for (const auto& c : cases)
    {
        Names args = {"-o", "out.stl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Finished run = runMesh(args, scratch.dir());
        // A warning leaves the status at 0, even where the twist made is not the twist asked for.
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, c.warning);
    }
}

TEST(MeshToolOutput, AFailedRunLeavesAnExistingOutAsItWasAndNoTemporaryFile)
{
    Scratch scratch;
    scratch.file("good.txt", "0 0 0\n0 0 1\n");
    scratch.file("bad.txt", "0 0 0\n0 0 x\n");
    const std::string before = "the user's own mesh\n";
    scratch.file("out.stl", before);
    // A directory under OUT's name cannot be replaced by a file, which gives a failure that a good
    // path and a good folder do not prevent.
    std::filesystem::create_directory(scratch / "folder.stl");
    const struct
    {
        Names args;
        // 2 for a fault in the input, 1 for a failure of the system to open, create or write.
        int status;
        // Shell text put before the command. An ignored signal stays ignored across exec, so with
        // XFSZ trapped to nothing the write past the limit returns an error instead of ending the
        // process.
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
        EXPECT_EQ(run.code, c.status) << c.message;
        expectEndingInReason(run.err, c.message);
        EXPECT_EQ(readFile(scratch / "out.stl"), before);
        // The same four names after each case: no new file, and none of the old ones gone.
        EXPECT_EQ(scratch.names(), (Names{"bad.txt", "folder.stl", "good.txt", "out.stl"}));
        // The listing above shows only the folder's name, so its inside is looked at separately.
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

// The counts go past 32 bits on purpose: the tool must compute them in a wider type and refuse
// before writing, or they would wrap round to small numbers that look fine.
TEST(MeshToolOutput, AMeshTooLargeForItsFormatNamesOutAndLeavesItAsItWas)
{
    Scratch scratch;
    // With 65536 sides, just over 2^32 triangles, and just over 2^32 vertices: each run stops
    // before its first triangle.
    scratch.file("short.txt", straightPath(32769));
    // A ring for each point and two cap centres: 65537 * 65536 + 2 = 4295032834 vertices, where
    // 2^32 - 1 is the most allowed.
    scratch.file("long.txt", straightPath(65537));
    const std::string before = "the user's own mesh\n";
    scratch.file("big.stl", before);
    scratch.file("big.ply", before);
    // For short.txt, 32768 segments and the two caps, which together count as one more, give 32769
    // * 2 * 65536 = 4295098368 triangles. The PLY case is in text form to show that the limit is
    // not one of the binary form alone.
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
         "has 4295032834; write OBJ or ASCII STL\n"},
    };
    for (const auto& c : cases)
    {
        Names args = c.args;
        args.insert(args.end(), {"--sides", "65536"});
        const Finished run = runMesh(args, scratch.dir());
        // Status 2, as for bad input: the disk did not fail, the request cannot be met in this
        // format.
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(readFile(scratch / "big.stl"), before);
        EXPECT_EQ(readFile(scratch / "big.ply"), before);
        EXPECT_EQ(scratch.names(), (Names{"big.ply", "big.stl", "long.txt", "short.txt"}));
    }
}

TEST(MeshToolOutput, RunningOutOfMemoryEndsWithAMessageAndStatusOneAndNoTemporaryFile)
{
    // The limit is set on the shell and so reaches whatever it starts; where the process needs
    // more than that just to begin, the test would tell nothing about the tool.
    if (onWindows)
    {
        GTEST_SKIP() << "wine itself reserves more address space than the limit allows";
    }
#ifdef TUBESWEEP_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer maps more address space than a limit that starves the tool";
#endif
    Scratch scratch;
    const std::string before = "the user's own mesh\n";
    scratch.file("out.stl", before);
    // A path that never ends grows until an allocation fails, long after the temporary file
    // is made; the tool itself needs about 11 MB.
    const Finished run = Started({"-o", "out.stl", "-"}, scratch.dir(), "/dev/null",
                                 "ulimit -v 65536; awk 'BEGIN { for (;;) print 0, 0, ++z }' |")
                             .wait();
    // An exit status and not a signal: the failed allocation has to be caught and reported. The
    // limit counts in KiB, so 65536 is 64 MiB, well above what the tool needs to start.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tubesweep-mesh: out of memory\n");
    EXPECT_EQ(readFile(scratch / "out.stl"), before);
    EXPECT_EQ(scratch.names(), Names{"out.stl"});
}

// A run reading its path from the test, past the point where its temporary file is made: the
// warning about a repeated point comes only once it reads the path.
Started startedReading(const Scratch& scratch, const Names& args, const std::string& prefix = "")
{
    // On return the run has read one distinct point and waits for more. A caller that wants it to
    // succeed must send a different point, such as "0 0 1".
    Started started = Started::talking(args, scratch.dir(), prefix);
    started.send("0 0 0\n0 0 0\n");
    // Reading this line is what makes the test wait; without it a signal could arrive before the
    // temporary file exists. EXPECT and not ASSERT, because ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_EQ(started.errorLine(),
              "<stdin>:2: warning: the point repeats the one before; dropped\n");
    return started;
}

// The temporary file of OUT, named as --help says: a dot, OUT's name, a dot and six characters.
bool isTemporaryOf(const std::string& name, const std::string& out)
{
    // Two dots and six characters make the 8: for out.ply, 7 + 8 = 15, as in ".out.ply.abcdef".
    // Only the length of the last part is checked, not its characters.
    return name.size() == out.size() + 8 && name.rfind("." + out + ".", 0) == 0;
}

struct StoppingSignal
{
    int number;
    // Without the SIG, which PrintTo puts back; it also serves as the end of the test's name.
    const char* name;
};

void PrintTo(const StoppingSignal& signal, std::ostream* out)
{
    *out << "SIG" << signal.name;
}

class MeshToolSignals : public ::testing::TestWithParam<StoppingSignal>
{
};

TEST_P(MeshToolSignals, ASignalThatEndsTheRunTakesTheTemporaryFileAndLeavesOutAsItWas)
{
    // SIGINT still runs there, with its own expected status below.
    if (onWindows && GetParam().number != SIGINT)
    {
        GTEST_SKIP() << "Windows has no POSIX signals; wine turns SIGINT into the Ctrl+C event";
    }
    Scratch scratch;
    const std::string before = "the user's own mesh\n";
    scratch.file("out.ply", before);
    Started started = startedReading(scratch, {"-o", "out.ply", "-"});
    const Names running = scratch.names();
    // ASSERT, since the next line indexes the list. The names come sorted, and ".out.ply." sorts
    // before ".stdout", so the temporary file is the first.
    ASSERT_EQ(running.size(), 3u); // .stdout and out.ply beside it
    EXPECT_TRUE(isTemporaryOf(running[0], "out.ply")) << running[0];
    started.signal(GetParam().number);
    // The input is left open, so the run cannot end merely by coming to the end of its path.
    const Finished run = started.waitWithInputOpen();
    // STATUS_CONTROL_C_EXIT, of which wine's exit status keeps the low byte.
    EXPECT_EQ(run.code, onWindows ? 0x3a : -1);
    // The run must die of the signal itself after cleaning up, not exit with a status of its own,
    // so that a calling shell sees what stopped it.
    EXPECT_EQ(run.signal, onWindows ? 0 : GetParam().number);
    EXPECT_EQ(readFile(scratch / "out.ply"), before);
    // The .stdout seen during the run is gone as well once it has finished.
    EXPECT_EQ(scratch.names(), Names{"out.ply"});
}

// Every signal whose default action ends a process, but those no handler sees (KILL, STOP) and
// those that report the program's own fault (SEGV, BUS, FPE, ILL, ABRT, SYS, TRAP).
INSTANTIATE_TEST_SUITE_P(
    EveryOneFromOutside, MeshToolSignals,
    ::testing::Values(StoppingSignal{SIGHUP, "HUP"}, StoppingSignal{SIGINT, "INT"},
                      StoppingSignal{SIGQUIT, "QUIT"}, StoppingSignal{SIGTERM, "TERM"},
                      StoppingSignal{SIGPIPE, "PIPE"}, StoppingSignal{SIGALRM, "ALRM"},
                      StoppingSignal{SIGUSR1, "USR1"}, StoppingSignal{SIGUSR2, "USR2"},
                      StoppingSignal{SIGPROF, "PROF"}, StoppingSignal{SIGVTALRM, "VTALRM"},
                      StoppingSignal{SIGXCPU, "XCPU"}, StoppingSignal{SIGXFSZ, "XFSZ"},
                      StoppingSignal{SIGIO, "IO"}, StoppingSignal{SIGPWR, "PWR"},
                      StoppingSignal{SIGSTKFLT, "STKFLT"}, StoppingSignal{SIGRTMIN, "RTMIN"},
                      StoppingSignal{SIGRTMAX, "RTMAX"}),
    [](const ::testing::TestParamInfo<StoppingSignal>& info) { return info.param.name; });

TEST(MeshToolOutput, ASignalTheRunBringsOnItselfTakesTheTemporaryFileToo)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows has no SIGPIPE or SIGXFSZ: a write that fails is an error, as "
                        "in AFailedRunLeavesAnExistingOutAsItWasAndNoTemporaryFile";
    }
    const std::string before = "the user's own mesh\n";
    {
        // Standard error read by a program that has gone, as with `2>&1 | head -1`.
        Scratch scratch;
        // OUT exists beforehand in both halves, to show that neither a broken pipe nor a size
        // limit touches it. Each half has its own directory.
        scratch.file("out.ply", before);
        Started started = startedReading(scratch, {"-o", "out.ply", "-"});
        // With nobody left to read the pipe, the next write to standard error raises SIGPIPE.
        started.stopReadingErrors();
        // A third equal point, sent only to provoke that next warning. Without it the tool would
        // have nothing to write and the pipe would go unnoticed.
        started.send("0 0 0\n");
        const Finished run = started.wait();
        EXPECT_EQ(run.signal, SIGPIPE);
        EXPECT_EQ(scratch.names(), Names{"out.ply"});
        EXPECT_EQ(readFile(scratch / "out.ply"), before);
    }
    {
        // A file-size limit met while writing.
        Scratch scratch;
        scratch.file("out.ply", before);
        const Finished run =
            Started({"-o", "out.ply", "--demo"}, scratch.dir(), "/dev/null", "ulimit -f 2;").wait();
        // Here the signal keeps its default action and ends the run. With XFSZ ignored by the
        // caller, the same limit gives "File too large" and status 1 instead.
        EXPECT_EQ(run.signal, SIGXFSZ);
        EXPECT_EQ(scratch.names(), Names{"out.ply"});
        EXPECT_EQ(readFile(scratch / "out.ply"), before);
    }
}

TEST(MeshToolOutput, ASignalTheCallerIgnoresStaysIgnored)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows has no signals to ignore: a Ctrl+C the caller ignores is a "
                        "console flag, with which no handler is called";
    }
    Scratch scratch;
    // Ignoring is inherited by the tool. It must therefore look at what it was given before
    // setting a handler of its own, or a caller such as nohup would lose its effect.
    Started started = startedReading(scratch, {"-o", "out.ply", "-"}, "trap '' USR1 TERM;");
    // Discarded as it is sent: nothing is left to arrive later.
    started.signal(SIGUSR1);
    started.signal(SIGTERM);
    // The second distinct point, which makes the path long enough to be swept.
    started.send("0 0 1\n");
    const Finished run = started.wait();
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(scratch.names(), Names{"out.ply"});
}

TEST(MeshToolOutput, ASuccessfulRunReplacesOutWithAFileOthersCanRead)
{
    Scratch scratch;
    scratch.file("out.obj", "old\n");
    const Finished run = runMesh({"-o", "out.obj", "--demo"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(scratch.names(), Names{"out.obj"});
    const auto permissions = std::filesystem::status(scratch / "out.obj").permissions();
    // A temporary file is commonly made readable by its owner alone; moved into place like that,
    // it would fail here.
    EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
    EXPECT_EQ(readFile(scratch / "out.obj").rfind("# tubesweep-mesh\n", 0), 0u);
}

// A short path with a warning, and the mesh the tool makes of it with nothing in its way.
constexpr const char* warnedPath = "0 0 0\n1 0 0\n1 0 0\n1 0 2\n";

// Callers compare whole files with this, so the bytes must not depend on the name of the path or
// of OUT.
std::string meshOf(const Scratch& scratch, const std::string& extension)
{
    scratch.file("reference.txt", warnedPath);
    const std::string name = "reference." + extension;
    EXPECT_EQ(runMesh({"-o", name, "reference.txt"}, scratch.dir()).code, 0);
    const std::string mesh = readFile(scratch / name);
    // Both files go again, or they would turn up in the caller's listing of the directory. A test
    // must not use the name "reference" for its own files.
    std::filesystem::remove(scratch / name);
    std::filesystem::remove(scratch / "reference.txt");
    return mesh;
}

TEST(MeshToolStreams, AClosedOrFullStandardStreamFailsAsItWouldAndNoFileTakesItsPlace)
{
    Scratch scratch;
    const std::string mesh = meshOf(scratch, "ply");
    scratch.file("path.txt", warnedPath);
    const struct
    {
        // Closes or redirects one standard stream before the tool starts. The system gives a newly
        // opened file the lowest free number, so with 2 closed the mesh file could become number 2
        // and receive the warnings.
        const char* shellPrefix;
        Names args;
        int status;
        const char* message;
    } cases[] = {
        // The warnings go nowhere, and not into the mesh.
        {"exec 2>&-;", {"-o", "out.ply", "path.txt"}, 0, ""},
        {"exec 0<&-;",
         {"-o", "out.ply", "-"},
         1,
         "tubesweep-mesh: cannot read <stdin>: Bad file descriptor\n"},
        {"exec 1>&-;",
         {"--help"},
         1,
         "tubesweep-mesh: cannot write standard output: Bad file descriptor\n"},
        {"exec 1>/dev/full;",
         {"--help"},
         1,
         "tubesweep-mesh: cannot write standard output: No space left on device\n"},
    };
    for (const auto& c : cases)
    {
        const Finished run = Started(c.args, scratch.dir(), "/dev/null", c.shellPrefix).wait();
        EXPECT_EQ(run.code, c.status) << c.shellPrefix;
        // An empty message has no reason to split off, so it cannot go through
        // expectEndingInReason.
        if (*c.message)
        {
            expectEndingInReason(run.err, c.message);
        }
        else
        {
            EXPECT_EQ(run.err, "");
        }
        if (c.status == 0)
        {
            // EXPECT_TRUE on the comparison, so that a failure does not print two binary meshes.
            EXPECT_TRUE(readFile(scratch / "out.ply") == mesh) << c.shellPrefix;
        }
        // Does nothing where the case wrote no file; where it did, the listing that follows is the
        // same for all cases.
        std::filesystem::remove(scratch / "out.ply");
        EXPECT_EQ(scratch.names(), Names{"path.txt"}) << c.shellPrefix;
    }
}

TEST(MeshToolInput, APathFileWithCrlfLineEndsGivesTheMeshAndWarningsOfItsLfForm)
{
    Scratch scratch;
    const std::string mesh = meshOf(scratch, "ply");
    std::string crlf;
    for (const char c : std::string(warnedPath))
    {
        // Turns each line break into two characters and keeps the rest: "0 0 0\n" becomes "0 0
        // 0\r\n".
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    scratch.file("path.txt", crlf);
    const Finished run = runMesh({"-o", "out.ply", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "path.txt:3: warning: the point repeats the one before; dropped\n");
    EXPECT_TRUE(readFile(scratch / "out.ply") == mesh);
}

TEST(MeshToolOutput, NamesBeyondAsciiAreTakenAsGivenInUtf8)
{
    Scratch scratch;
    // Two bytes, three, and four: a character beyond UTF-16's first 65536.
    const std::string path = "p\xc3\xa4th\xe2\x82\xac.txt";
    // A \x escape takes in as many hex digits as follow it. Text put after one must not begin with
    // 0 to 9 or a to f, or it would be read as part of the byte.
    const std::string out = "\xc3\xbc\xf0\x9d\x84\x9e.obj";
    scratch.file(path, warnedPath);
    const Finished run = runMesh({"-o", out, path}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, path + ":3: warning: the point repeats the one before; dropped\n");
    // The listing is sorted by bytes, and p (0x70) comes before 0xc3.
    EXPECT_EQ(scratch.names(), (Names{path, out}));
    EXPECT_EQ(readFile(scratch / out).rfind("# tubesweep-mesh\n", 0), 0u);

    // An error has to give the name back in the same bytes, as the warning above does.
    const std::string missing = "\xe2\x9c\x97.txt";
    EXPECT_EQ(runMesh({"-o", out, missing}, scratch.dir()).err,
              "tubesweep-mesh: cannot open " + missing + ": No such file or directory\n");
}

TEST(MeshToolOutput, ADeviceNamedAsOutIsWrittenStraightInto)
{
    if (!onWindows)
    {
        GTEST_SKIP() << "POSIX devices are in "
                        "AFifoOrACharacterDeviceIsWrittenStraightIntoAndAnyOtherFileRefused";
    }
    Scratch scratch;
    scratch.file("path.txt", warnedPath);
    // NUL with any extension is the device on Windows.
    const Finished run = runMesh({"-o", "NUL.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "path.txt:3: warning: the point repeats the one before; dropped\n");
    // Neither a file called NUL.stl nor a temporary one was made.
    EXPECT_EQ(scratch.names(), Names{"path.txt"});
}

TEST(MeshToolInput, WarningsOfAKindAreShownUpToTenThenCountedInOneLine)
{
    Scratch scratch;
    std::string path = "0 0 0\n";
    std::string shown;
    for (int line = 2; line <= 26; ++line)
    {
        path += "0 0 0\n";
        if (line <= 11)
        {
            shown += "path.txt:" + std::to_string(line) +
                     ": warning: the point repeats the one before; dropped\n";
        }
    }
    const std::string more =
        "tubesweep-mesh: warning: ... and 15 more points that repeat the one before, dropped\n";
    // The last point differs, so this path is good. The second run leaves it out and fails after
    // the same warnings.
    scratch.file("path.txt", path + "0 0 1\n");
    Finished run = runMesh({"-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, shown + more);
    // A failed run counts them too, before the reason it failed.
    scratch.file("path.txt", path);
    run = runMesh({"-o", "out.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, shown + more + "path.txt: fewer than two distinct points\n");
}

TEST(MeshToolInput, AsciiForAFormatThatIsAlwaysTextIsSaidToChangeNothing)
{
    Scratch scratch;
    const std::string mesh = meshOf(scratch, "obj");
    scratch.file("path.txt", warnedPath);
    const Finished run = runMesh({"--ascii", "-o", "out.obj", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    // The warning about the option comes before those about the path, since it depends on the
    // options alone.
    EXPECT_EQ(run.err, "tubesweep-mesh: warning: OBJ is always text; --ascii changes nothing\n"
                       "path.txt:3: warning: the point repeats the one before; dropped\n");
    EXPECT_TRUE(readFile(scratch / "out.obj") == mesh);
}

TEST(MeshToolInput, AnEndlessLineIsRefusedNamingItsLine)
{
    Scratch scratch;
    // The shell prefix feeds the tool an endless row of 1s without a line break. A reader that
    // waited for the end of the line would take memory until none was left; the limit of 2^20
    // bytes stops it.
    const Finished run =
        Started({"-o", "out.stl", "-"}, scratch.dir(), "/dev/null", "yes 1 | tr -d '\\n' |").wait();
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "<stdin>:1: line longer than 1048576 bytes\n");
    EXPECT_EQ(scratch.names(), Names{});
}

namespace fs = std::filesystem;

fs::perms modeOf(const fs::path& path)
{
    // Does not follow a link, so for a link it gives the link's own mode and not that of its
    // target.
    return fs::symlink_status(path).permissions();
}

// An existing OUT passes its mode on whatever the umask: 0664 stays 0664 under 077. A new one gets
// 0666 less the umask: 027 leaves 0640 and 002 leaves 0664. The 0444 row shows that a read-only
// OUT is still replaced.
TEST(MeshToolOutput, AReplacedOutKeepsItsPermissionsAndANewOneGetsThoseTheUmaskAllows)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows has no permission bits: OUT gets those the folder gives new files";
    }
    const struct
    {
        int existing; // -1: no OUT before the run
        const char* umask;
        fs::perms expected;
    } cases[] = {
        {0600, "umask 022;", fs::perms(0600)}, {0664, "umask 077;", fs::perms(0664)},
        {0444, "umask 022;", fs::perms(0444)}, {-1, "umask 027;", fs::perms(0640)},
        {-1, "umask 002;", fs::perms(0664)},
    };
    for (const auto& c : cases)
    {
        Scratch scratch;
        scratch.file("path.txt", warnedPath);
        if (c.existing >= 0)
        {
            scratch.file("out.stl", "old\n");
            // Set outright, because a file just made has the mode that the test's own umask gave
            // it.
            fs::permissions(scratch / "out.stl", fs::perms(c.existing));
        }
        const Finished run =
            Started({"-o", "out.stl", "path.txt"}, scratch.dir(), "/dev/null", c.umask).wait();
        EXPECT_EQ(run.code, 0);
        // A failure prints the old mode in decimal: 0600 appears as 384.
        EXPECT_EQ(modeOf(scratch / "out.stl"), c.expected) << c.existing << " " << c.umask;
    }
}

TEST(MeshToolOutput, ALinkedOutIsWrittenThroughTheLinkAndAHardLinkKeepsTheOldFile)
{
    if (onWindows)
    {
        GTEST_SKIP() << "the Windows build replaces a link named OUT, as MoveFileExW does";
    }
    Scratch scratch;
    const std::string mesh = meshOf(scratch, "stl");
    scratch.file("path.txt", warnedPath);
    fs::create_directory(scratch / "meshes");
    scratch.file("meshes/kept.stl", "old\n");
    // An unusual mode, to show below that it is carried over through the links too.
    fs::permissions(scratch / "meshes/kept.stl", fs::perms(0600));
    // A link to a link to an existing file, and a link to a file not made yet.
    fs::create_symlink("meshes/kept.stl", scratch / "first.stl");
    fs::create_symlink("first.stl", scratch / "out.stl");
    fs::create_symlink("meshes/new.stl", scratch / "dangling.stl");
    // A second name for the same file, which tells replacing from overwriting: if the old file
    // were written into, this name would show the new mesh.
    fs::create_hard_link(scratch / "meshes/kept.stl", scratch / "hard.stl");
    for (const char* out : {"out.stl", "dangling.stl"})
    {
        EXPECT_EQ(runMesh({"-o", out, "path.txt"}, scratch.dir()).code, 0) << out;
        // The links themselves must survive; a file moved onto OUT's own name would take the
        // link's place.
        EXPECT_TRUE(fs::is_symlink(scratch / out)) << out;
    }
    EXPECT_TRUE(readFile(scratch / "meshes/kept.stl") == mesh);
    EXPECT_EQ(modeOf(scratch / "meshes/kept.stl"), fs::perms(0600));
    EXPECT_TRUE(readFile(scratch / "meshes/new.stl") == mesh);
    // Replaced by a new file: the other name of the old one still holds what it held.
    EXPECT_EQ(readFile(scratch / "hard.stl"), "old\n");
    // Lists the top directory alone, so the files in meshes do not appear by name.
    EXPECT_EQ(scratch.names(),
              (Names{"dangling.stl", "first.stl", "hard.stl", "meshes", "out.stl", "path.txt"}));
}

TEST(MeshToolOutput, AFifoOrACharacterDeviceIsWrittenStraightIntoAndAnyOtherFileRefused)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows has no FIFOs or POSIX devices: NUL is in "
                        "ADeviceNamedAsOutIsWrittenStraightInto";
    }
    Scratch scratch;
    const std::string mesh = meshOf(scratch, "stl");
    scratch.file("path.txt", warnedPath);
    ASSERT_EQ(::mkfifo((scratch / "fifo.stl").c_str(), 0600), 0);
    // Opening a FIFO for writing waits until someone reads it, so the reader has to be there
    // before the run starts.
    FifoReader reader(scratch / "fifo.stl");
    Finished run = runMesh({"-o", "fifo.stl", "path.txt"}, scratch.dir());
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(reader.finish() == mesh);
    // Still a FIFO: the mesh went through it and was not moved into its place as a regular file.
    EXPECT_EQ(fs::status(scratch / "fifo.stl").type(), fs::file_type::fifo);

    // Links to the devices, since making a device node takes privileges. The tool has to judge
    // what the link leads to.
    fs::create_symlink("/dev/null", scratch / "null.stl");
    fs::create_symlink("/dev/full", scratch / "full.stl");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (scratch / "socket.stl").string();
    // Strictly less, to leave room for the closing zero: copy below adds none, and the one there
    // comes from the structure having been zeroed.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // Binding is what creates the socket's file in the directory.
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct
    {
        const char* out;
        int status;
        // The socket case has no warning about the repeated point: it is refused before the path
        // is read. The full device fails only once the mesh is written, so there the warning comes
        // first.
        const char* message;
    } cases[] = {
        {"null.stl", 0, "path.txt:3: warning: the point repeats the one before; dropped\n"},
        {"full.stl", 1,
         "path.txt:3: warning: the point repeats the one before; dropped\n"
         "tubesweep-mesh: cannot write full.stl: No space left on device\n"},
        {"socket.stl", 1,
         "tubesweep-mesh: cannot write socket.stl: not a regular file, a FIFO or a character "
         "device\n"},
    };
    for (const auto& c : cases)
    {
        run = runMesh({"-o", c.out, "path.txt"}, scratch.dir());
        EXPECT_EQ(run.code, c.status) << c.out;
        EXPECT_EQ(run.err, c.message);
    }
    ::close(socket);
    // Closing a socket leaves its file behind, so it is still listed. Writing straight into the
    // devices left no temporary file.
    EXPECT_EQ(scratch.names(),
              (Names{"fifo.stl", "full.stl", "null.stl", "path.txt", "socket.stl"}));
}

TEST(MeshToolOutput, AnOutNameOfTheLongestLengthGetsAShortenedTemporaryName)
{
    if (onWindows)
    {
        GTEST_SKIP() << "Windows counts a name's 255 in UTF-16 units, which wine stores as more "
                        "UTF-8 bytes than Linux takes";
    }
    Scratch scratch;
    // 255 bytes, the most a name can have; the temporary name's stem is cut before a character.
    std::string out;
    // 125 characters of two bytes make 250, and "a.stl" brings the name to 255.
    for (int i = 0; i < 125; ++i)
    {
        out += "\xc3\xa9"; // é
    }
    out += "a.stl";
    ASSERT_EQ(out.size(), 255u);
    Started started = startedReading(scratch, {"-o", out, "-"});
    const Names running = scratch.names();
    // Only .stdout and the temporary file: OUT does not exist until the run ends well.
    ASSERT_EQ(running.size(), 2u);
    const std::string temporary = running[0] == ".stdout" ? running[1] : running[0];
    // The dots and six characters take 8 of the 255 bytes and leave 247 for the stem. That would
    // cut the 124th é in half, so the stem stops at 246, which is 123 whole characters; with 1
    // before and 7 after, the name has 254 bytes.
    EXPECT_EQ(temporary.size(), 1 + 246 + 7u);
    EXPECT_EQ(temporary.rfind("." + out.substr(0, 246) + ".", 0), 0u);
    started.send("0 0 1\n");
    EXPECT_EQ(started.wait().code, 0);
    // The shortening is for the temporary name only; the finished file has the full name.
    EXPECT_EQ(scratch.names(), Names{out});
}

} // namespace
