// Reading path files: every accepted spelling of a point, every rejected line with its message,
// and the checks that keep a path from giving a broken solid.
#include "mesh/SweepPath.h"

#include "CapturedWarnings.h"
#include "PathText.h"
#include "PreparedPath.h"
#include "mesh/Errors.h"
#include "mesh/PathChecks.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

// Runs a text through both reading and checkPath, so the message returned may come from either
// stage. The warnings are captured and dropped here; tests that care about them keep a
// CapturedWarnings of their own.
std::string inputError(const std::string& text, bool closed = false)
{
    CapturedWarnings warnings;
    try
    {
        SweepPath path = readText(text, warnings);
        checkPath(path, closed, warnings);
    }
    catch (const InputError& e)
    {
        return e.what();
    }
    // Stands in for a message, so accepted and rejected texts can share one table.
    return "no error";
}

TEST(SweepPathReading, AcceptsEverySeparatorCommentsBlankLinesAndRadii)
{
    CapturedWarnings warnings;
    // The last argument, 2, is the radius for lines that give none: only the second point brings
    // its own, 0.25. The text mixes spaces, tabs, commas, a CRLF end and a last line with no
    // newline.
    const SweepPath path =
        readText("# a helix\n\n1 2 3\n4\t5\t6 0.25\r\n  7,8, 9\n+1e1 -2.5e-1 1e-400", warnings,
                 "path.txt", 2);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path.points[0], Vector3d(1, 2, 3));
    EXPECT_EQ(path.points[1], Vector3d(4, 5, 6));
    EXPECT_EQ(path.points[2], Vector3d(7, 8, 9));
    EXPECT_EQ(path.points[3], Vector3d(10, -0.25, 0)); // too small for a double: zero
    EXPECT_EQ(path.radii.values(), (std::vector<float>{2, 0.25f, 2, 2}));
    EXPECT_EQ(path.lines.values(), (std::vector<std::uint64_t>{3, 4, 5, 6}));
    EXPECT_EQ(warnings.str(), "");
}

TEST(SweepPathReading, ReadsLinesThatSpanReadBlocks)
{
    std::string text;
    // About 4 MB of lines whose length grows with the digits of i, so block ends fall at varying
    // places within a line.
    for (int i = 0; i < 200000; ++i)
    {
        text += std::to_string(i) + " 0.125 " + std::to_string(-i) + "\n";
    }
    CapturedWarnings warnings;
    const SweepPath path = readText(text, warnings);
    // An assertion that stops the test, since the loop below indexes up to this size.
    ASSERT_EQ(path.size(), 200000u);
    // Samples 201 of the points, the last at 199400; 0.125 and the whole numbers are exact in
    // binary, so plain equality will do.
    for (int i = 0; i < 200000; i += 997)
    {
        ASSERT_EQ(path.points[i], Vector3d(double(i), 0.125, -double(i))) << i;
    }
}

TEST(SweepPathReading, DropsARepeatedPointWithAWarningNamingItsLine)
{
    CapturedWarnings warnings;
    // The repeat is dropped although it gives a radius of its own, 0.3: position alone decides.
    // Reading does this by itself, with no call to checkPath.
    const SweepPath path = readText("0 0 0\n1 0 0\n\n1 0 0 0.3\n2 0 0\n", warnings);
    EXPECT_EQ(path.size(), 3u);
    EXPECT_EQ(warnings.str(), "path.txt:4: warning: the point repeats the one before; dropped\n");
}

TEST(SweepPathReading, RejectsEachBadLineNamingFileAndLine)
{
    // Numbers must fit a float as well as a double: 1e39 is a finite double but lies above the
    // largest float, about 3.4e38. Errors about one line carry its number; too few points is a
    // fault of the whole path, so that message names the file alone.
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 0 0\n1 2\n", "path.txt:2: expected 3 or 4 numbers"},
        {"0 0 0\n\n1 2 3 4 5\n", "path.txt:3: expected 3 or 4 numbers"},
        {"1 2 x\n", "path.txt:1: expected 3 or 4 numbers"},
        {"1 2 3x\n", "path.txt:1: expected 3 or 4 numbers"},
        {"1 2 3 ; 4\n", "path.txt:1: expected 3 or 4 numbers"},
        {"+-1 2 3\n", "path.txt:1: expected 3 or 4 numbers"},
        {"0 0 0\n1 nan 3\n", "path.txt:2: a number that is not finite"},
        {"0 0 0\n1 2 inf\n", "path.txt:2: a number that is not finite"},
        {"1e39 0 0\n", "path.txt:1: a number that is not finite"},
        {"0 0 0 1e999\n", "path.txt:1: a number that is not finite"},
        {"0 0 -1e999\n", "path.txt:1: a number that is not finite"},
        {"0 0 0\n1 1 1 0\n", "path.txt:2: the radius must be positive"},
        {"0 0 0 -1\n", "path.txt:1: the radius must be positive"},
        {"", "path.txt: fewer than two distinct points"},
        {"# nothing\n1 1 1\n1 1 1\n", "path.txt: fewer than two distinct points"},
        // A file cut short inside its last number; a last line that parses is taken.
        {"0 0 0\n1 1 1e", "path.txt:2: expected 3 or 4 numbers (the file ends inside this line: "
                          "cut short?)"},
        {"0 0 0\n1 1 1e+", "path.txt:2: expected 3 or 4 numbers (the file ends inside this "
                           "line: cut short?)"},
        {"0 0 0\n1 1 -", "path.txt:2: expected 3 or 4 numbers (the file ends inside this line: "
                         "cut short?)"},
        {"0 0 0\n1 1 1 0.", "path.txt:2: the radius must be positive (the file ends inside this "
                            "line: cut short?)"},
        {"0 0 0\n1 1 1.", "no error"},
        {"0 0 0\n1 1 1e5", "no error"},
    };
    for (const auto& c : cases)
    {
        // The whole message is compared, so a changed wording or line number fails as surely as a
        // missing error.
        EXPECT_EQ(inputError(c.text), c.message) << c.text;
    }
}

TEST(SweepPathReading, RefusesALineLongerThanTheLimitWhereverItEnds)
{
    // Five bytes are left for "1 1 1". The newline is not counted: the line at the limit passes
    // with one after it, and a single trailing space more is refused.
    const std::string spaces(maxLineBytes - 5, ' ');
    const std::string atLimit = spaces + "1 1 1"; // maxLineBytes long
    const std::string message =
        "path.txt:2: line longer than " + std::to_string(maxLineBytes) + " bytes";
    EXPECT_EQ(inputError("0 0 0\n" + atLimit + "\n"), "no error");
    EXPECT_EQ(inputError("0 0 0\n" + atLimit + " \n"), message);
    // Longer than a read block, and with no newline at all: never held whole.
    EXPECT_EQ(inputError("0 0 0\n " + atLimit + atLimit + "\n"), message);
    // Length is reported ahead of any other complaint: these digits would also make too few
    // numbers, in a file that ends inside its line.
    EXPECT_EQ(inputError("0 0 0\n" + std::string(3 * maxLineBytes, '1')), message);
}

TEST(SweepPathChecks, AClosedPathNeedsThreePointsOffOneLine)
{
    // Two points enclose nothing, whatever their distance.
    EXPECT_EQ(inputError("0 0 0\n1 0 0\n", true),
              "path.txt: a closed path needs three points that are not on one line");
    // Even with four lines this fails: the last point repeats the first, and the other three all
    // lie on the diagonal x = y = z.
    EXPECT_EQ(inputError("0 0 0\n1 1 1\n3 3 3\n0 0 0\n", true),
              "path.txt: a closed path needs three points that are not on one line");
    EXPECT_EQ(inputError("0 0 0\n1 0 0\n1 1 0\n", true), "no error");
}

TEST(SweepPathChecks, AClosedPathDropsALastPointThatRepeatsTheFirst)
{
    // Exactly, and as awk's sin(2 pi) writes it.
    for (const char* last : {"0 0 0\n", "1e-15 -4.9e-15 0\n"})
    {
        CapturedWarnings warnings;
        // Four corners and a fifth point on or within about 5e-15 of the first. Kept, it would add
        // a segment of almost no length at the seam.
        SweepPath square = readText(std::string("0 0 0\n1 0 0\n1 1 0\n0 1 0\n") + last, warnings);
        checkPath(square, true, warnings);
        EXPECT_EQ(square.size(), 4u) << last;
        // Closing a loop by repeating its start is an ordinary spelling, so it goes silently,
        // unlike a repeat in the middle of a path.
        EXPECT_EQ(warnings.str(), "") << last;
    }
}

TEST(SweepPathChecks, MergesSegmentsFarShorterThanTheRadiusWithOneWarningNamingTheirLines)
{
    CapturedWarnings warnings;
    // The short steps are 0.0001 and 0.0000001 long. Neither point equals the one before exactly,
    // so reading keeps both without a warning and the merge is left to checkPath.
    SweepPath path = readText("0 0 0\n1 0 0\n1.0001 0 0\n2 1 0\n2 1.0000001 0\n3 3 3\n", warnings);
    checkPath(path, false, warnings);
    // The earlier point of each pair stays, with its own line number, so later messages still
    // point at the right lines.
    EXPECT_EQ(path.lines.values(), (std::vector<std::uint64_t>{1, 2, 4, 6}));
    EXPECT_EQ(warnings.str(), "path.txt: warning: segments far shorter than the radius (under "
                              "0.001 of it) end at lines 3, 5; each such point is merged into "
                              "the one before\n");
    // Far shorter than the radius, however small the numbers: not a path.
    EXPECT_EQ(inputError("0 0 0\n1e-30 0 0\n"), "path.txt: fewer than two distinct points");
}

// Long enough to be looked at on many threads: on any number of them, the points merged, the
// warnings and the error are those of one thread.
TEST(SweepPathChecks, ALongPathIsCheckedOnAnyThreadsAsOnOne)
{
    enum class Oddity
    {
        repeat, // all but for rounding
        farOut, // where float cannot keep the radius
        tiny,   // a radius float cannot hold
    };
    // Builds 30000 points stepping along x with y alternating between 0 and 1, then bends those
    // listed by index. A repeat is placed from the point before it, so its index must be at least
    // 1.
    const auto zigzag = [](const std::vector<std::pair<std::size_t, Oddity>>& oddities)
    {
        SweepPath path;
        path.name = "long.txt";
        for (std::size_t i = 0; i < 30000; ++i)
        {
            Vector3d point(double(i), double(i % 2), 0);
            float radius = 0.25f;
            for (const auto& [at, oddity] : oddities)
            {
                if (at == i)
                {
                    // A repeat is 1e-6 away, well under 0.001 of the radius 0.25. Far out, near
                    // 4e6, neighbouring floats are 0.25 apart, as much as the radius itself.
                    point = oddity == Oddity::repeat   ? path.points[i - 1] + Vector3d(1e-6, 0, 0)
                            : oddity == Oddity::farOut ? point + Vector3d(4e6, 4e6, 0)
                                                       : point;
                    radius = oddity == Oddity::tiny ? 1e-32f : radius;
                }
            }
            path.add(point, radius, i + 1);
        }
        return path;
    };
    // Takes the path by value because preparePath changes it: each run needs the same untouched
    // start. Warnings, point count and last line, or else the error, go into one string, so a
    // single comparison covers the whole outcome.
    const auto checked = [](SweepPath path, unsigned threads)
    {
        CapturedWarnings warnings;
        try
        {
            preparePath(path, PathRules{}, warnings, threads);
        }
        catch (const InputError& e)
        {
            return std::string(e.what());
        }
        return warnings.str() + std::to_string(path.size()) + " points, the last from line " +
               std::to_string(path.lines[path.size() - 1]);
    };
    // The oddities lie far apart, the last of them on the very last point, so that findings from
    // distant stretches of the path have to be put together in path order.
    const SweepPath odd = zigzag({{100, Oddity::farOut},
                                  {5000, Oddity::repeat},
                                  {12000, Oddity::farOut},
                                  {25001, Oddity::repeat},
                                  {29999, Oddity::farOut}});
    const SweepPath tiny = zigzag({{7000, Oddity::tiny}, {20000, Oddity::tiny}});
    // The one-thread result is the reference for the others, so it is first held against literal
    // text below; otherwise runs that were all wrong alike would pass.
    const std::string oddOnOne = checked(odd, 1);
    EXPECT_NE(oddOnOne.find("segments far shorter than the radius (under 0.001 of it) end at "
                            "lines 5001, 25002;"),
              std::string::npos)
        << oddOnOne;
    EXPECT_NE(oddOnOne.find("at the coordinates of lines 101, 12001, 30000 ("), std::string::npos)
        << oddOnOne;
    // Two of the 30000 points are merged away; the far ones only draw a warning and stay.
    EXPECT_NE(oddOnOne.find("29998 points, the last from line 30000"), std::string::npos)
        << oddOnOne;
    EXPECT_EQ(checked(tiny, 1), "long.txt:7001: a radius of 1e-32 is too small for float output "
                                "(at least 1.97e-31)");
    for (const unsigned threads : {3u, 16u})
    {
        EXPECT_EQ(checked(odd, threads), oddOnOne) << threads << " threads";
        EXPECT_EQ(checked(tiny, threads), checked(tiny, 1)) << threads << " threads";
    }
}

TEST(SweepPathChecks, WarnsAboutEveryPlaceWhereTheTubeCutsItselfTheFirstFewByLine)
{
    const std::string ball = "warning: the joint is too sharp for a mitre or an arc within its "
                             "segments: a ball joint, where the tube overlaps itself\n";
    const struct
    {
        const char* text;
        bool closed;
        // All the warnings expected, in order, joints before crossings; empty where the path must
        // draw none.
        std::string warning;
    } cases[] = {
        // A right angle's mitre reaches r = 0.5: within a 0.6 segment beside an open end, and
        // within half of a shared 1.2 one; not within half of a shared 0.8 one.
        {"0 0 0\n1 0 0\n1 0.6 0\n", false, ""},
        {"0 0 0\n1 0 0\n1 1.2 0\n0 1.2 0\n", false, ""},
        {"0 0 0\n1 0 0\n1 0.8 0\n0 0.8 0\n", false, "path.txt:2: " + ball + "path.txt:3: " + ball},
        // Straight back at the seam of a loop: a ball, and the segments on either side of it
        // lie on one another.
        {"0 0 0\n20 0 0\n10 10 0\n10 0 0\n", true,
         "path.txt:1: " + ball +
             "path.txt:1: warning: the tube passes 0 from its own part at lines 3-4, within its "
             "radii: the solid cuts itself there\n"},
        // Passing over an earlier part: 0.9 apart with radius 0.5 cuts, 1.1 apart does not.
        {"0 0 0\n10 0 0\n10 10 0\n5 10 0.9\n5 -10 0.9\n", false,
         "path.txt:1: warning: the tube passes 0.9 from its own part at lines 4-5, within its "
         "radii: the solid cuts itself there\n"},
        {"0 0 0\n10 0 0\n10 10 0\n5 10 1.1\n5 -10 1.1\n", false, ""},
    };
    for (const auto& c : cases)
    {
        CapturedWarnings warnings;
        SweepPath path = readText(c.text, warnings);
        prepareAndReport(path, {c.closed, defaultMitreLimit, false, "", false}, warnings);
        EXPECT_EQ(warnings.str(), c.warning) << c.text;
    }

    // A zigzag of U-turns: every joint a ball, every segment on every other.
    std::string zigzag;
    // Twelve points going back and forth between two places. Each equals the one two before it,
    // never its direct neighbour, so none is dropped as a repeat.
    for (int i = 0; i < 12; ++i)
    {
        zigzag += i % 2 == 0 ? "0 0 0\n" : "1 0 0\n";
    }
    CapturedWarnings warnings;
    SweepPath path = readText(zigzag, warnings);
    prepareAndReport(path, {false, defaultMitreLimit, false, "", false}, warnings);
    // Must come before str(): the closing line that counts the warnings held back is looked for in
    // the text taken next.
    warnings.summarize();
    const std::string text = warnings.str();
    // Ball joints and crossings share one allowance: the ten inner joints alone could not leave 36
    // more places unshown.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), Warnings::shownPerKind + 1);
    // The closing line is found by the program's name, as it speaks for no single line of the
    // path.
    EXPECT_EQ(text.substr(text.rfind("tubesweep-mesh: ")),
              "tubesweep-mesh: warning: ... and 36 more places where the tube cuts itself "
              "(--report FILE lists every one)\n");
}

} // namespace
