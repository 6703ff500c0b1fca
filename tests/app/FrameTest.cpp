// What a drawn frame leaves: the GL's matrices and state, and the pixels of path and overlay.
#include "AppWindow.h"
#include "DemoPicture.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

using demopicture::overlayHeight;
using demopicture::overlayWidth;

// Draws real frames with displayCB and judges them by the pixels read back and by the GL state
// left behind. The path tests set the pipe, the camera and the paused animation in the app's
// globals, draw, read the window, and then work out with projectToWindow where each path point
// should have landed. The overlay's rectangle starts at the window's origin, with y growing
// upwards. The path tests leave that corner out, and the overlay test demands that white stays
// inside it.
bool inOverlayCorner(int x, int y)
{
    return x < overlayWidth && y < overlayHeight;
}

// Far enough from the corner that no character can reach it, near enough to matter.
bool clearOfOverlay(const Vector3& windowPoint)
{
    // Being outside on one axis is enough, because the overlay is a rectangle. The margin of 3 is
    // more than the 2.5 pixels a 5 x 5 point reaches from its centre.
    return windowPoint.x >= overlayWidth + 3 || windowPoint.y >= overlayHeight + 3;
}

std::array<float, 16> glMatrix(GLenum which)
{
    // The array starts uninitialised, so which must name a matrix: other queries write fewer than
    // 16 floats. The GL writes column by column, which puts a translation in elements 12 to 14.
    std::array<float, 16> m;
    glGetFloatv(which, m.data());
    return m;
}

GLint glInteger(GLenum which)
{
    // There is room for one integer only, so which must name a state with a single value.
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

void drawFrameOfWholeSpiral(const Camera& camera)
{
    // The globals have to be complete before displayCB, which takes no arguments. The pipe gets
    // the whole path in one call, so the frame does not depend on how far an animation has come.
    app::pipe.set(app::path, app::circle);
    app::animating = false;
    app::cameraAngleX = camera.angleX;
    app::cameraAngleY = camera.angleY;
    app::cameraDistance = camera.distance;
    app::displayCB();
}

std::vector<Vector3> projectedPath(const Camera& camera)
{
    // The points come from the pipe, not from app::path, so the pipe must be set first. The size
    // of 600 x 600 has to match the window that was drawn.
    std::vector<Vector3> points;
    for (int i = 0; i < app::pipe.getPathCount(); ++i)
    {
        points.push_back(projectToWindow(app::pipe.getPathPoint(i), camera, 600, 600));
    }
    return points;
}

float distanceToSegment(float x, float y, const Vector3& a, const Vector3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    // t is how far along the segment the nearest point lies, held between its ends. For a = (0,
    // 0), b = (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is hypot(3,
    // 4) = 5. Two equal ends would divide by zero, so t is then 0 and the distance is to a.
    const float t = lengthSquared > 0
                        ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSquared, 0.f, 1.f)
                        : 0.f;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

float distanceToPolyline(float x, float y, const std::vector<Vector3>& points)
{
    // Stays infinite for an empty list, so a caller's upper limit on the distance then fails.
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        nearest = std::min(nearest, distanceToSegment(x, y, points[i], points[i + 1]));
    }
    // A single point forms no segment and the loop above never runs, so the distance to the point
    // itself counts.
    if (points.size() == 1)
    {
        nearest = std::hypot(x - points[0].x, y - points[0].y);
    }
    return nearest;
}

bool hasOrangeNear(const FramePixels& frame, int x, int y)
{
    // Searches 3 x 3 pixels, since a rasterised line may pass one pixel beside the calculated
    // spot. contains comes before at because the square can stick out over the window's edge.
    for (int dy = -1; dy <= 1; ++dy)
    {
        for (int dx = -1; dx <= 1; ++dx)
        {
            if (frame.contains(x + dx, y + dy) && isOrange(frame.at(x + dx, y + dy)))
            {
                return true;
            }
        }
    }
    return false;
}

// A point's 5 x 5 square covers whatever lies within this distance of its centre.
bool nearAnyPoint(const Vector3& q, const std::vector<Vector3>& points)
{
    // The larger of the two axis distances fits a square point. Half the square, 2.5 pixels, plus
    // the one pixel that hasOrangeNear looks further makes 3.5, which is under the limit of 4.
    return std::any_of(points.begin(), points.end(),
                       [&](const Vector3& p)
                       { return std::max(std::fabs(p.x - q.x), std::fabs(p.y - q.y)) < 4; });
}

class PathPixelsTest : public AppWindowTest, public testing::WithParamInterface<Camera>
{
};

TEST_P(PathPixelsTest, PointsAreCyanAndSegmentsOrangeWhereTheCameraProjectsThem)
{
    drawFrameOfWholeSpiral(GetParam());
    const FramePixels frame = FramePixels::readWindow();
    const std::vector<Vector3> points = projectedPath(GetParam());

    int pointsSeen = 0;
    for (const Vector3& p : points)
    {
        // floor rather than a bare cast, which rounds towards zero: -0.4 would become pixel 0 and
        // count as inside the window, where floor gives -1.
        const int x = static_cast<int>(std::floor(p.x));
        const int y = static_cast<int>(std::floor(p.y));
        if (!frame.contains(x, y) || !clearOfOverlay(p))
        {
            continue;
        }
        ++pointsSeen;
        EXPECT_TRUE(isCyan(frame.at(x, y)))
            << "path point at " << x << ", " << y << " is " << frame.at(x, y);
    }
    // The loop skips hidden points silently, so without this count a camera that looks away from
    // the spiral would pass.
    EXPECT_GT(pointsSeen, 200) << "the camera shows too little of the spiral to judge";

    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        // The middle is taken between the projected ends. Perspective keeps straight lines
        // straight, so it still lies on the drawn segment, even if it is not the middle in space.
        const Vector3 middle = (points[i] + points[i + 1]) * 0.5f;
        const int x = static_cast<int>(std::floor(middle.x));
        const int y = static_cast<int>(std::floor(middle.y));
        // All points are compared, not just the segment's two ends, because another turn of the
        // spiral may put its cyan square over this spot.
        if (!frame.contains(x, y) || !clearOfOverlay(middle) || nearAnyPoint(middle, points))
        {
            continue;
        }
        EXPECT_TRUE(hasOrangeNear(frame, x, y))
            << "segment " << i << " missing at " << x << ", " << y;
    }
}

TEST_P(PathPixelsTest, NothingButThePathIsLitOutsideTheOverlay)
{
    drawFrameOfWholeSpiral(GetParam());
    const FramePixels frame = FramePixels::readWindow();
    const std::vector<Vector3> points = projectedPath(GetParam());

    // The converse of the test above: it starts from the lit pixels and asks whether the path
    // explains them, so stray drawing is caught as well.
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            const Rgb colour = frame.at(x, y);
            if (colour.isBlack() || inOverlayCorner(x, y))
            {
                continue;
            }
            // An ASSERT ends the test at the first stray pixel instead of reporting thousands. The
            // distance limit below comes to about 4.54 pixels, measured from the pixel's centre at
            // x + 0.5.
            ASSERT_TRUE(isOrange(colour) || isCyan(colour)) << colour << " at " << x << ", " << y;
            // Half a point's square, plus a pixel's diagonal for where the centres fall.
            ASSERT_LT(distanceToPolyline(x + 0.5f, y + 0.5f, points), 2.5f * std::sqrt(2.f) + 1)
                << "lit pixel at " << x << ", " << y << " is off the path";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, PathPixelsTest,
                         testing::Values(Camera{0, 0, 15}, Camera{30, -45, 14},
                                         Camera{-25, 120, 18}, Camera{75, 10, 16}));

TEST_F(AppWindowTest, APipeOfOnePointDrawsOneCyanPointAndNoLine)
{
    // The pipe is not set here: the test counts on the fixture's pipe holding just the first path
    // point, and on its camera matching a default Camera.
    app::animating = false;
    app::displayCB();
    const FramePixels frame = FramePixels::readWindow();
    const Vector3 p = projectToWindow(app::path[0], Camera{}, 600, 600);

    int cyan = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            EXPECT_FALSE(isOrange(frame.at(x, y))) << "orange at " << x << ", " << y;
            if (isCyan(frame.at(x, y)))
            {
                ++cyan;
                // An outer pixel's centre is 2 from the middle pixel's centre, which is at most
                // 0.5 from the point. That makes 2.5 and leaves one pixel to spare.
                EXPECT_LT(std::max(std::fabs(x + 0.5f - p.x), std::fabs(y + 0.5f - p.y)), 3.5f);
            }
        }
    }
    EXPECT_EQ(cyan, 25) << "one point of 5 x 5 pixels";
}

// Presses D this many times before the frame.
class OverlayTest : public AppWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(OverlayTest, TheTextIsWhiteInsideTheBottomLeftCornerAndNowhereElse)
{
    // Each press moves on one drawing mode from the fixture's fill mode: 0 presses keep fill, 1
    // gives wireframe and 2 gives points.
    for (int press = 0; press < GetParam(); ++press)
    {
        app::keyboardCB('d', 0, 0);
    }
    app::pipe.set(app::path, app::circle);
    app::animating = false;
    app::displayCB();
    const FramePixels frame = FramePixels::readWindow();

    int inside = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            if (isWhite(frame.at(x, y)))
            {
                ASSERT_TRUE(inOverlayCorner(x, y)) << "white at " << x << ", " << y;
                ++inside;
            }
        }
    }
    // Well over what a stray dot could make: every character has a dozen pixels or more.
    EXPECT_GT(inside, 200);
}

std::string drawingModeName(const testing::TestParamInfo<int>& info)
{
    // The parameter is the index, so only 0 to 2 are valid. The names become part of the test
    // names, where spaces and punctuation are not allowed.
    const char* const names[] = {"Fill", "Wireframe", "Points"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(DrawingModes, OverlayTest, testing::Values(0, 1, 2), drawingModeName);

TEST_F(AppWindowTest, AFrameLeavesTheMatricesAndTheStateItFound)
{
    // Read before the first frame, because the expected projection is whatever the window has set
    // up, not a fixed matrix.
    const auto projection = glMatrix(GL_PROJECTION_MATRIX);
    app::cameraAngleX = 20;
    app::cameraAngleY = -35;
    app::cameraDistance = 9;
    // Several frames make a leak add up: one push too many per frame would leave a stack 3 deeper.
    for (int frame = 0; frame < 3; ++frame)
    {
        app::displayCB();
    }

    EXPECT_EQ(glInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX),
              (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), projection);
    // Matrix stacks count the current matrix, so 1 means nothing is left pushed. The attribute
    // stack below starts at 0.
    EXPECT_EQ(glInteger(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glInteger(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(glInteger(GL_ATTRIB_STACK_DEPTH), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat pointSize = 0;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    // The GL's default, although the frame draws points 5 pixels wide.
    EXPECT_EQ(pointSize, 1);
}

} // namespace
