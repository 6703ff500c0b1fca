// The D key cycles fill, wireframe and points, and the frame keeps the pipe depth-tested.
#include "AppWindow.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"

#include <GL/gl.h>

namespace
{

// Depth testing and culling share one flag because a key press switches them together.
struct ModeState
{
    int drawMode;
    GLint polygonMode;
    bool depthTestAndCulling;
};

// After the first, second and third press.
constexpr ModeState afterPress[] = {
    {1, GL_LINE, false},
    {2, GL_POINT, false},
    {0, GL_FILL, true},
};

void expectModeState(const ModeState& expected)
{
    EXPECT_EQ(app::drawMode, expected.drawMode);
    // The GL returns two values for this query, front then back, so the array needs room for both.
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], expected.polygonMode) << "front faces";
    EXPECT_EQ(polygonMode[1], expected.polygonMode) << "back faces";
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) != 0, expected.depthTestAndCulling);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE) != 0, expected.depthTestAndCulling);
}

class DrawingModeKeyTest : public AppWindowTest, public testing::WithParamInterface<unsigned char>
{
};

TEST_P(DrawingModeKeyTest, EachPressMovesToTheNextModeAndTheThirdReturnsToFill)
{
    // The presses build on each other: drawMode goes from 0 to 1, then 2, then back to 0, each
    // starting from the state the last one left.
    for (const ModeState& expected : afterPress)
    {
        app::keyboardCB(GetParam(), 0, 0);
        // Names the step in a failure message, since all three passes report the same lines.
        SCOPED_TRACE("drawMode " + std::to_string(expected.drawMode));
        expectModeState(expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DrawingModeKeyTest, testing::Values('D', 'd'),
                         [](const testing::TestParamInfo<unsigned char>& info) {
                             return info.param == 'D' ? std::string("Capital")
                                                      : std::string("Small");
                         });

// One press turns off both depth testing and culling, and the frame then restores only the first.
// The two flags differ here, so expectModeState, which expects them equal, cannot be used.
TEST_F(AppWindowTest, AFrameInWireframeModeTurnsDepthTestingBackOnButNotCulling)
{
    app::keyboardCB('D', 0, 0);
    app::displayCB();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
}

TEST_F(AppWindowTest, OtherKeysChangeNeitherTheModeNorTheAnimation)
{
    // Covers letters, a control character, a digit and 200, which lies beyond ASCII and would not
    // fit a signed char.
    const unsigned char unhandledKeys[] = {'x', 'S', '\r', '0', 200};
    for (unsigned char key : unhandledKeys)
    {
        app::keyboardCB(key, 0, 0);
        // Checked after every key, so a change that a later key undoes is still caught.
        expectModeState({0, GL_FILL, true});
        EXPECT_TRUE(app::animating);
    }
}

} // namespace
