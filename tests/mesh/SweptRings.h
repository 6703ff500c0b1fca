// Every ring the mesh tool's sweep makes for a path, with the path point and radius of each.
#pragma once

#include "mesh/SweepPath.h"
#include "mesh/TubeSweep.h"

#include <cstddef>
#include <vector>

struct SweptRings
{
    std::vector<TubeRing> rings;
    std::vector<float> ringRadii;        // each ring's own
    std::vector<std::size_t> ringPoints; // the path point each ring belongs to
};

// A regular polygon of `sides` and radius 1 swept along the path.
SweptRings sweptRings(const SweepPath& path, bool closed, std::size_t sides, double mitreLimit,
                      const FrameSteering& steering = {});
