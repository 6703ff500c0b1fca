// The warning sink: each kind shown up to its cap, in the order they came, and one line per kind
// counting the rest once the run ends.
#include "mesh/Warnings.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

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

} // namespace
