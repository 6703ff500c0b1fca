// The scene the demo shows: the spiral path with the circle swept along it, and its clean-up.
#pragma once

namespace app
{

// Working values of the shared state and the scene; prints the first and last path point.
// Always true.
bool initSharedMem();
// The pipe back at its seed: the first path point alone, with the circle as contour.
void seedPipe();
// Registered with the C runtime: runs at process exit.
void exitCB();
// Deletes the two buffer objects.
void clearSharedMem();

} // namespace app
