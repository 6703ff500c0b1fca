// The exit handler deletes the two buffers only when there are buffers and a context to hold them.
// The test makes and inspects the buffers through the GL's own functions, not the app's pointers.
#define GL_GLEXT_PROTOTYPES
#include "AppWindow.h"
#include "app/AppState.h"
#include "app/Scene.h"
#include "gl/glExtension.h"

#include <GL/glx.h>

namespace
{

class BufferReleaseTest : public AppWindowTest
{
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // Loads the entry points, as the start-up does.
        glExtension::getInstance();
        ASSERT_NE(pglDeleteBuffers, nullptr);
        for (GLuint* name : {&app::vboId, &app::iboId})
        {
            glGenBuffers(1, name);
            // A name becomes a buffer object only once it is bound.
            glBindBuffer(GL_ARRAY_BUFFER, *name);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        vbo = app::vboId;
        ibo = app::iboId;
        ASSERT_TRUE(glIsBuffer(vbo) && glIsBuffer(ibo));
    }

    void TearDown() override { app::vboSupported = false; }

    GLuint vbo = 0;
    GLuint ibo = 0;
};

TEST_F(BufferReleaseTest, DeletesBothBuffersAndForgetsTheirNames)
{
    app::vboSupported = true;
    app::exitCB();
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ibo));
    EXPECT_EQ(app::vboId, 0u);
    EXPECT_EQ(app::iboId, 0u);
}

TEST_F(BufferReleaseTest, DoesNothingWithoutBufferObjectSupport)
{
    app::vboSupported = false;
    app::clearSharedMem();
    EXPECT_TRUE(glIsBuffer(vbo));
    EXPECT_TRUE(glIsBuffer(ibo));
    EXPECT_EQ(app::vboId, vbo);
    EXPECT_EQ(app::iboId, ibo);
}

TEST_F(BufferReleaseTest, WithoutACurrentContextDeletesNothingAndStillForgetsTheNames)
{
    Display* const display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    const GLXContext context = glXGetCurrentContext();
    // As after the window is closed: no context is current any more.
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));

    app::vboSupported = true;
    app::clearSharedMem();
    EXPECT_EQ(app::vboId, 0u);
    EXPECT_EQ(app::iboId, 0u);

    ASSERT_TRUE(glXMakeCurrent(display, drawable, context));
    EXPECT_TRUE(glIsBuffer(vbo));
    EXPECT_TRUE(glIsBuffer(ibo));
}

TEST_F(BufferReleaseTest, WithoutTheEntryPointDeletesNothingAndStillForgetsTheNames)
{
    const PFNGLDELETEBUFFERSPROC loaded = pglDeleteBuffers;
    pglDeleteBuffers = nullptr;
    app::vboSupported = true;
    app::clearSharedMem();
    pglDeleteBuffers = loaded;

    EXPECT_EQ(app::vboId, 0u);
    EXPECT_EQ(app::iboId, 0u);
    EXPECT_TRUE(glIsBuffer(vbo));
}

} // namespace
