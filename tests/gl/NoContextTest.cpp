// A registry made before any GL context exists: empty, loads nothing, and reads once one exists.
#include "EntryPointStates.h"
#include "TestWindow.h"
#include "gl/glExtension.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Follows the one registry instance of the process across the moment a context appears. The first
// test needs it made while no window is open; the second opens the window and checks that the new
// names arrive through getExtensions while the pointers stay null. The window stays open until the
// suite ends, so the tests must run in this order.
class NoContextTest : public testing::Test
{
protected:
    static void TearDownTestSuite() { closeTestWindow(); }
};

bool everyEntryPointNull()
{
    const std::vector<EntryPointState> states = entryPointStates();
    return std::all_of(states.begin(), states.end(),
                       [](const EntryPointState& state) { return state.address == nullptr; });
}

TEST_F(NoContextTest, ListsNothingLoadsNothingAndSupportsNothing)
{
    glExtension& registry = glExtension::getInstance();
    EXPECT_TRUE(registry.getExtensions().empty());
    for (const char* name : {"GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
                             "GL_ARB_fragment_program", "GL_ARB_explicit_uniform_location", ""})
    {
        EXPECT_FALSE(registry.isSupported(name)) << "\"" << name << "\"";
    }
    EXPECT_TRUE(everyEntryPointNull());
}

TEST_F(NoContextTest, ReadsTheNamesOfALaterContextOnGetExtensionsButLoadsNoEntryPoint)
{
    // Called before the window opens, so the instance is made without a context even when this
    // test runs alone.
    glExtension& registry = glExtension::getInstance();
    openTestWindow();
    EXPECT_FALSE(glExtension::getInstance().isSupported("GL_ARB_vertex_buffer_object"))
        << "getInstance reads nothing after the first call";

    // This call reads the new context's strings; the isSupported question answered false above
    // turns true after it.
    const std::vector<std::string>& listed = registry.getExtensions();
    EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), "GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(registry.isSupported("GL_ARB_vertex_buffer_object"));
    EXPECT_TRUE(everyEntryPointNull());
}

} // namespace
