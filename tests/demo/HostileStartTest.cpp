// The real program started and ended in hostile ways: no display, bad freeglut options, huge
// arguments, a window manager closing the window. It ends by its own status, never by a signal.
#include "DemoPicture.h"
#include "Preload.h"
#include "RunningProgram.h"

#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using demopicture::whiteOverlayPixels;
using testing::HasSubstr;

const std::string hundredKilobytes(100 * 1024, 'x');
const std::string hundredKilobyteNumber(100 * 1024, '9');

struct HostileStart
{
    const char* name;
    RunningProgram::Options options;
    const char* message; // freeglut's own, on standard error, when it refuses to start
};

std::ostream& operator<<(std::ostream& os, const HostileStart& start)
{
    return os << start.name;
}

std::string caseName(const testing::TestParamInfo<HostileStart>& info)
{
    return info.param.name;
}

class RefusedStart : public testing::TestWithParam<HostileStart>
{
};

TEST_P(RefusedStart, EndsAtOnceWithStatusOneAndFreeglutsMessage)
{
    RunningProgram program{TUBESWEEP_PROGRAM, GetParam().options};
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 1) << status << "\n" << program.errorOutput();
    EXPECT_THAT(program.errorOutput(), HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    HostileStarts, RefusedStart,
    testing::Values(
        HostileStart{"DisplayUnset", {{}, {}, {"DISPLAY"}}, "failed to open display ''"},
        HostileStart{"DisplayEmpty", {{}, {{"DISPLAY", ""}}}, "failed to open display ''"},
        HostileStart{"DisplayWithoutServer",
                     {{}, {{"DISPLAY", ":65000"}}},
                     "failed to open display ':65000'"},
        HostileStart{"DisplayOptionWithoutValue",
                     {{"-display"}},
                     "-display parameter must be followed by display name"},
        HostileStart{"DisplayOptionWithoutServer",
                     {{"-display", ":65000"}},
                     "failed to open display ':65000'"},
        HostileStart{"DisplayOptionOfAHundredKilobytes",
                     {{"-display", hundredKilobytes}},
                     "failed to open display 'xxxx"},
        HostileStart{"GeometryOptionWithoutValue",
                     {{"-geometry"}},
                     "-geometry parameter must be followed by window geometry settings"},
        HostileStart{"DirectAndIndirectTogether",
                     {{"-direct", "-indirect"}},
                     "-direct and -indirect cannot be both specified"},
        // The private Xvfb renders only directly: the indirect context it is asked for fails.
        HostileStart{"IndirectContext", {{"-indirect"}}, "Unable to create OpenGL"}),
    caseName);

class ToleratedStart : public testing::TestWithParam<HostileStart>
{
};

// The first reshape: the program is in its event loop, with its window and callbacks in place.
bool waitForFirstReshape(RunningProgram& program)
{
    while (auto line = program.readLine())
    {
        if (line->rfind("window resized: ", 0) == 0)
        {
            return true;
        }
    }
    return false;
}

TEST_P(ToleratedStart, RunsUntilEscapeWithNothingOnStandardError)
{
    RunningProgram program{TUBESWEEP_PROGRAM, GetParam().options};
    ASSERT_NE(program.findWindow(), 0u) << program.errorOutput();
    ASSERT_TRUE(waitForFirstReshape(program)) << program.errorOutput();
    // A few frames drawn, so that freeglut's own checks after each frame have run.
    ASSERT_GT(whiteOverlayPixels(program.waitForScreenshot(
                  [](const Screenshot& shot) { return whiteOverlayPixels(shot) > 0; })),
              0)
        << program.errorOutput();
    program.focus();
    program.pressKey(XK_Escape);
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
    EXPECT_EQ(program.errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(
    HostileStarts, ToleratedStart,
    testing::Values(
        HostileStart{"GeometryGarbage", {{"-geometry", "garbage"}}, ""},
        HostileStart{
            "GeometryOfAHundredKilobyteNumber", {{"-geometry", hundredKilobyteNumber}}, ""},
        HostileStart{"GeometryBeyondEveryInteger",
                     {{"-geometry", "99999999999x99999999999+99999999999-99999999999"}},
                     ""},
        HostileStart{"DirectContext", {{"-direct"}}, ""},
        HostileStart{"UnknownOptions", {{"--bogus", "-x", "+y", "--", "-", ""}}, ""},
        HostileStart{"ArgumentOfAHundredKilobytes", {{hundredKilobytes}}, ""},
        // freeglut checks for GL errors after every frame and reports them on standard error.
        HostileStart{"GlErrorsChecked", {{"-gldebug"}}, ""},
        HostileStart{"SynchronousX", {{"-sync"}}, ""}),
    caseName);

TEST(WindowManagerClose, EndsWithStatusZeroAndNoGlCallAfterTheContextIsGone)
{
    RunningProgram program{TUBESWEEP_PROGRAM,
                           {{}, {{"LD_PRELOAD", preloadValue(TUBESWEEP_GL_CONTEXT_CHECK)}}}};
    ASSERT_NE(program.findWindow(), 0u) << program.errorOutput();
    ASSERT_TRUE(waitForFirstReshape(program)) << program.errorOutput();
    program.closeWindow();
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status;
    EXPECT_EQ(program.errorOutput(), "");
}

} // namespace
