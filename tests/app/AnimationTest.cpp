// The growth of the pipe: one path point per displayed frame, a restart after the last one.
#include "AppWindow.h"
#include "StdoutCapture.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"

namespace
{

// Calls the display callback directly, outside any event loop, so exactly count frames are drawn.
void displayFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
    {
        app::displayCB();
    }
}

// The pipe holds exactly the first newestIndex + 1 spiral points, and currIndex says so.
void expectPipeUpTo(int newestIndex)
{
    EXPECT_EQ(app::currIndex, newestIndex);
    // Both counts are asserted before the loop, so a pipe that is too short ends the helper here
    // instead of being indexed past its end.
    ASSERT_EQ(app::pipe.getPathCount(), newestIndex + 1);
    ASSERT_EQ(app::pipe.getContourCount(), newestIndex + 1);
    for (int i = 0; i <= newestIndex; ++i)
    {
        ASSERT_EQ(app::pipe.getPathPoint(i), app::path[i]) << "path point " << i;
    }
}

TEST_F(AppWindowTest, EachAnimatedFrameAddsTheNextSpiralPoint)
{
    ASSERT_EQ(app::path.size(), 300u);
    expectPipeUpTo(0);
    displayFrames(1);
    expectPipeUpTo(1);
    // One frame plus 298 makes 299; added to the seed at index 0, that reaches index 299, the last
    // of the 300 points.
    displayFrames(298);
    expectPipeUpTo(299);
}

TEST_F(AppWindowTest, TheFrameAfterTheLastPointRestartsFromTheSeedAndGrowsAgain)
{
    // A copy, so the restart cannot change what the new first ring is compared with.
    const std::vector<Vector3> seedRing = app::pipe.getContour(0);
    displayFrames(299);
    expectPipeUpTo(299);

    displayFrames(1);
    expectPipeUpTo(0);
    EXPECT_EQ(app::pipe.getContour(0), seedRing);
    displayFrames(1);
    expectPipeUpTo(1);
}

TEST_F(AppWindowTest, PausedFramesRedrawTheSamePipe)
{
    displayFrames(40);
    // Plain auto copies the rings, so the comparison below is with the pipe as it stood at frame
    // 40.
    const auto rings = app::pipe.getContours();
    app::animating = false;
    displayFrames(5);
    expectPipeUpTo(40);
    EXPECT_EQ(app::pipe.getContours(), rings);
}

TEST_F(AppWindowTest, SpacePrintsTheStateBeforeThePressAndTogglesIt)
{
    EXPECT_EQ(capturedStdout([] { app::keyboardCB(' ', 0, 0); }), "SPACE: 1\n");
    EXPECT_FALSE(app::animating);
    // With the animation off these frames add nothing, so the pipe still holds only its seed.
    displayFrames(3);
    expectPipeUpTo(0);

    EXPECT_EQ(capturedStdout([] { app::keyboardCB(' ', 0, 0); }), "SPACE: 0\n");
    EXPECT_TRUE(app::animating);
    displayFrames(1);
    expectPipeUpTo(1);
}

} // namespace
