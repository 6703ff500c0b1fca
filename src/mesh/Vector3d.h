// Double-precision vectors for the tool's measurements: lengths, turns and face normals worked
// out from float points without the rounding a float result would add.
#pragma once

#include "math/Vectors.h"

#include <cmath>

struct Vector3d
{
    double x, y, z;
};

// a - b, each coordinate widened first.
inline Vector3d difference(const Vector3& a, const Vector3& b)
{
    return {double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z};
}

inline double dot(const Vector3d& a, const Vector3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double length(const Vector3d& v)
{
    return std::sqrt(dot(v, v));
}

inline bool isZero(const Vector3d& v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}
