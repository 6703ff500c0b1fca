// Numbers as text for the text formats: floats in the shortest form that reads back exactly,
// so an edge shared by two faces has the same values on both.
#pragma once

#include "math/Vectors.h"

#include <charconv>
#include <cstdint>

// Enough for any float or 64-bit integer and a separator.
constexpr int numberRoom = 24;

inline char* putNumber(char* out, float value)
{
    return std::to_chars(out, out + numberRoom, value).ptr;
}

inline char* putNumber(char* out, std::uint64_t value)
{
    return std::to_chars(out, out + numberRoom, value).ptr;
}

inline char* putText(char* out, const char* text)
{
    while (*text)
    {
        *out++ = *text++;
    }
    return out;
}

// " x y z": a vector as the text formats write a position or a normal.
inline char* putVector(char* out, const Vector3& v)
{
    for (float value : {v.x, v.y, v.z})
    {
        out = putNumber(putText(out, " "), value);
    }
    return out;
}
