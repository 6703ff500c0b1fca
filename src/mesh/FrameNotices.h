// What the run tells about the frame where it cannot be quite what the options ask for.
#pragma once

#include "mesh/SweepPath.h"
#include "mesh/TubeMesh.h"

#include <vector>

class Warnings;

// One warning naming the points where --up runs along the path, and on a closed loop with
// --twist one giving the twist used, rounded so the seam closes.
void warnAboutFrame(const SweepPath& path, const std::vector<Vector3>& contour,
                    const TubeOptions& options, Warnings& warnings);
