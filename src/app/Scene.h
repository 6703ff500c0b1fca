// The scene the demo shows: the spiral path, the circle swept along it, and their clean-up.
#pragma once

#include "math/Vectors.h"

#include <vector>

namespace app
{

// Working values of the shared state and the scene; prints the first and last path point.
// Always true.
bool initSharedMem();
// A conical spiral about the y axis, starting on +x and turning towards +z.
std::vector<Vector3> buildSpiralPath(float startRadius, float endRadius, float startHeight,
                                     float endHeight, float turns, int points);
// A closed circle in the XY plane: steps + 1 points, the last repeating the first.
std::vector<Vector3> buildCircle(float radius, int steps);
// The pipe back at its seed: the first path point alone, with the circle as contour.
void seedPipe();
// Registered with the C runtime: runs at process exit.
void exitCB();
// Deletes the two buffer objects.
void clearSharedMem();

} // namespace app
