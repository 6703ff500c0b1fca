// Double-precision vectors for the tool's sweep and measurements: worked out from the path's
// points without the rounding float would add, and rounded to float only as they are written.
#pragma once

#include "math/Vectors.h"

using Vector3d = BasicVector3<double>;

inline Vector3d widened(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

inline Vector3 narrowed(const Vector3d& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The free forms the writers measure faces with; a - b, each coordinate widened first.
inline Vector3d difference(const Vector3& a, const Vector3& b)
{
    return widened(a) - widened(b);
}

inline Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    return a.cross(b);
}

inline double length(const Vector3d& v)
{
    return v.length();
}
