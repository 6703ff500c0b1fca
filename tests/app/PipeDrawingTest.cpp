// drawPipe on the real GL: the lit tube's pixels, the camera it is seen through, the state after.
#define GL_GLEXT_PROTOTYPES
#include "app/PipeDrawing.h"

#include "LitPipeWindow.h"
#include "app/AppState.h"
#include "app/FrameLoop.h"
#include "app/Input.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{

// Draws the shaded pipe on the real GL and checks its pixels, the matrices its shaders receive and
// the GL state afterwards. Tests upload a pipe with showPipeOf, set the camera globals, and then
// draw either a full frame with displayCB or the pipe alone with drawPipe. Pixels are compared
// with the projected path widened to the tube's radius, and matrices with the same camera built by
// fixed-function calls. The last tests remove a capability or the rings and check that drawPipe
// then touches nothing.
constexpr int windowSide = 600;
constexpr float tubeRadius = 0.5f;
constexpr float focal = 2.747478f; // 1 / tan 20 degrees
// Rings this near an end can show the path through the open end of the tube.
constexpr int ringsOpenToTheEnds = 10;

using Matrix = std::array<float, 16>;

void useCamera(const Camera& camera)
{
    // displayCB and drawPipe take the camera from these globals, so this has to come before them.
    app::cameraAngleX = camera.angleX;
    app::cameraAngleY = camera.angleY;
    app::cameraDistance = camera.distance;
}

std::vector<Vector3> projectedPath(const Camera& camera)
{
    // Projects the whole of app::path, whatever the pipe holds, so it suits only tests that show
    // the full pipe of 300 rings.
    std::vector<Vector3> points;
    for (const Vector3& p : app::path)
    {
        points.push_back(projectToWindow(p, camera, windowSide, windowSide));
    }
    return points;
}

// Whether a pixel lies within the tube's outline around some projected path point.
bool onTubeOutline(int x, int y, const std::vector<Vector3>& points)
{
    for (const Vector3& p : points)
    {
        // The radius as seen at the point's depth, with room for the points' spacing.
        const float radius = tubeRadius * focal * windowSide / 2 / p.z;
        // At a depth of 15 the radius is 0.5 * 2.747 * 300 / 15, about 27.5 pixels, and the limit
        // about 34.6. The 15 percent allows for perspective, which widens the outline away from
        // the centre of view.
        if (std::hypot(x + 0.5f - p.x, y + 0.5f - p.y) < radius * 1.15f + 3)
        {
            return true;
        }
    }
    return false;
}

// Test is any callable that takes a pixel's colour and returns a bool, so the colour predicates
// below can be passed as they are.
template <typename Test> int countPixels(const FramePixels& frame, Test test)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            count += test(frame.at(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool isPathColour(const Rgb& colour)
{
    return isOrange(colour) || isCyan(colour);
}

bool isLit(const Rgb& colour)
{
    // The pipe's colours include dark shades, so the red threshold separates surfaces that light
    // reaches from those in shadow.
    return isPipeColour(colour) && colour.red >= 60;
}

// Every pixel in the pipe's colours lies within the tube's outline, and thousands are lit.
void expectPipeOnTheTubeAlone(const FramePixels& frame, const Camera& camera)
{
    const std::vector<Vector3> points = projectedPath(camera);
    for (int y = 0; y < frame.height(); ++y)
    {
        for (int x = 0; x < frame.width(); ++x)
        {
            if (isPipeColour(frame.at(x, y)))
            {
                // An ASSERT in a helper returns from the helper alone: the count below is then
                // skipped, but the calling test carries on.
                ASSERT_TRUE(onTubeOutline(x, y, points))
                    << "pipe colour off the tube at " << x << ", " << y;
            }
        }
    }
    // Without a minimum, a frame with no pipe at all would pass the loop above.
    EXPECT_GT(countPixels(frame, isLit), 5000) << "too little of the tube is lit";
}

class LitPipeFrameTest : public LitPipeWindowTest, public testing::WithParamInterface<Camera>
{
};

TEST_P(LitPipeFrameTest, InFillModeTheWholePipeCoversItsPathAndNothingElse)
{
    showPipeOf(300);
    useCamera(GetParam());
    app::displayCB();
    const FramePixels frame = FramePixels::readWindow();

    const std::vector<Vector3> points = projectedPath(GetParam());
    // Of 300 points this checks 10 to 289. The margin is added to i rather than taken from the
    // size, which is unsigned and would wrap round for a short path.
    for (size_t i = ringsOpenToTheEnds; i + ringsOpenToTheEnds < points.size(); ++i)
    {
        const int x = static_cast<int>(points[i].x);
        const int y = static_cast<int>(points[i].y);
        if (!frame.contains(x, y))
        {
            continue;
        }
        // The path runs along the tube's axis, so the wall in front of it must hide its cyan and
        // orange at every point.
        EXPECT_TRUE(isPipeColour(frame.at(x, y)))
            << "path point " << i << " at " << x << ", " << y << " shows " << frame.at(x, y);
    }
    expectPipeOnTheTubeAlone(frame, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cameras, LitPipeFrameTest,
                         testing::Values(Camera{0, 0, 15}, Camera{30, -45, 14},
                                         Camera{75, 10, 16}));

// How much of the path shows through the pipe, judged against a count of the path's pixels drawn
// without the pipe.
enum class PathSeen
{
    hidden,
    notJudged, // the 2-pixel lines the path drawing leaves set cover most of the tube
    throughTheGaps,
};

struct DrawingModeCase
{
    const char* name;
    int dPresses; // from fill mode
    GLint polygonMode;
    PathSeen path;
};

std::ostream& operator<<(std::ostream& os, const DrawingModeCase& mode)
{
    return os << mode.name;
}

class DrawingModeFrameTest : public LitPipeWindowTest,
                             public testing::WithParamInterface<DrawingModeCase>
{
protected:
    // Reads the window straight after drawing, so modes, flags and camera must be set before the
    // call.
    FramePixels frame()
    {
        app::displayCB();
        return FramePixels::readWindow();
    }
};

TEST_P(DrawingModeFrameTest, ThePipeStaysOnItsTubeAndShowsThePathOnlyBetweenLinesOrPoints)
{
    const DrawingModeCase& mode = GetParam();
    showPipeOf(300);
    // The mode is changed through the key handler rather than set directly, so the handler's own
    // GL calls are part of what is tested.
    for (int press = 0; press < mode.dPresses; ++press)
    {
        app::keyboardCB('d', 0, 0);
    }

    const FramePixels withPipe = frame();
    // The GL returns two modes, front and back, so a single integer would be overrun. The front
    // one is compared.
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], mode.polygonMode);
    expectPipeOnTheTubeAlone(withPipe, Camera{});

    // Turns the pipe off while the mode and the camera stay the same, which gives the number of
    // path pixels with nothing in front. The frame with the pipe has to be read before this.
    app::glslSupported = false;
    const int pathAlone = countPixels(frame(), isPathColour);
    const int pathSeen = countPixels(withPipe, isPathColour);
    // The limits below are fractions of this count, so it has to be large for them to mean
    // anything. With 6000 path pixels, fill mode may show fewer than 60 and points mode must show
    // more than 3000.
    ASSERT_GT(pathAlone, 5000);
    if (mode.path == PathSeen::hidden)
    {
        EXPECT_LT(pathSeen, pathAlone / 100) << "of " << pathAlone << " path pixels";
    }
    if (mode.path == PathSeen::throughTheGaps)
    {
        EXPECT_GT(pathSeen, pathAlone / 2) << "of " << pathAlone << " path pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawingModeFrameTest,
    testing::Values(DrawingModeCase{"Fill", 0, GL_FILL, PathSeen::hidden},
                    DrawingModeCase{"Wireframe", 1, GL_LINE, PathSeen::notJudged},
                    DrawingModeCase{"Points", 2, GL_POINT, PathSeen::throughTheGaps}),
    [](const testing::TestParamInfo<DrawingModeCase>& info)
    { return std::string(info.param.name); });

Matrix uniformMatrix(GLint location)
{
    Matrix m;
    // NaN equals nothing and is near nothing, so a query that fails and writes no values makes the
    // comparison fail too.
    m.fill(std::numeric_limits<float>::quiet_NaN());
    // Uniforms belong to the program object, so they can still be read after drawPipe has released
    // the program.
    glGetUniformfv(app::progId2, location, m.data());
    return m;
}

Matrix glMatrix(GLenum which)
{
    Matrix m;
    glGetFloatv(which, m.data());
    return m;
}

Matrix asArray(const Matrix4& m)
{
    // Copies the elements in index order, which the comparisons take to be the GL's column order.
    Matrix a;
    for (int i = 0; i < 16; ++i)
    {
        a[i] = m[i];
    }
    return a;
}

void expectMatrixNear(const Matrix& actual, const Matrix& expected, const char* what)
{
    for (int i = 0; i < 16; ++i)
    {
        // The tolerance grows with the expected value: 0.00001 up to a size of 1, and 0.00015 for
        // a translation of 15.
        EXPECT_NEAR(actual[i], expected[i], 1e-5f * std::max(1.0f, std::fabs(expected[i])))
            << what << ", element " << i;
    }
}

// The camera as the path's fixed-function drawing applies it, and its product with the
// projection, both worked out by the GL.
std::pair<Matrix, Matrix> fixedFunctionCamera(const Camera& camera)
{
    // Expects the model-view stack to be current on entry, and leaves both stacks and the matrix
    // mode as they were.
    glPushMatrix();
    glLoadIdentity();
    // The GL multiplies on the right, so the last call acts on a vertex first: it turns about y,
    // then about x, and is then moved away from the eye. Another order would describe another
    // camera.
    glTranslatef(0, 0, -camera.distance);
    glRotatef(camera.angleX, 1, 0, 0);
    glRotatef(camera.angleY, 0, 1, 0);
    const Matrix modelView = glMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // Multiplying onto the window's own projection gives projection times model-view, the order in
    // which a column vector needs them.
    glMultMatrixf(modelView.data());
    const Matrix modelViewProjection = glMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return {modelView, modelViewProjection};
}

class PipeCameraTest : public LitPipeWindowTest, public testing::WithParamInterface<Camera>
{
};

TEST_P(PipeCameraTest, TheShadersGetThePathsCameraAndItsRotationAloneForNormals)
{
    showPipeOf(300);
    useCamera(GetParam());
    // Called without displayCB, so the matrices must come from drawPipe itself and not from the
    // path's drawing.
    app::drawPipe();
    const auto [modelView, modelViewProjection] = fixedFunctionCamera(GetParam());

    expectMatrixNear(asArray(app::matrixModelView), modelView, "matrixModelView");
    expectMatrixNear(uniformMatrix(app::uniformMatrixModelView), modelView, "model-view uniform");
    expectMatrixNear(uniformMatrix(app::uniformMatrixModelViewProjection), modelViewProjection,
                     "model-view-projection uniform");
    Matrix rotation = modelView;
    // Clears the translation, elements 12 to 14, since a normal is a direction and must not move
    // with the camera. A pure rotation is its own inverse transpose, so it serves for normals
    // unchanged.
    rotation[12] = rotation[13] = rotation[14] = 0;
    expectMatrixNear(uniformMatrix(app::uniformMatrixNormal), rotation, "normal matrix uniform");
}

INSTANTIATE_TEST_SUITE_P(Cameras, PipeCameraTest,
                         testing::Values(Camera{0, 0, 15}, Camera{30, -45, 9},
                                         Camera{-80, 200, 4}));

TEST_F(LitPipeWindowTest, AtTheDefaultCameraTheModelViewIsAPureTranslationAndNormalsStayPut)
{
    showPipeOf(300);
    app::drawPipe();
    const Matrix translation = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -15, 1};
    const Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Compared exactly, because angles of zero give sines and cosines of exactly 0 and 1.
    EXPECT_EQ(asArray(app::matrixModelView), translation);
    EXPECT_EQ(uniformMatrix(app::uniformMatrixModelView), translation);
    EXPECT_EQ(uniformMatrix(app::uniformMatrixNormal), identity);
}

GLint glInteger(GLenum name)
{
    // Most of the checks expect 0, so starting at -1 keeps a query that wrote nothing from
    // passing.
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

GLint attribParameter(GLint attrib, GLenum name)
{
    GLint value = -1;
    glGetVertexAttribiv(static_cast<GLuint>(attrib), name, &value);
    return value;
}

std::uintptr_t attribOffset(GLint attrib)
{
    // With a vertex buffer bound, the attribute's pointer holds a byte offset into that buffer and
    // not an address, so it is turned into an integer and never followed.
    void* offset = nullptr;
    glGetVertexAttribPointerv(static_cast<GLuint>(attrib), GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    return reinterpret_cast<std::uintptr_t>(offset);
}

class PipeDrawingStateTest : public LitPipeWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(PipeDrawingStateTest, ReleasesProgramBuffersAndAttributeArraysAndLeavesTextureZero)
{
    showPipeOf(GetParam());
    // A texture with a name other than 0 is bound first, so the 0 found afterwards shows that
    // drawPipe changed the binding.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    app::drawPipe();

    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glInteger(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(glInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(attribParameter(app::attribVertexPosition, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    EXPECT_EQ(attribParameter(app::attribVertexNormal, GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
    glDeleteTextures(1, &texture);
}

TEST_P(PipeDrawingStateTest, TakesPositionsAndNormalsFromTheirBlocksOfTheVertexBuffer)
{
    showPipeOf(GetParam());
    app::drawPipe();
    for (GLint attrib : {app::attribVertexPosition, app::attribVertexNormal})
    {
        // Each attribute remembers the buffer that was bound when its pointer was set, so this can
        // be read after the array buffer has been unbound.
        EXPECT_EQ(attribParameter(attrib, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
                  static_cast<GLint>(app::vboId));
        EXPECT_EQ(attribParameter(attrib, GL_VERTEX_ATTRIB_ARRAY_SIZE), 3);
        EXPECT_EQ(attribParameter(attrib, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
        EXPECT_EQ(attribParameter(attrib, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
        // A stride of 0 means tightly packed, which fits because positions and normals lie in
        // separate blocks and are not interleaved.
        EXPECT_EQ(attribParameter(attrib, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 0);
    }
    EXPECT_EQ(attribOffset(app::attribVertexPosition), 0u);
    // The normals follow all the positions: at byte 1212 for one ring, at 363600 for 300.
    EXPECT_EQ(attribOffset(app::attribVertexNormal), 12u * GetParam() * 101);
}

// One ring draws a strip of no indices, set up and released all the same.
INSTANTIATE_TEST_SUITE_P(Rings, PipeDrawingStateTest, testing::Values(1, 300));

TEST_F(LitPipeWindowTest, APipeOfOneRingShowsNothingOfThePipe)
{
    // A strip needs two rings to form triangles. The path and the overlay are still drawn, so only
    // the pipe's colours are counted.
    showPipeOf(1);
    app::displayCB();
    EXPECT_EQ(countPixels(FramePixels::readWindow(), isPipeColour), 0);
}

// Points at the global flag that the test clears. Clearing does not carry over, since the
// fixture's SetUp probes the capabilities again for each test.
struct MissingCapability
{
    const char* name;
    bool* flag;
};

std::ostream& operator<<(std::ostream& os, const MissingCapability& capability)
{
    return os << capability.name;
}

class PipeWithoutCapabilityTest : public LitPipeWindowTest,
                                  public testing::WithParamInterface<MissingCapability>
{
};

TEST_P(PipeWithoutCapabilityTest, IsNotDrawnAndTheGLStateIsLeftAlone)
{
    // Uploaded while everything is still supported, so the buffers are full and only the cleared
    // flag can keep the pipe from being drawn.
    showPipeOf(300);
    *GetParam().flag = false;
    app::displayCB();
    EXPECT_EQ(countPixels(FramePixels::readWindow(), isPipeColour), 0);

    // The matrix, texture and program get values that a drawn pipe would replace, so finding them
    // again shows that drawPipe returned before changing any of them.
    const Matrix4 earlierModelView = Matrix4().translate(1, 2, 3);
    app::matrixModelView = earlierModelView;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(app::progId1);

    app::drawPipe();

    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(app::progId1));
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(asArray(app::matrixModelView), asArray(earlierModelView));
    // Releases the program bound by hand above, which drawPipe was required to leave in use.
    glUseProgram(0);
    glDeleteTextures(1, &texture);
}

INSTANTIATE_TEST_SUITE_P(Capabilities, PipeWithoutCapabilityTest,
                         testing::Values(MissingCapability{"BufferObjects", &app::vboSupported},
                                         MissingCapability{"Glsl", &app::glslSupported}),
                         [](const testing::TestParamInfo<MissingCapability>& info)
                         { return std::string(info.param.name); });

TEST_F(LitPipeWindowTest, APipeWithoutRingsIsNotDrawn)
{
    const Matrix4 earlierModelView = Matrix4().translate(1, 2, 3);
    app::matrixModelView = earlierModelView;
    // Every capability is still present here, so the empty pipe alone has to stop the drawing,
    // before the model-view matrix is written.
    app::pipe = Pipe();
    app::drawPipe();
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(asArray(app::matrixModelView), asArray(earlierModelView));
}

} // namespace
