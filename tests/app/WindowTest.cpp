// The projection and viewport after a reshape, and the fixed GL state, read back from the GL.
#include "app/Window.h"

#include "AppWindow.h"
#include "StdoutCapture.h"
#include "app/AppState.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace
{

using Matrix = std::array<float, 16>;

constexpr float focal = 2.747478f;         // 1 / tan 20 degrees
// Both depth constants follow from near 0.1 and far 100: -100.1 / 99.9 is -1.002002, and -20 /
// 99.9 is -0.2002002.
constexpr float depthScale = -1.002002f;   // -(far + near) / (far - near)
constexpr float depthOffset = -0.2002002f; // -2 far near / (far - near)

// Each group of four is a column, as the GL stores matrices. The -1 at index 11 copies the negated
// eye depth into w for the perspective divide.
Matrix perspective(float element0)
{
    return {element0, 0, 0, 0, 0, focal, 0, 0, 0, 0, depthScale, -1, 0, 0, depthOffset, 0};
}

// The array holds 16 floats, so the argument must name a matrix, not some other state.
Matrix glMatrix(GLenum which)
{
    Matrix m;
    glGetFloatv(which, m.data());
    return m;
}

constexpr float exactly = 0;

// The tolerance grows with the expected element but does not shrink below that for 1: an expected
// 0 allows 0.00001, and 1648.4868 allows about 0.0165. A tolerance of 0 demands equality.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, float relativeTolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(actual[i], expected[i],
                    relativeTolerance * std::max(1.0f, std::fabs(expected[i])))
            << "element " << i;
    }
}

void expectViewport(int width, int height)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
}

struct WindowSize
{
    const char* name;
    int width;
    int height;
    float element0; // the only element that follows the window
};

// PrintToStringParamName builds the test names from this output, so each name must be unique
// within its suite and made of characters GoogleTest accepts.
std::ostream& operator<<(std::ostream& os, const WindowSize& size)
{
    return os << size.name;
}

class ReshapeTest : public AppWindowTest, public testing::WithParamInterface<WindowSize>
{
};

TEST_P(ReshapeTest, SetsViewportAndPerspectiveForTheNewSizeAndReportsIt)
{
    const WindowSize& size = GetParam();
    EXPECT_EQ(capturedStdout([&] { app::reshapeCB(size.width, size.height); }),
              "window resized: " + std::to_string(size.width) + " x " +
                  std::to_string(size.height) + "\n");

    expectViewport(size.width, size.height);
    expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), perspective(size.element0), exactly);
    // The shader drawing reads the same projection the fixed-function drawing uses.
    Matrix shared;
    // Copying the 16 floats into a Matrix lets the comparison cover the whole projection at once.
    std::copy_n(app::matrixProjection.data(), shared.size(), shared.begin());
    EXPECT_EQ(glMatrix(GL_PROJECTION_MATRIX), shared);
}

// To the last bit: element 0 is 0.1 / (aspect * 0.036397018), the near plane's half height.
// A float tan of 20 degrees gives a half height a few units in the last place off, and with it
// 2.74747705 for the square window.
INSTANTIATE_TEST_SUITE_P(Sizes, ReshapeTest,
                         testing::Values(WindowSize{"Square", 600, 600, focal},
                                         WindowSize{"Wide", 800, 600, 2.06060839f},
                                         WindowSize{"Tall", 600, 800, 3.66330385f}),
                         testing::PrintToStringParamName());

class DegenerateReshapeTest : public AppWindowTest, public testing::WithParamInterface<WindowSize>
{
};

// A side of 0 counts as one pixel: the aspect ratio stays finite, and so does the projection.
TEST_P(DegenerateReshapeTest, TakesAZeroSideAsOnePixelAndTheNextReshapeRestoresTheProjection)
{
    const WindowSize& size = GetParam();
    app::reshapeCB(size.width, size.height);
    // The viewport keeps the real 0; the substitution of one pixel shows in the aspect ratio
    // alone.
    expectViewport(size.width, size.height);
    expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), perspective(size.element0));

    app::reshapeCB(600, 600);
    expectViewport(600, 600);
    expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), perspective(focal));
}

// A 600 x 0 window has aspect 600 / 1, which divides focal by 600; 0 x 600 has 1 / 600, which
// multiplies it by 600; 0 x 0 has 1 / 1 and leaves it as it is.
INSTANTIATE_TEST_SUITE_P(Sizes, DegenerateReshapeTest,
                         testing::Values(WindowSize{"ZeroHeight", 600, 0, focal / 600},
                                         WindowSize{"ZeroWidth", 0, 600, focal * 600},
                                         WindowSize{"ZeroBoth", 0, 0, focal}),
                         testing::PrintToStringParamName());

TEST_F(AppWindowTest, AReshapeLeavesTheModelViewMatrixSelectedAndIdentity)
{
    // The model-view matrix is made non-identity and the other matrix mode is selected, so a
    // reshape that left either alone would fail below.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_PROJECTION);
    app::reshapeCB(800, 600);

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// Everything initGL leaves on, switched off first so that only initGL can turn it back on.
constexpr GLenum enabledByInitGL[] = {GL_DEPTH_TEST, GL_LIGHTING,       GL_TEXTURE_2D, GL_CULL_FACE,
                                      GL_BLEND,      GL_COLOR_MATERIAL, GL_LIGHT0};

struct IntegerState
{
    GLenum name;
    GLint expected;
};

// Each value here differs from the one scrambleFixedState sets, so a match shows that initGL set
// it. A new row needs a differing value there too.
constexpr IntegerState integersSetByInitGL[] = {
    {GL_SHADE_MODEL, GL_SMOOTH},
    {GL_UNPACK_ALIGNMENT, 4},
    {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST},
    {GL_LINE_SMOOTH_HINT, GL_NICEST},
    {GL_POLYGON_SMOOTH_HINT, GL_NICEST},
    {GL_BLEND_SRC, GL_SRC_ALPHA},
    {GL_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA},
    {GL_COLOR_MATERIAL_FACE, GL_FRONT_AND_BACK},
    {GL_COLOR_MATERIAL_PARAMETER, GL_AMBIENT_AND_DIFFUSE},
    {GL_STENCIL_CLEAR_VALUE, 0},
    {GL_DEPTH_FUNC, GL_LEQUAL},
};

void scrambleFixedState()
{
    for (GLenum capability : enabledByInitGL)
    {
        glDisable(capability);
    }
    glShadeModel(GL_FLAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLenum hint :
         {GL_PERSPECTIVE_CORRECTION_HINT, GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT})
    {
        glHint(hint, GL_FASTEST);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
    glClearStencil(3);
    glClearDepth(0.5);
    glDepthFunc(GL_ALWAYS);
    // These components match none of the light vectors expected after initGL, so a light parameter
    // left unset shows up.
    const GLfloat grey[] = {0.3f, 0.3f, 0.3f, 0.3f};
    for (GLenum parameter : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION})
    {
        glLightfv(GL_LIGHT0, parameter, grey);
    }
}

using Vector4 = std::array<GLfloat, 4>;

Vector4 lightParameter(GLenum parameter)
{
    Vector4 value;
    glGetLightfv(GL_LIGHT0, parameter, value.data());
    return value;
}

TEST_F(AppWindowTest, InitGLSetsTheFixedStateAndAWhiteLightFromTheViewer)
{
    scrambleFixedState();
    app::initGL();

    for (GLenum capability : enabledByInitGL)
    {
        EXPECT_TRUE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
    }
    for (const IntegerState& state : integersSetByInitGL)
    {
        // None of the expected values is -1, so a rejected query cannot pass for a match.
        GLint value = -1;
        glGetIntegerv(state.name, &value);
        EXPECT_EQ(value, state.expected) << "state 0x" << std::hex << state.name;
    }
    Vector4 clearColour;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into separate macro arguments.
    EXPECT_EQ(clearColour, (Vector4{0, 0, 0, 0}));
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f);

    EXPECT_EQ(lightParameter(GL_AMBIENT), (Vector4{0, 0, 0, 1}));
    EXPECT_EQ(lightParameter(GL_DIFFUSE), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(lightParameter(GL_SPECULAR), (Vector4{1, 1, 1, 1}));
    // Held in eye coordinates: set under the identity, it stays along the viewing axis.
    EXPECT_EQ(lightParameter(GL_POSITION), (Vector4{0, 0, 1, 0}));
}

TEST_F(AppWindowTest, TheWindowIsTitledWithTheProgramPathAndHasTheBuffersTheDemoAsksFor)
{
    char* title = nullptr;
    // Zero means that no title could be fetched, and then there is nothing to compare or free. The
    // current drawable is passed as an X window, which holds while the context draws straight into
    // one.
    ASSERT_NE(XFetchName(glXGetCurrentDisplay(), glXGetCurrentDrawable(), &title), 0);
    EXPECT_STREQ(title, "tubesweep_gl_test");
    // Xlib allocated the string, so it goes back through XFree.
    XFree(title);

    EXPECT_EQ(glutGet(GLUT_WINDOW_X), 100);
    EXPECT_EQ(glutGet(GLUT_WINDOW_Y), 100);
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 600);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 600);
    EXPECT_TRUE(glutGet(GLUT_WINDOW_DOUBLEBUFFER));
    // The sizes are bits per pixel and vary with the visual the display offers, so the checks ask
    // that each buffer exists, not how deep it is.
    EXPECT_GT(glutGet(GLUT_WINDOW_ALPHA_SIZE), 0);
    EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0);
    EXPECT_GT(glutGet(GLUT_WINDOW_STENCIL_SIZE), 0);
}

} // namespace
