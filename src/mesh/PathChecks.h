// The checks a path must pass before it is swept.
#pragma once

#include "mesh/JointShape.h"
#include "mesh/SelfCuts.h"
#include "mesh/SweepPath.h"

#include <string>
#include <vector>

class Warnings;

// Everything that would make the path give no solid, as InputError: fewer than two distinct
// points, a closed path on one line. Merges points too near the one before, with a warning, and
// drops a closed path's last point when it repeats the first. Looks at the points on `threads`
// threads (0: one a core).
void checkPath(SweepPath& path, bool closed, Warnings& warnings, unsigned threads = 1);

struct PathRules
{
    bool closed = false;
    double mitreLimit = defaultMitreLimit;
    bool recentre = false; // move the path to the origin first, and say by how much
    std::string report;    // the file to list every place where the tube cuts itself in
    bool strict = false;   // any such place is an input error
};

// The path made ready to sweep: moved when asked, checked, and its magnitudes checked against
// what float output holds, on `threads` threads.
void preparePath(SweepPath& path, const PathRules& rules, Warnings& warnings, unsigned threads = 1);

// Throws UsageError for the rules that take one path: --recentre and --report.
void checkRulesForSeveralPaths(const PathRules& rules);

// The places where the tube cuts itself (findCutPlaces) warned about and reported as the rules
// ask; with `strict`, any place throws InputError. `alone`: the run's only path, which --report
// can list.
void reportCutPlaces(const SweepPath& path, const std::vector<CutPlace>& places,
                     const PathRules& rules, Warnings& warnings, bool alone);
