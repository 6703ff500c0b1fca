// The demo's real window, opened once per test process; tests call the callbacks themselves.
#pragma once

#include "Screenshot.h"
#include "math/Vectors.h"

#include <gtest/gtest.h>
#include <ostream>

// Opens the window the first time it is called (initSharedMem, initGLUT with a made-up
// command line, initGL), lets freeglut show it, and never enters the event loop.
void openAppWindow();

// Every test starts with the window open and the state the program starts with: the scene
// seeded, the animation running, the camera at its defaults, fill mode, a 600 x 600 projection.
class AppWindowTest : public testing::Test
{
protected:
    void SetUp() override;
};

// The colours the frame is drawn in, as an 8-bit framebuffer holds them.
bool isOrange(const Rgb& colour); // (1, 0.5, 0)
bool isCyan(const Rgb& colour);   // (0, 1, 1)
bool isWhite(const Rgb& colour);

// The window's picture with y counted from the bottom, as the GL counts.
class FramePixels
{
public:
    // What the window shows: the frame the last displayCB swapped onto it. Mesa's software
    // front buffer does not read back through glReadPixels, so this asks the X server.
    static FramePixels readWindow();

    int width() const { return shot.width(); }
    int height() const { return shot.height(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    Rgb at(int x, int y) const { return shot.pixel(x, shot.height() - 1 - y); }

private:
    Screenshot shot;
};

// Where the camera of the frame shows a scene point, in window pixels (y up), for a
// width x height window: worked out here from the camera's definition, not from the GL.
struct Camera
{
    float angleX = 0; // degrees
    float angleY = 0; // degrees
    float distance = 15;
};
std::ostream& operator<<(std::ostream& os, const Camera& camera);
Vector3 projectToWindow(const Vector3& scenePoint, const Camera& camera, int width, int height);
