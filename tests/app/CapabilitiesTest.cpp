// The start-up's probe on Mesa: what it reports, and what a group that was not loaded turns off.
#define GL_GLEXT_PROTOTYPES
#include "app/Capabilities.h"

#include "LitPipeWindow.h"
#include "app/AppState.h"
#include "gl/glExtension.h"

#include <functional>

namespace
{

TEST_F(AppWindowTest, OnMesaTheProbeFindsEverythingMakesTwoBufferNamesAndBothPrograms)
{
    // The capture has to exist before the probe runs, or the probe's lines would not be in it.
    StdoutCapture output;
    app::probeCapabilities();
    EXPECT_EQ(output.text(), everythingSupported);
    EXPECT_TRUE(app::vboSupported);
    EXPECT_TRUE(app::glslSupported);
    EXPECT_TRUE(app::uniformLocationSupported);
    EXPECT_NE(app::vboId, 0u);
    EXPECT_NE(app::iboId, 0u);
    EXPECT_NE(app::vboId, app::iboId);
    EXPECT_TRUE(glIsProgram(app::progId1));
    EXPECT_TRUE(glIsProgram(app::progId2));
}

// Nulls an entry point, as a group the registry did not load leaves it; the result puts it back.
template <typename Pointer> std::function<void()> unload(Pointer& pointer)
{
    const Pointer loaded = pointer;
    pointer = nullptr;
    // The pointer is captured by reference and its old value by copy, so calling the result writes
    // the loaded address back into the same variable. The variable must therefore outlive the
    // returned function.
    return [&pointer, loaded] { pointer = loaded; };
}

enum class Feature
{
    bufferObjects,
    glsl,
};

// Calling unloadIt nulls the entry point and returns the function that restores it. The table
// holds only the recipe, because its rows are built before a test has loaded the entry points.
struct UnloadedEntryPoint
{
    const char* name;
    std::function<std::function<void()>()> unloadIt;
    Feature turnedOff;
};

// Lets GoogleTest print the parameter by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const UnloadedEntryPoint& entryPoint)
{
    return os << entryPoint.name;
}

constexpr const char* withoutBuffers =
    "[WARNING] Video card does NOT support GL_ARB_vertex_buffer_object.\n"
    "Video card supports GLSL.\n"
    "Video card supports GL_ARB_explicit_uniform_location.\n";
// Each expected text has a single warning: losing one feature must leave the lines of the others
// as they were.
constexpr const char* withoutGlsl = "Video card supports GL_ARB_vertex_buffer_object.\n"
                                    "[WARNING] Video card does NOT support GLSL.\n"
                                    "Video card supports GL_ARB_explicit_uniform_location.\n";

// One entry point of each kind the program calls: buffer names, uploads, shader building
// (two groups) and drawing.
const UnloadedEntryPoint unloadedEntryPoints[] = {
    {"glGenBuffers", [] { return unload(pglGenBuffers); }, Feature::bufferObjects},
    {"glDeleteBuffers", [] { return unload(pglDeleteBuffers); }, Feature::bufferObjects},
    {"glBufferSubData", [] { return unload(pglBufferSubData); }, Feature::bufferObjects},
    {"glCreateShader", [] { return unload(pglCreateShader); }, Feature::glsl},
    {"glGetAttribLocation", [] { return unload(pglGetAttribLocation); }, Feature::glsl},
    {"glVertexAttribPointer", [] { return unload(pglVertexAttribPointer); }, Feature::glsl},
    {"glUniformMatrix4fv", [] { return unload(pglUniformMatrix4fv); }, Feature::glsl},
};

class UnloadedEntryPointTest : public AppWindowTest,
                               public testing::WithParamInterface<UnloadedEntryPoint>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppWindowTest::SetUp());
        // Loading comes before unloading, so the value saved for TearDown is the loaded address
        // and not null.
        glExtension::getInstance();
        reload = GetParam().unloadIt();
    }
    void TearDown() override { reload(); }

    // Starts as a function that does nothing: TearDown runs even when SetUp fails early, and
    // calling an empty std::function would throw.
    std::function<void()> reload = [] {};
};

TEST_P(UnloadedEntryPointTest, TurnsItsFeatureOffWithAWarningAndIsNeverCalled)
{
    // Each row turns off one feature, so exactly one of these two flags is false. For
    // glGenBuffers, buffers is false and glsl is true, which selects the withoutBuffers text
    // below.
    const bool buffers = GetParam().turnedOff != Feature::bufferObjects;
    const bool glsl = GetParam().turnedOff != Feature::glsl;
    // Cleared first, so a name that is not zero afterwards must come from this probe and not from
    // an earlier one.
    app::vboId = app::iboId = app::progId1 = app::progId2 = 0;
    StdoutCapture output;
    // Calling through the nulled pointer would normally crash the process, so getting past this
    // line is the check that it is never called.
    app::probeCapabilities();

    EXPECT_EQ(output.text(), buffers ? withoutGlsl : withoutBuffers);
    EXPECT_EQ(app::vboSupported, buffers);
    EXPECT_EQ(app::vboId != 0 && app::iboId != 0, buffers);
    EXPECT_EQ(app::glslSupported, glsl);
    EXPECT_EQ(app::progId1 != 0 && app::progId2 != 0, glsl)
        << "initGLSL ran without its entry points";
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which the entry point names satisfy.
INSTANTIATE_TEST_SUITE_P(EntryPoints, UnloadedEntryPointTest,
                         testing::ValuesIn(unloadedEntryPoints),
                         [](const testing::TestParamInfo<UnloadedEntryPoint>& info)
                         { return std::string(info.param.name); });

} // namespace
