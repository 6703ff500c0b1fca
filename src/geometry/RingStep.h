// The one step every sweep is made of: a ring carried along a segment into the next joint's
// plane, and the radial normals of a ring. Pipe works it in float, the mesh tool in double.
#pragma once

#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "math/Vectors.h"

// The plane a ring is carried into at a joint: through the joint, with incoming + outgoing as
// its normal. Unit directions make it bisect the turn; raw segment vectors only when they are
// equally long.
template <typename T>
BasicPlane<T> jointPlane(const BasicVector3<T>& incoming, const BasicVector3<T>& outgoing,
                         const BasicVector3<T>& joint)
{
    return BasicPlane<T>(incoming + outgoing, joint);
}

// Each point of [first, last) moved along `direction` into `plane`, written to `out` in order.
// A direction parallel to the plane gives NaN points.
template <typename T, typename OutputIt>
void carryRing(const BasicVector3<T>* first, const BasicVector3<T>* last,
               const BasicVector3<T>& direction, const BasicPlane<T>& plane, OutputIt out)
{
    BasicLine<T> ray;
    for (; first != last; ++first)
    {
        ray.set(direction, *first);
        *out++ = plane.intersect(ray);
    }
}

// The unit vector from `centre` towards each point of [first, last), written to `out` in order;
// a point on the centre gives NaNs.
template <typename T, typename OutputIt>
void radialNormals(const BasicVector3<T>& centre, const BasicVector3<T>* first,
                   const BasicVector3<T>* last, OutputIt out)
{
    for (; first != last; ++first)
    {
        BasicVector3<T> radial = *first - centre;
        *out++ = radial.normalize();
    }
}
