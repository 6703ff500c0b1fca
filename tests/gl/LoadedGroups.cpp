// Compares each pointer with the window system's own answer for its name.
#include "LoadedGroups.h"

#include "EntryPointStates.h"
#include "WindowSystemOracle.h"

#include <algorithm>
#include <sstream>

// Builds one line of text per mismatching pointer and fails with all of them together, so a single
// run names every wrong pointer. The expected value is the oracle's address for a listed group and
// null otherwise; group names are compared exactly, case included.
testing::AssertionResult loadedExactlyTheListedGroups(const std::vector<std::string>& listed)
{
    std::ostringstream mismatches;
    for (const EntryPointState& entryPoint : entryPointStates())
    {
        const bool groupListed =
            std::find(listed.begin(), listed.end(), entryPoint.extension) != listed.end();
        const EntryPointAddress expected =
            groupListed ? windowSystemAddress(entryPoint.name) : nullptr;
        // A null oracle answer for a listed group fails too, since null equal to null would
        // otherwise pass as loaded.
        if (entryPoint.address != expected || (groupListed && expected == nullptr))
        {
            mismatches << "\n  p" << entryPoint.name << " of " << entryPoint.extension
                       << (groupListed ? " (listed)" : " (not listed)") << " is "
                       << (entryPoint.address ? "set" : "null") << ", expected "
                       << (groupListed ? "the address the window system reports" : "null");
        }
    }
    if (mismatches.str().empty())
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << mismatches.str();
}
