// The tube's own normals, worked out from its rings: a side between two rings is a frustum, so
// its normal tilts against the path by atan(dr/ds); where two sides meet at a joint they crease.
#pragma once

#include "math/Vectors.h"
#include "mesh/TubeSweep.h"

#include <vector>

// The normals at `ring`'s points of the side between it and the ring centred at
// `neighbourCentre` with radius `neighbourRadius`, before or after it; into `normals`. Rings on
// one centre (no side to speak of) get radial normals.
void sideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                 std::vector<Vector3>& normals);

// The normalised mean of two unit normals of surfaces that meet at a crease; `a` when they are
// opposite and have no mean.
Vector3 creaseNormal(const Vector3& a, const Vector3& b);
