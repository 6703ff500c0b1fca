// The mesh does not depend on where the tube cuts itself, so the two can be worked out at once.
#include "mesh/CutSearch.h"

#include "mesh/SelfCuts.h"

#include <future>
#include <vector>

namespace
{

// Below this many points the search takes less time than starting a thread for it: 10,000
// paths of 100 points ran 8% slower with a thread each.
constexpr std::size_t threadedSearchPoints = 10000;

} // namespace

void sweepWhileFindingCuts(const SweepPath& path, const PathRules& rules, Warnings& warnings,
                           const std::function<void()>& sweep)
{
    const std::launch policy = path.size() < threadedSearchPoints
                                   ? std::launch::deferred
                                   : std::launch::async | std::launch::deferred;
    std::future<std::vector<CutPlace>> search =
        std::async(policy, findCutPlaces, std::cref(path), rules.closed, rules.mitreLimit, 1u);
    const auto report = [&] { reportCutPlaces(path, search.get(), rules, warnings, true); };
    if (rules.strict)
    {
        report();
    }
    sweep();
    if (!rules.strict)
    {
        report();
    }
}
