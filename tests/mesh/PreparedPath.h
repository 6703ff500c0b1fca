// A path made ready and its cut places reported, in the tool's order, in one call.
#pragma once

#include "mesh/PathChecks.h"
#include "mesh/Warnings.h"

inline void prepareAndReport(SweepPath& path, const PathRules& rules, Warnings& warnings)
{
    preparePath(path, rules, warnings);
    reportCutPlaces(path, findCutPlaces(path, rules.closed, rules.mitreLimit), rules, warnings,
                    true);
}
