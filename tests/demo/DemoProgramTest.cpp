// The real program as a user meets it: its console lines, its window, the keys and the mouse.
#include "DemoPicture.h"
#include "RunningProgram.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace
{

using demopicture::sceneBounds;
using demopicture::whiteOverlayPixels;

constexpr int grownPipeFrames = 50;
constexpr int leftButton = 1;
constexpr int rightButton = 3;

class DemoProgram : public testing::Test
{
protected:
    RunningProgram program{TUBESWEEP_PROGRAM};

    // The window is found and shows its first frame.
    void waitForFirstFrame()
    {
        ASSERT_NE(program.findWindow(), 0u) << program.errorOutput();
        program.focus();
        const Screenshot shot =
            program.waitForScreenshot([](const Screenshot& s) { return !sceneBounds(s).empty(); });
        ASSERT_FALSE(sceneBounds(shot).empty()) << "the program drew no scene";
    }

    // Enough of the spiral to compare pictures of, grown by one point a frame: it spans most of
    // the window after 50 frames, and the turned and zoomed pictures change alike for 40 to 60.
    // Counted, not seen: a width seen in a screenshot would let the pause land anywhere after
    // it on a loaded machine, where a turned spiral of 30 frames grows less than twice as tall.
    void waitForGrownPipe()
    {
        ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
        ASSERT_TRUE(program.waitForFrames(grownPipeFrames)) << "the program stopped drawing";
    }

    void pressSpaceAndExpect(const std::string& line)
    {
        program.pressKey(XK_space);
        ASSERT_TRUE(program.waitForLine(line)) << "no \"" << line << "\" line";
    }

    // The picture once the program has drawn whatever the last input asked for.
    Screenshot pictureAfterInput()
    {
        Screenshot shot = program.waitForPictureAfterInput();
        EXPECT_FALSE(shot.empty()) << "the program drew no frames after the input";
        return shot;
    }

    Screenshot waitForPictureOtherThan(const Screenshot& before)
    {
        return program.waitForScreenshot([&](const Screenshot& shot)
                                         { return shot.countDifferences(before) > 0; });
    }
};

TEST_F(DemoProgram, PrintsTheFirstAndLastSpiralPointsBeforeAnythingElse)
{
    EXPECT_EQ(program.readLine(), "fitst point: (4, -3, 0)");
    EXPECT_EQ(program.readLine(), "last point: (-1.00001, 3.00001, 9.72043e-05)");
}

TEST_F(DemoProgram, ReportsTheWindowSizeWhenTheWindowIsFirstShown)
{
    EXPECT_TRUE(program.waitForLine("window resized: 600 x 600"));
}

TEST_F(DemoProgram, SpacePausesAndResumesPrintingTheStateBeforeEachPress)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
    ASSERT_NO_FATAL_FAILURE(pressSpaceAndExpect("SPACE: 1"));
    const Screenshot paused = pictureAfterInput();

    ASSERT_NO_FATAL_FAILURE(pressSpaceAndExpect("SPACE: 0"));
    const Screenshot running = waitForPictureOtherThan(paused);
    EXPECT_GT(running.countDifferences(paused), 0) << "the pipe did not grow after resuming";
}

TEST_F(DemoProgram, WhilePausedEveryFrameRedrawsTheSamePipe)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
    // Points mode: no part of the pipe can hide where it grows, as the filled tube can.
    program.pressKey(XK_D);
    program.pressKey(XK_D);
    ASSERT_NO_FATAL_FAILURE(pressSpaceAndExpect("SPACE: 1"));
    const Screenshot points = pictureAfterInput();

    // Fill mode shows that frames are drawn; two more presses return to points.
    program.pressKey(XK_D);
    EXPECT_GT(waitForPictureOtherThan(points).countDifferences(points), 0);
    program.pressKey(XK_d);
    program.pressKey(XK_D);
    EXPECT_EQ(pictureAfterInput().countDifferences(points), 0);
}

TEST_F(DemoProgram, ALeftDragTurnsThePictureWithoutZoomingIt)
{
    ASSERT_NO_FATAL_FAILURE(waitForGrownPipe());
    ASSERT_NO_FATAL_FAILURE(pressSpaceAndExpect("SPACE: 1"));
    const Screenshot before = pictureAfterInput();

    // 60 pixels down tilt the spiral 60 degrees towards the viewer: seen more from above.
    program.drag(leftButton, 300, 300, 300, 360);
    const Screenshot turned = pictureAfterInput();
    const PixelBounds was = sceneBounds(before);
    const PixelBounds now = sceneBounds(turned);
    // A zoom would keep the proportions; the tilt makes the flat view of the spiral taller.
    const double wasProportion = static_cast<double>(was.height()) / was.width();
    const double nowProportion = static_cast<double>(now.height()) / now.width();
    EXPECT_GT(nowProportion, 2 * wasProportion)
        << was.width() << " x " << was.height() << " became " << now.width() << " x "
        << now.height();
}

struct ZoomCase
{
    const char* name;
    int dragY;        // pixels, downwards positive
    bool comesNearer; // the picture grows
};

std::ostream& operator<<(std::ostream& os, const ZoomCase& zoom)
{
    return os << zoom.name;
}

class DemoProgramZoom : public DemoProgram, public testing::WithParamInterface<ZoomCase>
{
};

TEST_P(DemoProgramZoom, ARightDragMovesTheCameraNearerOrFarther)
{
    ASSERT_NO_FATAL_FAILURE(waitForGrownPipe());
    ASSERT_NO_FATAL_FAILURE(pressSpaceAndExpect("SPACE: 1"));
    const Screenshot before = pictureAfterInput();

    program.drag(rightButton, 300, 300, 300, 300 + GetParam().dragY);
    const Screenshot zoomed = pictureAfterInput();
    const PixelBounds was = sceneBounds(before);
    const PixelBounds now = sceneBounds(zoomed);
    // Widths only: nearer, the spiral runs off the bottom of the window.
    if (GetParam().comesNearer)
    {
        EXPECT_GT(now.width(), was.width() * 1.15);
    }
    else
    {
        EXPECT_LT(now.width() * 1.15, was.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, DemoProgramZoom,
                         testing::Values(ZoomCase{"Down", 20, true}, ZoomCase{"Up", -30, false}),
                         [](const testing::TestParamInfo<ZoomCase>& info)
                         { return info.param.name; });

TEST_F(DemoProgram, AResizeReportsTheNewSizeAndKeepsTheOverlayInTheCorner)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
    program.resize(800, 400);
    ASSERT_TRUE(program.waitForLine("window resized: 800 x 400"));

    const Screenshot shot = program.waitForScreenshot(
        [](const Screenshot& s) { return s.width() == 800 && whiteOverlayPixels(s) > 0; });
    EXPECT_EQ(shot.width(), 800);
    EXPECT_EQ(shot.height(), 400);
    EXPECT_GT(whiteOverlayPixels(shot), 0);
}

TEST_F(DemoProgram, EscapeEndsTheProgramWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
    program.pressKey(XK_Escape);
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
}

TEST_F(DemoProgram, ClosingTheWindowEndsTheProgramCleanly)
{
    ASSERT_NO_FATAL_FAILURE(waitForFirstFrame());
    program.closeWindow();
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
}

} // namespace
