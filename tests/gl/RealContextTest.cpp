// The registry on Mesa's own context: what it lists, what it answers and what it loads.
#include "EntryPointStates.h"
#include "LoadedGroups.h"
#include "RegistryOnTestWindow.h"
#include "WindowSystemOracle.h"
#include "gl/glExtension.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using RealContextTest = RegistryOnTestWindow;

// Compares the registry with the oracle's direct answers for the same current context: the names
// it lists, its answer for each, and the pointers it has loaded. The fixture opens the window
// before it makes the registry, because a registry made without a context loads nothing. One test
// goes further and uses loaded pointers on a real buffer. On Windows two more tests cover the WGL
// names and groups.
TEST_F(RealContextTest, ListsEveryGlAndWindowSystemNameSortedAndAnswersForEachInAnyCase)
{
    const std::vector<std::string> glNames =
        namesIn(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    const std::vector<std::string> windowSystem = windowSystemNames();
    // Both sources must give names, or the loops below would pass without checking anything.
    ASSERT_FALSE(glNames.empty());
    ASSERT_FALSE(windowSystem.empty());

    glExtension& registry = glExtension::getInstance();
    const std::vector<std::string>& listed = registry.getExtensions();
    // Plain addition holds only if duplicates and empty names are kept: three GL names and two
    // window system names, one of them shared, must list five.
    EXPECT_EQ(listed.size(), glNames.size() + windowSystem.size());
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (const std::vector<std::string>* names : {&glNames, &windowSystem})
    {
        for (std::string name : *names)
        {
            // The exact spelling is searched first, because the next step turns this copy of the
            // name into upper case.
            EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), name)) << name;
            std::transform(name.begin(), name.end(), name.begin(), ::toupper);
            EXPECT_TRUE(registry.isSupported(name)) << name;
        }
    }
}

TEST_F(RealContextTest, SupportsTheFourNamesTheStartUpAsksFor)
{
    for (const char* name : {"GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
                             "GL_ARB_fragment_program", "GL_ARB_explicit_uniform_location"})
    {
        EXPECT_TRUE(glExtension::getInstance().isSupported(name)) << name;
    }
}

TEST_F(RealContextTest, LoadsEveryListedGroupWithTheContextsAddressesAndNothingElse)
{
    const std::vector<std::string>& listed = glExtension::getInstance().getExtensions();
    for (const char* used : {"GL_ARB_vertex_buffer_object", "GL_ARB_shader_objects",
                             "GL_ARB_vertex_shader", "GL_ARB_vertex_program"})
    {
        // Without these groups listed, the comparison below could pass on pointers that are all
        // null.
        ASSERT_TRUE(std::count(listed.begin(), listed.end(), used)) << used << " not listed";
    }
    EXPECT_TRUE(loadedExactlyTheListedGroups(listed));
}

TEST_F(RealContextTest, LoadedBufferEntryPointsWorkOnTheContext)
{
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    // GL does not hand out 0 as a buffer name, so 0 here means the call had no effect.
    ASSERT_NE(buffer, 0u);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[] = {1.0f, 2.0f, 3.0f};
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    // Reads the size back from GL: three floats of four bytes give 12, while size stays 0 if
    // nothing is written.
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglDeleteBuffers(1, &buffer);
    EXPECT_EQ(size, static_cast<GLint>(sizeof data));
}

#ifdef _WIN32
bool startsWith(const std::string& name, const char* prefix)
{
    // A backward search from position 0 can match only at the start, so the rest of the name is
    // not scanned.
    return name.rfind(prefix, 0) == 0;
}

// wine's GL string ends in an empty name and WGL names of its own, which sort apart again.
TEST_F(RealContextTest, ListsEveryGlNameBeforeEveryWglName)
{
    const std::vector<std::string>& listed = glExtension::getInstance().getExtensions();
    // The list is sorted and G comes before W, so the first WGL name is the border between the two
    // kinds.
    const auto firstWgl =
        std::find_if(listed.begin(), listed.end(),
                     [](const std::string& name) { return startsWith(name, "WGL_"); });
    ASSERT_NE(firstWgl, listed.end()) << "no WGL name listed";
    // This asks for one GL name and not for all, because empty names sort to the front and carry
    // no prefix.
    EXPECT_TRUE(std::any_of(listed.begin(), firstWgl,
                            [](const std::string& name) { return startsWith(name, "GL_"); }));
    EXPECT_TRUE(std::none_of(firstWgl, listed.end(),
                             [](const std::string& name) { return startsWith(name, "GL_"); }));
}

TEST_F(RealContextTest, LoadsTheThreeWglGroupsAndKeepsTheExtensionsStringEntryPoint)
{
    int wglEntryPoints = 0;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        if (startsWith(entryPoint.extension, "WGL_"))
        {
            ++wglEntryPoints;
            EXPECT_NE(entryPoint.address, nullptr) << "p" << entryPoint.name;
        }
    }
    // Three for pixel format, one for context creation and two for swap control; the fixed count
    // keeps the loop from passing on no entries.
    EXPECT_EQ(wglEntryPoints, 6);
    // This pointer belongs to no group of the entry-point list, so the loop above does not reach
    // it.
    EXPECT_NE(pwglGetExtensionsStringARB, nullptr);
    EXPECT_EQ(reinterpret_cast<EntryPointAddress>(pwglGetExtensionsStringARB),
              windowSystemAddress("wglGetExtensionsStringARB"));
}
#endif

} // namespace
