// In double from the float points, so the normal written is the float nearest the true one.
#include "mesh/SurfaceNormals.h"

#include "mesh/Vector3d.h"

#include <cmath>

void sideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                 std::vector<Vector3>& normals)
{
    // Along the axis from the neighbour to this ring, the radius grows by `slope` a unit.
    const Vector3d axis = difference(ring.centre, neighbourCentre);
    const double span = axis.length();
    const bool hasAxis = span > 0;
    const Vector3d along = hasAxis ? axis / span : Vector3d(0, 0, 0);
    const double slope = hasAxis ? (double(ring.radius) - neighbourRadius) / span : 0;
    // The radial unit vector less `slope` along the axis, square to it: 1 + slope^2 long.
    const double shortened = 1 / std::sqrt(1 + slope * slope);
    const Vector3d tilt = along * (slope * shortened);
    normals.clear();
    for (const Vector3& point : ring.points)
    {
        const Vector3d offset = difference(point, ring.centre);
        const Vector3d radial = offset - along * offset.dot(along);
        normals.push_back(narrowed(radial * (shortened / radial.length()) - tilt));
    }
}

Vector3 creaseNormal(const Vector3& a, const Vector3& b)
{
    const Vector3d sum = widened(a) + widened(b);
    return sum == Vector3d(0, 0, 0) ? a : narrowed(sum / sum.length());
}
