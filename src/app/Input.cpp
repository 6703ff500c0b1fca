// Turns key presses and mouse drags into changes of the animation, camera and drawing mode.
#include "app/Input.h"

#include "app/AppState.h"
#include "app/Platform.h"

#include <GL/freeglut.h>
#include <iostream>

namespace app
{

namespace
{

constexpr unsigned char escapeKey = 27;
constexpr float zoomPerPixel = 0.2f;

// The GL state that goes with one drawing mode; one flag switches depth test and culling together.
struct DrawingModeState
{
    GLenum polygonMode;
    bool depthTestAndCulling;
};

// Indexed by drawMode: fill, wireframe, points.
constexpr DrawingModeState drawingModes[] = {
    {GL_FILL, true},
    {GL_LINE, false},
    {GL_POINT, false},
};
constexpr int drawingModeCount = sizeof(drawingModes) / sizeof(drawingModes[0]);

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

void cycleDrawingMode()
{
    // Wraps after the last mode: 0, 1, 2, then (2 + 1) % 3 = 0, so the index stays inside
    // drawingModes.
    drawMode = (drawMode + 1) % drawingModeCount;
    const DrawingModeState& mode = drawingModes[drawMode];
    setPolygonMode(mode.polygonMode);
    setEnabled(GL_DEPTH_TEST, mode.depthTestAndCulling);
    setEnabled(GL_CULL_FACE, mode.depthTestAndCulling);
}

} // namespace

void keyboardCB(unsigned char key, int, int)
{
    switch (key)
    {
    case escapeKey:
        // Ends in std::exit or emscripten_force_exit, neither of which returns, so control does
        // not run on into the space case.
        endProgram();
    case ' ':
        std::cout << "SPACE: " << animating << std::endl;
        animating = !animating;
        break;
    case 'D':
    case 'd':
        cycleDrawingMode();
        break;
    default:
        break;
    }
    // Unbound keys request a redraw too, and while animating that frame also grows the pipe by a
    // step.
    glutPostRedisplay();
}

void mouseCB(int button, int state, int x, int y)
{
    // Stored on press and release alike, so a drag's first difference is measured from where the
    // button went down.
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
    if (button == GLUT_LEFT_BUTTON)
    {
        mouseLeftDown = state == GLUT_DOWN;
    }
    else if (button == GLUT_RIGHT_BUTTON)
    {
        mouseRightDown = state == GLUT_DOWN;
    }
}

void mouseMotionCB(int x, int y)
{
    if (mouseLeftDown)
    {
        // One degree per pixel: a drag from x = 100 to 130 adds 30.
        cameraAngleY += x - mouseX;
        cameraAngleX += y - mouseY;
        mouseX = static_cast<float>(x);
        mouseY = static_cast<float>(y);
    }
    // Runs after the turn: with both buttons held, mouseY is already current and nothing zooms.
    if (mouseRightDown)
    {
        // Window y grows downwards, so dragging 10 pixels down brings the camera 2 units nearer.
        cameraDistance -= (y - mouseY) * zoomPerPixel;
        mouseY = static_cast<float>(y);
    }
}

void mousePassiveMotionCB(int x, int y)
{
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);
}

} // namespace app
