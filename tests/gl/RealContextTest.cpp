// The registry on Mesa's own context: what it lists, what it answers and what it loads.
#include "LoadedGroups.h"
#include "TestWindow.h"
#include "gl/glExtension.h"

#include <GL/glx.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> namesIn(const char* spaceSeparated)
{
    std::istringstream stream(spaceSeparated);
    std::vector<std::string> names;
    for (std::string name; stream >> name;)
    {
        names.push_back(name);
    }
    return names;
}

class RealContextTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        openTestWindow();
        glExtension::getInstance();
    }
    static void TearDownTestSuite() { closeTestWindow(); }
};

TEST_F(RealContextTest, ListsEveryGlAndGlxNameSortedAndAnswersForEachInAnyCase)
{
    const std::vector<std::string> glNames =
        namesIn(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    Display* display = glXGetCurrentDisplay();
    const std::vector<std::string> glxNames =
        namesIn(glXQueryExtensionsString(display, DefaultScreen(display)));
    ASSERT_FALSE(glNames.empty());
    ASSERT_FALSE(glxNames.empty());

    glExtension& registry = glExtension::getInstance();
    const std::vector<std::string>& listed = registry.getExtensions();
    EXPECT_EQ(listed.size(), glNames.size() + glxNames.size());
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (const std::vector<std::string>* names : {&glNames, &glxNames})
    {
        for (std::string name : *names)
        {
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
        ASSERT_TRUE(std::count(listed.begin(), listed.end(), used)) << used << " not listed";
    }
    EXPECT_TRUE(loadedExactlyTheListedGroups(listed));
}

TEST_F(RealContextTest, LoadedBufferEntryPointsWorkOnTheContext)
{
    GLuint buffer = 0;
    pglGenBuffers(1, &buffer);
    ASSERT_NE(buffer, 0u);
    pglBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float data[] = {1.0f, 2.0f, 3.0f};
    pglBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
    GLint size = 0;
    pglGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglDeleteBuffers(1, &buffer);
    EXPECT_EQ(size, static_cast<GLint>(sizeof data));
}

} // namespace
