// Opens the window and keeps the viewport and the projection in step with its size.
#include "app/Window.h"

#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"
#include "app/Platform.h"

#include <GL/freeglut.h>
#include <algorithm>
#include <iostream>

namespace app
{

namespace
{

constexpr int windowX = 100;
constexpr int windowY = 100;
constexpr int frameIntervalMs = 33;

// A vertical field of view of 40 degrees, near plane 0.1, far plane 100. The frustum is held in
// constants because a float tan of 20 degrees lands a few units in the last place off them.
constexpr float nearPlane = 0.1f;
constexpr float nearHalfHeight = 0.036397018f; // 0.1 * tan 20 degrees
constexpr float focalLength = 2.747478f;       // 1 / tan 20 degrees
constexpr float depthScale = -1.002002f;       // -(far + near) / (far - near)
constexpr float depthOffset = -0.2002002f;     // -2 * far * near / (far - near)

} // namespace

int initGLUT(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(screenWidth, screenHeight);
    glutInitWindowPosition(windowX, windowY);
    const int windowId = glutCreateWindow(argv[0]);

    // No idle callback: frames come from the timer and from the input callbacks only.
    glutDisplayFunc(displayCB);
    glutTimerFunc(frameIntervalMs, timerCB, frameIntervalMs);
    glutReshapeFunc(reshapeCB);
    glutKeyboardFunc(keyboardCB);
    glutMouseFunc(mouseCB);
    glutMotionFunc(mouseMotionCB);
    glutPassiveMotionFunc(mousePassiveMotionCB);
    return windowId;
}

void reshapeCB(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    toPerspective();
    std::cout << "window resized: " << width << " x " << height << std::endl;
}

void toPerspective()
{
    glViewport(0, 0, screenWidth, screenHeight);

    // A minimised window can report a side of 0: taking each side as at least one pixel keeps
    // the projection finite, and the next reshape restores the true aspect ratio.
    const float aspect = static_cast<float>(std::max(screenWidth, 1)) /
                         static_cast<float>(std::max(screenHeight, 1));
    matrixProjection = Matrix4(nearPlane / (aspect * nearHalfHeight), 0, 0, 0, //
                               0, focalLength, 0, 0,                           //
                               0, 0, depthScale, -1,                           //
                               0, 0, depthOffset, 0);

    loadProjection();
}

} // namespace app
