// The registry's splitting, sorting, matching and loading rules, on crafted extension strings.
#include "EntryPointStates.h"
#include "FakeWindowSystem.h"
#include "glExtensionTestAccess.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// gtest names a case by letters, digits and underscores only.
template <typename Case> std::string nameOf(const testing::TestParamInfo<Case>& info)
{
    // The case descriptions contain spaces, commas and hyphens, so "no GL string, window system
    // not asked" becomes no_GL_string__window_system_not_asked. Names must stay distinct within a
    // suite after this, so two descriptions may not differ in punctuation alone.
    std::string name = info.param.what;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The pointers are globals and outlive any registry, so a value loaded by one test would otherwise
// still be there in the next. The included list expands ENTRY_POINT once per row, so an entry
// point added to the list is cleared here without an edit.
void clearEntryPoints()
{
#define ENTRY_POINT(extension, name, type) p##name = nullptr;
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT
}

// Each test starts from null pointers and a fake that offers every entry point.
class FakeRegistryTest : public testing::Test
{
protected:
    // Both halves of the shared state are reset: the fake loses its strings, its missing names and
    // its record of lookups, and the pointers go back to null. Without this, the results would
    // depend on the order in which the tests run.
    void SetUp() override
    {
        fakeWindowSystem = FakeWindowSystem{};
        clearEntryPoints();
    }

    // The strings go into the fake before the registry is created, because creation already reads
    // them and loads entry points. A test that needs missing entry points must set them before
    // this call for the same reason. The caller owns the result, but what it loaded stays in the
    // global pointers after it is destroyed.
    static std::unique_ptr<glExtension> registryOver(const char* glNames,
                                                     const char* windowSystemNames)
    {
        fakeWindowSystem.glExtensions = glNames;
        fakeWindowSystem.windowSystemExtensions = windowSystemNames;
        return glExtensionTestAccess::create();
    }
};

struct SplitCase
{
    const char* what;
    const char* glNames;
    const char* windowSystemNames;
    // The complete expected list in order, with empty names and duplicates kept.
    std::vector<std::string> listed;
};

// gtest finds this by argument-dependent lookup and prints the description in place of a dump of
// the raw fields.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << c.what;
}

class ExtensionListTest : public FakeRegistryTest, public testing::WithParamInterface<SplitCase>
{
};

TEST_P(ExtensionListTest, HoldsTheNamesOfBothStringsSplitAtEverySpaceAndSortedByteWise)
{
    const SplitCase& c = GetParam();
    // The temporary registry lives until the whole comparison is done, so the list stays valid
    // even if it is returned by reference.
    EXPECT_EQ(registryOver(c.glNames, c.windowSystemNames)->getExtensions(), c.listed);
}

// Each space ends a name, even an empty one, while text after the last space counts only if there
// is some: two spaces alone give two empty names, but "GL_a " gives one name. GLX_ sorts before
// GL_ because X (0x58) is below the underscore (0x5F). In "\xC4x" the escape stops at x, which is
// no hex digit, so the string is the byte C4 followed by a letter.
INSTANTIATE_TEST_SUITE_P(
    CraftedStrings, ExtensionListTest,
    testing::Values(
        SplitCase{"sorted", "GL_b GL_a", nullptr, {"GL_a", "GL_b"}},
        SplitCase{"last name without a space", "GL_a GL_b", nullptr, {"GL_a", "GL_b"}},
        SplitCase{"trailing space adds nothing", "GL_a ", nullptr, {"GL_a"}},
        SplitCase{"leading space adds an empty name", " GL_a", nullptr, {"", "GL_a"}},
        SplitCase{"double space adds an empty name", "GL_a  GL_b", nullptr, {"", "GL_a", "GL_b"}},
        SplitCase{"only spaces", "  ", nullptr, {"", ""}},
        SplitCase{"only space separates", "GL_a\tGL_b\nGL_c", nullptr, {"GL_a\tGL_b\nGL_c"}},
        SplitCase{"empty GL string", "", "GLX_a", {"GLX_a"}},
        SplitCase{"no GL string, window system not asked", nullptr, "GLX_a", {}},
        SplitCase{"duplicates from both sources side by side",
                  "GL_b GL_a",
                  "GL_a GLX_c",
                  {"GLX_c", "GL_a", "GL_a", "GL_b"}},
        SplitCase{
            "window-system double space", "GL_c", "GLX_a  GLX_b", {"", "GLX_a", "GLX_b", "GL_c"}},
        SplitCase{"prefix first, capitals before small letters",
                  "gl_a GL_ab GL_a",
                  nullptr,
                  {"GL_a", "GL_ab", "gl_a"}},
        SplitCase{"bytes above 127 after ASCII", "\xC4x ax", nullptr, {"ax", "\xC4x"}}),
    nameOf<SplitCase>);

// These cases have no description, so gtest numbers them and PrintTo builds readable text from the
// inputs.
struct LookupCase
{
    const char* glNames;
    const char* windowSystemNames;
    std::string asked;
    bool supported;
};

// A std::string can't be built from a null pointer, and null and "" are different inputs here, so
// null is printed without quotes to tell them apart.
std::string quoted(const char* text)
{
    return text ? "\"" + std::string(text) + "\"" : "null";
}

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << quoted(c.asked.c_str()) << " in " << quoted(c.glNames) << " + "
         << quoted(c.windowSystemNames);
}

class IsSupportedTest : public FakeRegistryTest, public testing::WithParamInterface<LookupCase>
{
};

TEST_P(IsSupportedTest, MatchesWholeListedNamesWithoutRegardToCase)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(registryOver(c.glNames, c.windowSystemNames)->isSupported(c.asked), c.supported);
}

constexpr const char* vboAmongOthers = "GL_ARB_multitexture GL_ARB_vertex_buffer_object GL_EXT_x";

// An empty name is found only if splitting produced one: "GL_a  GL_b" holds it, while "GL_a GL_b "
// does not, since a trailing space adds nothing. Spaces in the asked name are not trimmed. Case
// folding stops at ASCII: the bytes C4 and E4 are capital and small forms of one Latin-1 letter,
// yet they don't match.
INSTANTIATE_TEST_SUITE_P(
    CraftedStrings, IsSupportedTest,
    testing::Values(
        LookupCase{vboAmongOthers, nullptr, "GL_ARB_vertex_buffer_object", true},
        LookupCase{vboAmongOthers, nullptr, "gl_arb_vertex_buffer_object", true},
        LookupCase{vboAmongOthers, nullptr, "GL_ARB_VERTEX_BUFFER_OBJECT", true},
        LookupCase{"gl_arb_Vertex_Buffer_Object", nullptr, "GL_ARB_vertex_buffer_object", true},
        LookupCase{"GL_ARB_vertex_shader", nullptr, "GL_ARB_vertex", false},
        LookupCase{"GL_ARB_vertex_shader", nullptr, "GL_ARB_vertex_shader ", false},
        LookupCase{"GL_ARB_vertex_shader", nullptr, " GL_ARB_vertex_shader", false},
        LookupCase{"GL_ARB_fragment_program_shadow", nullptr, "GL_ARB_fragment_program", false},
        LookupCase{"GL_ARB_vertex", nullptr, "GL_ARB_vertex_shader", false},
        LookupCase{"GL_a  GL_b", nullptr, "", true}, LookupCase{" GL_a", nullptr, "", true},
        LookupCase{"GL_a", "GLX_b  GLX_c", "", true}, LookupCase{"GL_a GL_b ", "GLX_c ", "", false},
        LookupCase{"GL_a", "WGL_EXT_swap_control GLX_ARB_create_context", "wgl_ext_swap_control",
                   true},
        LookupCase{"GL_a", "GLX_ARB_create_context", "GLX_ARB_CREATE_CONTEXT", true},
        LookupCase{nullptr, "GLX_ARB_create_context", "GLX_ARB_create_context", false},
        LookupCase{"", nullptr, "", false}, LookupCase{"GL_\xC4", nullptr, "gl_\xC4", true},
        LookupCase{"GL_\xC4", nullptr, "GL_\xE4", false}));

TEST_F(FakeRegistryTest, GetExtensionsReadsAgainOnlyWhileTheListIsEmptyAndNeverLoadsEntryPoints)
{
    // With no GL string the list is empty after creation, which is the one state in which
    // getExtensions reads the strings again.
    const std::unique_ptr<glExtension> registry = registryOver(nullptr, nullptr);
    EXPECT_FALSE(registry->isSupported("GL_ARB_multitexture"));

    fakeWindowSystem.glExtensions = "GL_ARB_multitexture GL_b";
    fakeWindowSystem.windowSystemExtensions = "GLX_a";
    EXPECT_EQ(registry->getExtensions(),
              (std::vector<std::string>{"GLX_a", "GL_ARB_multitexture", "GL_b"}));
    EXPECT_TRUE(registry->isSupported("GL_ARB_multitexture"));

    // The list now holds three names, so the new string is not picked up; a second reading would
    // give GLX_a and GL_c, a size of 2.
    fakeWindowSystem.glExtensions = "GL_c";
    EXPECT_EQ(registry->getExtensions().size(), 3u) << "a non-empty list is never read again";
    // The refilled list names GL_ARB_multitexture, yet glActiveTexture was not looked up: support
    // can be reported as true while the pointer is still null.
    EXPECT_TRUE(fakeWindowSystem.lookedUp.empty());
    EXPECT_EQ(pglActiveTexture, nullptr);
}

struct LoadCase
{
    const char* what;
    const char* glNames;
    const char* windowSystemNames;
    // Entry points the fake refuses to supply. They still belong in lookedUp, which records every
    // request in order, repeats included.
    std::set<std::string> missing;
    std::vector<std::string> lookedUp;
};

void PrintTo(const LoadCase& c, std::ostream* out)
{
    *out << c.what;
}

#ifdef _WIN32
// The string lists the groups in reverse, so the expected order can only come from sorting:
// WGL_ARB_create_context, WGL_ARB_pixel_format, then WGL_EXT_swap_control.
const LoadCase windowSystemGroups{
    "window-system groups load in sorted order where WGL exists",
    "GL_a",
    "WGL_EXT_swap_control WGL_ARB_pixel_format WGL_ARB_create_context",
    {},
    {"wglCreateContextAttribsARB", "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribfvARB",
     "wglChoosePixelFormatARB", "wglSwapIntervalEXT", "wglGetSwapIntervalEXT"}};
#else
const LoadCase windowSystemGroups{
    "window-system groups do not exist without WGL",
    "GL_a",
    "WGL_ARB_pixel_format WGL_ARB_create_context WGL_EXT_swap_control",
    {},
    {}};
#endif

class EntryPointLoadingTest : public FakeRegistryTest, public testing::WithParamInterface<LoadCase>
{
};

// The lookups show order and exact matching; the pointers show that each holds its lookup's answer.
TEST_P(EntryPointLoadingTest, LooksUpTheGroupsOfExactlyListedNamesInListOrder)
{
    const LoadCase& c = GetParam();
    fakeWindowSystem.missingEntryPoints = c.missing;
    // The registry is dropped at once; the checks need only the fake's record and the global
    // pointers that creation left behind.
    registryOver(c.glNames, c.windowSystemNames);

    EXPECT_EQ(fakeWindowSystem.lookedUp, c.lookedUp);
    // Every known entry point is checked, not just the expected ones, so a pointer set without
    // belonging to a listed group fails too.
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        const bool offered =
            std::count(c.lookedUp.begin(), c.lookedUp.end(), entryPoint.name) > 0 &&
            c.missing.count(entryPoint.name) == 0;
        EXPECT_EQ(entryPoint.address, offered ? offeredAddress() : nullptr)
            << "p" << entryPoint.name;
    }
}

// Multitexture loads before vertex_shader although it is listed second, because loading follows
// the sorted list. A duplicate name repeats its lookup and does no harm to the pointer. In the
// missing case glUnmapBuffer is still requested after glMapBuffer fails, so one absent function
// doesn't end its group.
INSTANTIATE_TEST_SUITE_P(
    CraftedStrings, EntryPointLoadingTest,
    testing::Values(LoadCase{"groups in sorted order, entry points in group order",
                             "GL_ARB_vertex_shader GL_ARB_multitexture",
                             nullptr,
                             {},
                             {"glActiveTexture", "glBindAttribLocation", "glGetActiveAttrib",
                              "glGetAttribLocation"}},
                    LoadCase{"listed by both sources, loaded twice",
                             "GL_ARB_multitexture",
                             "GL_ARB_multitexture",
                             {},
                             {"glActiveTexture", "glActiveTexture"}},
                    LoadCase{"other letter case loads nothing",
                             "gl_arb_multitexture GL_ARB_MULTITEXTURE",
                             nullptr,
                             {},
                             {}},
                    LoadCase{"longer or shorter names load nothing",
                             "GL_ARB_multitexture_x GL_ARB_multi GL_ARB_multitexture ",
                             nullptr,
                             {},
                             {"glActiveTexture"}},
                    windowSystemGroups,
                    LoadCase{"an entry point the context lacks stays null, the rest load",
                             "GL_ARB_vertex_buffer_object",
                             nullptr,
                             {"glMapBuffer"},
                             {"glGenBuffers", "glBindBuffer", "glBufferData", "glBufferSubData",
                              "glDeleteBuffers", "glGetBufferParameteriv", "glMapBuffer",
                              "glUnmapBuffer"}},
                    LoadCase{"no GL string loads nothing", nullptr, "GL_ARB_multitexture", {}, {}}),
    nameOf<LoadCase>);

} // namespace
