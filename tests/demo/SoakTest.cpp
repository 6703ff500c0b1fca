// The real program over several growth cycles: one buffer report per cycle and flat memory.
#include "RunningProgram.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace
{

using testing::ElementsAre;
using testing::MatchesRegex;

// Three by default; ./scripts/soak sets more for a longer look.
int cyclesToRun()
{
    const char* cycles = std::getenv("TUBESWEEP_SOAK_CYCLES");
    return cycles != nullptr ? std::atoi(cycles) : 3;
}

// A cycle is 300 frames of 33 ms; a loaded machine or the sanitizers may take several times that.
constexpr RunningProgram::Timeout cycleTimeout{90000};
// Settled after a warm-up, the resident set moves by allocator noise, well below this.
constexpr long residentSlackKb = 2048;

#ifdef TUBESWEEP_ADDRESS_SANITIZER
// AddressSanitizer holds freed memory in its quarantine and lets it go in large steps, so the
// resident set says nothing about leaks there; LeakSanitizer checks the program at exit instead.
constexpr bool residentSetIsMeaningful = false;
#else
constexpr bool residentSetIsMeaningful = true;
#endif

// VmRSS of the process in kB; -1 when it cannot be read.
long residentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmRSS:", 0) == 0)
        {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// The lines of one growth cycle: up to and including the next "CASE 2: " line.
std::vector<std::string> readCycle(RunningProgram& program)
{
    std::vector<std::string> lines;
    while (auto line = program.readLine(cycleTimeout))
    {
        lines.push_back(*line);
        if (line->rfind("CASE 2: ", 0) == 0)
        {
            break;
        }
    }
    return lines;
}

TEST(Soak, EveryGrowthCycleReportsItsBufferOnceAndMemoryStaysFlat)
{
    const int cycles = cyclesToRun();
    ASSERT_GE(cycles, 1) << "TUBESWEEP_SOAK_CYCLES must be a positive number";
    RunningProgram program{TUBESWEEP_PROGRAM};
    ASSERT_TRUE(program.waitForLine("window resized: 600 x 600")) << program.errorOutput();

    long afterFirst = -1;
    long afterLast = -1;
    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        SCOPED_TRACE("growth cycle " + std::to_string(cycle));
        ASSERT_THAT(readCycle(program),
                    ElementsAre("BUFFER SIZE: 727200 bytes", MatchesRegex("CASE 1: [0-9.e+-]+ ms"),
                                MatchesRegex("CASE 2: [0-9.e+-]+ ms")))
            << program.errorOutput();
        afterLast = residentKilobytes(program.processId());
        if (cycle == 1)
        {
            afterFirst = afterLast;
        }
        std::cout << "resident after cycle " << cycle << ": " << afterLast << " kB" << std::endl;
    }
    ASSERT_GT(afterFirst, 0);
    if (residentSetIsMeaningful)
    {
        EXPECT_LE(std::labs(afterLast - afterFirst), residentSlackKb)
            << "resident memory went from " << afterFirst << " kB to " << afterLast << " kB";
    }

    ASSERT_NE(program.findWindow(), 0u);
    program.focus();
    program.pressKey(XK_Escape);
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
    EXPECT_EQ(program.errorOutput(), "");
}

} // namespace
