// The warning sink: each kind shown up to its cap, in the order they came, and one line per kind
// counting the rest once the run ends.
#include "mesh/Warnings.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string line(int number, const char* text)
{
    return "path.txt:" + std::to_string(number) + ": warning: " + text + "\n";
}

TEST(Warnings, ShowsTheFirstFewOfEachKindAndCountsTheRestPerKindAtTheEnd)
{
    std::ostringstream out;
    Warnings warnings(out);
    std::string expected;
    const int many = Warnings::shownPerKind + 5;
    // Two kinds interleaved: each is counted on its own.
    for (int i = 1; i <= many; ++i)
    {
        warnings.warn("repeated points", "path.txt:" + std::to_string(2 * i), "repeat");
        warnings.warn("sharp joints", "path.txt:" + std::to_string(2 * i + 1), "sharp");
        if (i <= static_cast<int>(Warnings::shownPerKind))
        {
            expected += line(2 * i, "repeat") + line(2 * i + 1, "sharp");
        }
    }
    // A kind that stays within its cap gets no count.
    for (std::uint64_t i = 0; i < Warnings::shownPerKind; ++i)
    {
        warnings.warn("options that change nothing", "tubesweep-mesh", "ascii");
        expected += "tubesweep-mesh: warning: ascii\n";
    }
    EXPECT_EQ(out.str(), expected);
    warnings.summarize();
    expected += "tubesweep-mesh: warning: ... and 5 more repeated points\n"
                "tubesweep-mesh: warning: ... and 5 more sharp joints\n";
    EXPECT_EQ(out.str(), expected);
}

// Warnings held back a path at a time and given in the paths' order come out as if they had been
// given as they came: the same lines shown, the same counts, however the run is cut into paths.
TEST(Warnings, HeldAPathAtATimeAndGivenInTurnTheyComeOutAsGivenAtOnce)
{
    struct Given
    {
        const char* kind;
        int line;
    };
    std::vector<Given> run;
    for (int i = 1; i <= 40; ++i)
    {
        run.push_back({i % 3 == 0 ? "sharp joints" : "repeated points", i});
    }
    std::ostringstream direct;
    Warnings at(direct);
    for (const Given& given : run)
    {
        at.warn(given.kind, "path.txt:" + std::to_string(given.line), given.kind);
    }
    at.summarize();
    for (std::size_t pathLength : {1u, 7u, 13u, 40u})
    {
        std::ostringstream turned;
        Warnings sink(turned);
        for (std::size_t first = 0; first < run.size(); first += pathLength)
        {
            Warnings held;
            for (std::size_t i = first; i < std::min(run.size(), first + pathLength); ++i)
            {
                held.warn(run[i].kind, "path.txt:" + std::to_string(run[i].line), run[i].kind);
            }
            EXPECT_EQ(turned.str().find("path.txt:" + std::to_string(run[first].line) + ":"),
                      std::string::npos)
                << "shown before it was given";
            held.giveTo(sink);
        }
        sink.summarize();
        EXPECT_EQ(turned.str(), direct.str()) << "paths of " << pathLength;
    }
}

} // namespace
