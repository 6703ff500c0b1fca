// A direction's unit vector, leaving the vector it is taken from as it was.
#pragma once

#include "math/Vectors.h"

inline Vector3 unit(Vector3 v)
{
    return v.normalize();
}
