// Mouse drags as camera changes: the left button turns, the right one moves nearer or farther.
#include "app/AppState.h"
#include "app/Input.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

namespace
{

// Calls the mouse callbacks directly, with no window open, and checks the camera globals they
// change. A button event records the position and which button is held. A motion event turns the
// step from the recorded position into an angle or a distance, so every drag has to begin with a
// press. SetUp resets the camera, position and button flags, because they are globals that would
// carry over from one test to the next.
class MouseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        app::cameraAngleX = 0;
        app::cameraAngleY = 0;
        app::cameraDistance = 15;
        app::mouseX = 0;
        app::mouseY = 0;
        app::mouseLeftDown = false;
        app::mouseRightDown = false;
    }

    static void press(int button, int x, int y) { app::mouseCB(button, GLUT_DOWN, x, y); }
    static void release(int button, int x, int y) { app::mouseCB(button, GLUT_UP, x, y); }
};

void expectCamera(float angleX, float angleY, float distance)
{
    EXPECT_FLOAT_EQ(app::cameraAngleX, angleX);
    EXPECT_FLOAT_EQ(app::cameraAngleY, angleY);
    EXPECT_FLOAT_EQ(app::cameraDistance, distance);
}

void expectMouseAt(float x, float y)
{
    EXPECT_FLOAT_EQ(app::mouseX, x);
    EXPECT_FLOAT_EQ(app::mouseY, y);
}

TEST_F(MouseTest, ALeftDragTurnsOneDegreePerPixelAboutBothAxes)
{
    press(GLUT_LEFT_BUTTON, 100, 200);
    // The steps are (+30, -20) and then (-5, +10), which add up to 25 across and -10 down.
    // Measuring each step from the press instead would give 55 and -30.
    app::mouseMotionCB(130, 180);
    app::mouseMotionCB(125, 190);
    // Vertical drag about the x axis, horizontal about the y axis.
    expectCamera(-10, 25, 15);
    expectMouseAt(125, 190);
}

TEST_F(MouseTest, ARightDragDownComesNearerAndSidewaysDoesNothing)
{
    press(GLUT_RIGHT_BUTTON, 100, 200);
    // Each pixel counts 0.2: 10 pixels down take 2 off the distance of 15, and the 20 pixels up
    // further below add 4.
    app::mouseMotionCB(100, 210);
    EXPECT_FLOAT_EQ(app::cameraDistance, 13);
    app::mouseMotionCB(160, 210);
    EXPECT_FLOAT_EQ(app::cameraDistance, 13);
    EXPECT_FLOAT_EQ(app::mouseX, 100) << "a zoom only follows the vertical position";
    app::mouseMotionCB(160, 190);
    expectCamera(0, 0, 17);
}

TEST_F(MouseTest, ARightDragFarEnoughMakesTheDistanceNegative)
{
    press(GLUT_RIGHT_BUTTON, 0, 0);
    // 100 pixels take off 20, and the distance is not held at zero: 15 - 20 = -5.
    app::mouseMotionCB(0, 100);
    expectCamera(0, 0, -5);
}

TEST_F(MouseTest, WithBothButtonsHeldAVerticalDragTurnsButDoesNotZoom)
{
    press(GLUT_LEFT_BUTTON, 50, 50);
    press(GLUT_RIGHT_BUTTON, 50, 50);
    // The left button takes precedence. As a zoom, these 30 pixels would have brought the distance
    // to 9.
    app::mouseMotionCB(50, 80);
    expectCamera(30, 0, 15);
}

TEST_F(MouseTest, AfterReleaseMotionChangesNothingButThePosition)
{
    press(GLUT_LEFT_BUTTON, 10, 10);
    release(GLUT_LEFT_BUTTON, 20, 20);
    press(GLUT_RIGHT_BUTTON, 20, 20);
    release(GLUT_RIGHT_BUTTON, 30, 30);
    EXPECT_FALSE(app::mouseLeftDown);
    EXPECT_FALSE(app::mouseRightDown);
    // With both flags cleared, a motion event changes no angle or distance, though the position is
    // still followed.
    app::mouseMotionCB(90, 90);
    app::mousePassiveMotionCB(70, 60);
    expectCamera(0, 0, 15);
    expectMouseAt(70, 60);
}

TEST_F(MouseTest, TheMiddleButtonOnlyMovesTheRememberedPosition)
{
    press(GLUT_MIDDLE_BUTTON, 40, 45);
    expectMouseAt(40, 45);
    EXPECT_FALSE(app::mouseLeftDown);
    EXPECT_FALSE(app::mouseRightDown);
    app::mouseMotionCB(90, 95);
    expectCamera(0, 0, 15);
}

} // namespace
