// Extensions Mesa is told to hide: their groups stay null although GLX still hands out addresses.
#include "EntryPointStates.h"
#include "LoadedGroups.h"
#include "RegistryOnTestWindow.h"
#include "gl/glExtension.h"

#include <GL/glx.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr const char* takenAway[] = {"GL_ARB_vertex_buffer_object", "GL_ARB_debug_output"};

class TakenAwayExtensionsTest : public RegistryOnTestWindow
{
protected:
    // Mesa reads the override when the first context is made, so it is set before the window.
    static void SetUpTestSuite()
    {
        setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_buffer_object -GL_ARB_debug_output", 1);
        RegistryOnTestWindow::SetUpTestSuite();
    }
};

TEST_F(TakenAwayExtensionsTest, TakenAwayGroupsStayNullThoughGlxHasAddressesForThem)
{
    for (const char* extension : takenAway)
    {
        EXPECT_FALSE(glExtension::getInstance().isSupported(extension)) << extension;
    }
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        if (entryPoint.extension == takenAway[0] || entryPoint.extension == takenAway[1])
        {
            EXPECT_NE(
                glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(entryPoint.name.c_str())),
                nullptr);
            EXPECT_EQ(entryPoint.address, nullptr) << "p" << entryPoint.name;
        }
    }
}

TEST_F(TakenAwayExtensionsTest, GroupsStillListedAreLoadedAndOnlyThose)
{
    const std::vector<std::string>& listed = glExtension::getInstance().getExtensions();
    ASSERT_TRUE(std::count(listed.begin(), listed.end(), "GL_ARB_vertex_shader"));
    EXPECT_TRUE(loadedExactlyTheListedGroups(listed));
}

} // namespace
