// The entry-point list: each group in one run of its known size, in matching order, no name twice.
#include "EntryPointStates.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Checks the entry-point list itself; the pointers' values play no part, so no context is needed.
// The first test folds the list into runs of neighbouring entries with the same extension and
// compares them, in order, with a table of sizes. The second looks for a name that occurs twice,
// within a group or across groups. A change to the list's groups or their sizes must be made in
// the table too.
TEST(EntryPointListTest, HoldsTheGroupsInOrderEachInOneRunOfItsSize)
{
    std::vector<std::pair<std::string, int>> runs;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        // A split group opens a second run: A, A, B, A gives A 2, B 1, A 1, which cannot equal a
        // table that names A once.
        if (runs.empty() || runs.back().first != entryPoint.extension)
        {
            runs.emplace_back(entryPoint.extension, 0);
        }
        ++runs.back().second;
    }
    std::vector<std::pair<std::string, int>> expected = {{"GL_ARB_framebuffer_object", 20},
                                                         {"GL_ARB_multisample", 1},
                                                         {"GL_ARB_texture_multisample", 4},
                                                         {"GL_ARB_multitexture", 1},
                                                         {"GL_ARB_vertex_buffer_object", 8},
                                                         {"GL_ARB_shader_objects", 40},
                                                         {"GL_ARB_sync", 7},
                                                         {"GL_ARB_vertex_array_object", 4},
                                                         {"GL_ARB_vertex_shader", 3},
                                                         {"GL_ARB_vertex_program", 45},
                                                         {"GL_ARB_debug_output", 4},
                                                         {"GL_ARB_direct_state_access", 97},
                                                         {"GL_ARB_instanced_arrays", 3}};
#ifdef _WIN32
    // The WGL groups stand after the GL ones and raise the total from 237 entries to 243.
    expected.insert(
        expected.end(),
        {{"WGL_ARB_pixel_format", 3}, {"WGL_ARB_create_context", 1}, {"WGL_EXT_swap_control", 2}});
#endif
    EXPECT_EQ(runs, expected);
}

TEST(EntryPointListTest, NamesEveryEntryPointOnce)
{
    std::set<std::string> seen;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        // The second member of insert's result is false when the name is already in the set.
        EXPECT_TRUE(seen.insert(entryPoint.name).second) << entryPoint.name << " listed twice";
    }
}
