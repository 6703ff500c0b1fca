// Compares each pointer with GLX's own answer for its name.
#include "LoadedGroups.h"

#include "EntryPointStates.h"

#include <GL/glx.h>
#include <algorithm>
#include <sstream>

testing::AssertionResult loadedExactlyTheListedGroups(const std::vector<std::string>& listed)
{
    std::ostringstream mismatches;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        const bool groupListed =
            std::find(listed.begin(), listed.end(), entryPoint.extension) != listed.end();
        const EntryPointAddress expected =
            groupListed
                ? glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(entryPoint.name.c_str()))
                : nullptr;
        if (entryPoint.address != expected || (groupListed && expected == nullptr))
        {
            mismatches << "\n  p" << entryPoint.name << " of " << entryPoint.extension
                       << (groupListed ? " (listed)" : " (not listed)") << " is "
                       << (entryPoint.address ? "set" : "null") << ", expected "
                       << (groupListed ? "the address GLX reports" : "null");
        }
    }
    if (mismatches.str().empty())
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << mismatches.str();
}
