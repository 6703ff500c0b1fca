// The all-NaN vector by which the geometry marks a point or direction that does not exist.
#pragma once

#include "math/Vectors.h"

#include <limits>

template <typename T = float> BasicVector3<T> undefinedVector()
{
    const T nan = std::numeric_limits<T>::quiet_NaN();
    return {nan, nan, nan};
}
