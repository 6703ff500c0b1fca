// A tube as the figures draw it: its path and its rings, with a unit normal per ring point.
#pragma once

#include "geometry/Pipe.h"
#include "math/Vectors.h"
#include "mesh/TubeSweep.h"

#include <vector>

using Rings = std::vector<std::vector<Vector3>>;

struct Tube
{
    std::vector<Vector3> path;
    Rings rings;
    Rings normals;
};

Tube tubeOf(const Pipe& pipe);
// Every ring the mesh tool's sweep makes, from its next one on, centred on its own path point.
Tube tubeOf(TubeSweep& sweep);
// The sweep Pipe does not do, for comparison: the contour placed square to the tangent at
// every path point, the tangent at a joint being the mean of the two segments' directions.
Tube squareToTangent(const std::vector<Vector3>& path, const std::vector<Vector3>& contour);

// Every point of every ring, for fitting a view to the tube.
std::vector<Vector3> ringPoints(const Tube& tube);
