// Paths and contours the sweep tests share: the demo's own spiral and circle, and random walks.
#pragma once

#include "geometry/Shapes.h"
#include "math/Vectors.h"

#include <vector>

// The unit circle at the given angles in radians, for results worked out by hand.
std::vector<Vector3> unitCircleAt(const std::vector<float>& angles);
// A walk whose every turn stays below about 50 degrees, so no cutting plane gets near parallel.
std::vector<Vector3> randomWalk(unsigned seed, int points);
