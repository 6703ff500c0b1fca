// The paths and cross-sections the sweep is shown with: a conical spiral and a closed circle,
// and the demo's own pair, shared by the demo and the mesh tool so both build them alike.
#pragma once

#include "math/Vectors.h"

#include <vector>

// A conical spiral about the y axis, starting on +x and turning towards +z.
std::vector<Vector3> buildSpiralPath(float startRadius, float endRadius, float startHeight,
                                     float endHeight, float turns, int points);
// A closed circle in the XY plane: steps + 1 points, the last repeating the first.
std::vector<Vector3> buildCircle(float radius, int steps);

// The demo's spiral (4 to 1 wide, y from -3 to 3, 4.5 turns) in the given number of points.
std::vector<Vector3> demoSpiralPath(int points = 300);
// The demo's cross-section: radius 0.5 in 100 steps, so 101 points.
std::vector<Vector3> demoCircle();
