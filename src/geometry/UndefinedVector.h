// The all-NaN vector by which the geometry marks a point or direction that does not exist.
#pragma once

#include "math/Vectors.h"

#include <limits>

inline Vector3 undefinedVector()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan, nan};
}
