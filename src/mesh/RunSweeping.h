// How a run sweeps its paths, from its options, for the tool and the Python module alike.
#pragma once

#include "mesh/ManyPaths.h"
#include "mesh/Options.h"
#include "mesh/PathChecks.h"
#include "mesh/Profile.h"
#include "mesh/SweepPath.h"

class Warnings;

PathRules rulesOf(const Options& options);

// The regular polygon of --sides (with --demo, the demo's own circle) at `radius`, or
// `profile`, which must outlive the result: the tube's section points into it.
Sweeping sweepingFor(const Options& options, float radius, const Profile* profile);

// A path made ready for `sweeping`: its radii taken to the profile's extent, then checked and
// prepared by the run's rules (its points looked at on `threads` threads), and the frame's
// warnings given.
void prepareForSweeping(SweepPath& path, const Sweeping& sweeping, const Profile* profile,
                        Warnings& warnings, unsigned threads = 1);
