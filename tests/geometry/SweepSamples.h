// Paths and contours the sweep tests share: the demo's spiral and circle, and random walks.
#pragma once

#include "math/Vectors.h"

#include <vector>

// The demo's conical spiral about the y axis, built point by point as the demo builds it.
std::vector<Vector3> spiralPath(float startRadius, float endRadius, float startHeight,
                                float endHeight, float turns, int points);
// A closed circle in the plane z = 0: steps + 1 points, the last repeating the first.
std::vector<Vector3> circleContour(float radius, int steps);
// The unit circle at the given angles in radians, for results worked out by hand.
std::vector<Vector3> unitCircleAt(const std::vector<float>& angles);
// A walk whose every turn stays below about 50 degrees, so no cutting plane gets near parallel.
std::vector<Vector3> randomWalk(unsigned seed, int points);
