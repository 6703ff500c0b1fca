// A window system that does not list one of its groups: the group stays null, though WGL has it.
#include "EntryPointStates.h"
#include "LoadedGroups.h"
#include "RegistryOnTestWindow.h"
#include "WindowSystemOracle.h"
#include "gl/glExtension.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace
{
// wine lists WGL_EXT_swap_control in its GL string as well, so hiding that one would not do.
constexpr const char* hidden = "WGL_ARB_pixel_format";
} // namespace

// The real WGL operations, but for the one name taken out of the window system's string.
bool glPlatform::hasCurrentContext()
{
    return wglGetCurrentContext() != nullptr;
}

EntryPointAddress glPlatform::lookUpEntryPoint(const char* name)
{
    return windowSystemAddress(name);
}

const char* glPlatform::windowSystemExtensions()
{
    static std::string names;
    names.clear();
    for (const std::string& name : windowSystemNames())
    {
        if (name != hidden)
        {
            names += (names.empty() ? "" : " ") + name;
        }
    }
    return names.c_str();
}

namespace
{

using WglHiddenGroupTest = RegistryOnTestWindow;

TEST_F(WglHiddenGroupTest, TheUnlistedGroupStaysNullThoughWglHandsOutItsEntryPoints)
{
    const std::vector<std::string> offered = windowSystemNames();
    ASSERT_NE(std::find(offered.begin(), offered.end(), hidden), offered.end())
        << "the window system does not offer " << hidden << " at all";
    EXPECT_FALSE(glExtension::getInstance().isSupported(hidden));

    int entryPoints = 0;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        if (entryPoint.extension == hidden)
        {
            ++entryPoints;
            EXPECT_NE(windowSystemAddress(entryPoint.name), nullptr) << entryPoint.name;
            EXPECT_EQ(entryPoint.address, nullptr) << "p" << entryPoint.name;
        }
    }
    EXPECT_EQ(entryPoints, 3);
}

TEST_F(WglHiddenGroupTest, TheListedGroupsLoadAsBefore)
{
    const std::vector<std::string>& listed = glExtension::getInstance().getExtensions();
    ASSERT_TRUE(std::count(listed.begin(), listed.end(), "WGL_ARB_create_context"));
    EXPECT_TRUE(loadedExactlyTheListedGroups(listed));
}

} // namespace
