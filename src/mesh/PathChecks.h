// The checks a path must pass before it is swept.
#pragma once

#include "mesh/SweepPath.h"

#include <iosfwd>

// Everything that would make the path give no solid, as InputError: fewer than two distinct
// points, a U-turn, a closed path on one line. Drops a closed path's last point when it repeats
// the first. Warns about joints whose mitre reaches past a neighbouring segment.
void checkPath(SweepPath& path, bool closed, std::ostream& warnings);

struct PathRules
{
    bool closed = false;
    double mitreLimit = 4; // how far a joint's vertices may lie from its point, in radii
    bool recentre = false; // move the path to the origin first, and say by how much
};

// The path made ready to sweep: moved when asked, checked, and its magnitudes checked against
// what float output holds.
void preparePath(SweepPath& path, const PathRules& rules, std::ostream& warnings);
