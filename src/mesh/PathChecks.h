// The checks a path must pass before it is swept.
#pragma once

#include "mesh/JointShape.h"
#include "mesh/SweepPath.h"

#include <iosfwd>

// Everything that would make the path give no solid, as InputError: fewer than two distinct
// points, a closed path on one line. Merges points too near the one before, with a warning, and
// drops a closed path's last point when it repeats the first.
void checkPath(SweepPath& path, bool closed, std::ostream& warnings);

struct PathRules
{
    bool closed = false;
    double mitreLimit = defaultMitreLimit;
    bool recentre = false; // move the path to the origin first, and say by how much
};

// The path made ready to sweep: moved when asked, checked, its magnitudes checked against what
// float output holds, and its ball joints warned about.
void preparePath(SweepPath& path, const PathRules& rules, std::ostream& warnings);
