// Plain 2D and 3D vectors, laid out as consecutive scalars for the GL.
#pragma once

#include <cmath>
#include <ostream>

struct Vector2
{
    float x = 0;
    float y = 0;

    Vector2() = default;
    Vector2(float x, float y) : x(x), y(y) {}
};

// Three coordinates of one scalar type and nothing else. Vector3, three floats, is what the demo
// and the GL use; arrays of it go to the GL as float arrays. The mesh tool also works in double.
template <typename T> struct BasicVector3
{
    T x = 0;
    T y = 0;
    T z = 0;

    BasicVector3() = default;
    BasicVector3(T x, T y, T z) : x(x), y(y), z(z) {}

    BasicVector3 operator+(const BasicVector3& rhs) const
    {
        return {x + rhs.x, y + rhs.y, z + rhs.z};
    }
    BasicVector3 operator-(const BasicVector3& rhs) const
    {
        return {x - rhs.x, y - rhs.y, z - rhs.z};
    }
    BasicVector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    // Three divisions on purpose: a reciprocal would round differently.
    BasicVector3 operator/(T s) const { return {x / s, y / s, z / s}; }
    // Exact comparison: callers test cross products against the zero vector.
    bool operator==(const BasicVector3& rhs) const
    {
        return x == rhs.x && y == rhs.y && z == rhs.z;
    }
    bool operator!=(const BasicVector3& rhs) const { return !(*this == rhs); }

    T dot(const BasicVector3& rhs) const { return x * rhs.x + y * rhs.y + z * rhs.z; }
    BasicVector3 cross(const BasicVector3& rhs) const
    {
        return {y * rhs.z - z * rhs.y, z * rhs.x - x * rhs.z, x * rhs.y - y * rhs.x};
    }
    T length() const { return std::sqrt(x * x + y * y + z * z); }

    // No zero guard: the zero vector becomes NaN, which the geometry relies on to flag degeneracy.
    BasicVector3& normalize()
    {
        const T inv = T(1) / std::sqrt(x * x + y * y + z * z);
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
};

using Vector3 = BasicVector3<float>;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must stay three packed floats");

template <typename T> std::ostream& operator<<(std::ostream& os, const BasicVector3<T>& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
