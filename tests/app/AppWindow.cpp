// Opens the demo's window once per process and puts the shared state back before every test.
#include "AppWindow.h"

#include "DemoWindow.h"
#include "app/AppState.h"
#include "app/Scene.h"
#include "app/Window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <cmath>

namespace
{

// Closes the window before the private Xvfb ends: a lost connection would end the process.
class WindowCloser : public testing::EmptyTestEventListener
{
public:
    explicit WindowCloser(int windowId) : windowId(windowId) {}

    void OnEnvironmentsTearDownStart(const testing::UnitTest&) override
    {
        glutDestroyWindow(windowId);
        glutExit();
    }

private:
    int windowId;
};

} // namespace

void openAppWindow()
{
    static int windowId = 0;
    if (windowId != 0)
    {
        return;
    }
    windowId = openDemoWindow("tubesweep_gl_test");
    testing::UnitTest::GetInstance()->listeners().Append(new WindowCloser(windowId));
    // Pixels can be read back from a window only once it is on the screen.
    ASSERT_TRUE(waitUntilDemoWindowShown()) << "the window never appeared";
}

void AppWindowTest::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(openAppWindow());
    app::initSharedMem();
    app::animating = true;
    app::cameraDistance = 15;
    app::mouseX = 0;
    app::mouseY = 0;
    // The drawing mode's GL state is not part of initGL: fill mode is the GL's own default.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    app::initGL();
    app::reshapeCB(app::screenWidth, app::screenHeight);
}

bool isOrange(const Rgb& colour)
{
    // 0.5 lands on 127 or 128 depending on the rounding of the driver.
    return colour.red == 255 && (colour.green == 127 || colour.green == 128) && colour.blue == 0;
}

bool isCyan(const Rgb& colour)
{
    return colour == Rgb{0, 255, 255};
}

bool isWhite(const Rgb& colour)
{
    return colour == Rgb{255, 255, 255};
}

FramePixels FramePixels::readWindow()
{
    FramePixels frame;
    frame.shot = Screenshot::ofWindow(glXGetCurrentDisplay(), glXGetCurrentDrawable());
    return frame;
}

std::ostream& operator<<(std::ostream& os, const Camera& camera)
{
    return os << "angles (" << camera.angleX << ", " << camera.angleY << "), distance "
              << camera.distance;
}

Vector3 projectToWindow(const Vector3& p, const Camera& camera, int width, int height)
{
    const double degree = std::acos(-1.0) / 180;
    const double ay = camera.angleY * degree;
    const double ax = camera.angleX * degree;
    // Turned about y first, then about x, then moved away from the eye along -z.
    const double x1 = p.x * std::cos(ay) + p.z * std::sin(ay);
    const double z1 = -p.x * std::sin(ay) + p.z * std::cos(ay);
    const double y2 = p.y * std::cos(ax) - z1 * std::sin(ax);
    const double z2 = p.y * std::sin(ax) + z1 * std::cos(ax) - camera.distance;
    // 40 degrees of vertical field of view, the aspect ratio of the window.
    const double focal = 1 / std::tan(20 * degree);
    const double aspect = static_cast<double>(width) / height;
    const double ndcX = focal / aspect * x1 / -z2;
    const double ndcY = focal * y2 / -z2;
    return {static_cast<float>((ndcX + 1) / 2 * width), static_cast<float>((ndcY + 1) / 2 * height),
            static_cast<float>(-z2)};
}
