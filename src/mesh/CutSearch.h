// The search for the places where the tube cuts itself, run beside the sweep that makes the mesh.
#pragma once

#include "mesh/PathChecks.h"
#include "mesh/SweepPath.h"

#include <functional>

class Warnings;

// Runs `sweep` while the places are found on a thread of their own (for a short path, or where
// there is no thread to spare, they are found when they are reported), and reports them as the
// rules ask: before it with `strict`, so that no mesh is made in vain, else once it is done, so
// that a file is replaced only after its report.
void sweepWhileFindingCuts(const SweepPath& path, const PathRules& rules, Warnings& warnings,
                           const std::function<void()>& sweep);
