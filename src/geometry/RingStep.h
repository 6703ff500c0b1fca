// The one step every sweep is made of: a ring carried along a segment into the next joint's
// plane, and the radial normals of a ring. Pipe and the mesh tool both build on these.
#pragma once

#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "math/Vectors.h"

// The plane a ring is carried into at a joint: through the joint, with incoming + outgoing as
// its normal. Unit directions make it bisect the turn; raw segment vectors only when they are
// equally long.
inline Plane jointPlane(const Vector3& incoming, const Vector3& outgoing, const Vector3& joint)
{
    return Plane(incoming + outgoing, joint);
}

// Each point of [first, last) moved along `direction` into `plane`, written to `out` in order.
// A direction parallel to the plane gives NaN points.
template <typename OutputIt>
void carryRing(const Vector3* first, const Vector3* last, const Vector3& direction,
               const Plane& plane, OutputIt out)
{
    Line ray;
    for (; first != last; ++first)
    {
        ray.set(direction, *first);
        *out++ = plane.intersect(ray);
    }
}

// The unit vector from `centre` towards each point of [first, last), written to `out` in order;
// a point on the centre gives NaNs.
template <typename OutputIt>
void radialNormals(const Vector3& centre, const Vector3* first, const Vector3* last, OutputIt out)
{
    for (; first != last; ++first)
    {
        Vector3 radial = *first - centre;
        *out++ = radial.normalize();
    }
}
