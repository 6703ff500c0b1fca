// Plain single-precision 2D and 3D vectors, laid out as consecutive floats for the GL.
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

// Exactly three floats and nothing else: arrays of Vector3 go to the GL as float arrays.
struct Vector3
{
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3() = default;
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector3 operator+(const Vector3& rhs) const { return {x + rhs.x, y + rhs.y, z + rhs.z}; }
    Vector3 operator-(const Vector3& rhs) const { return {x - rhs.x, y - rhs.y, z - rhs.z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Three divisions on purpose: a reciprocal would round differently.
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    // Exact comparison: callers test cross products against the zero vector.
    bool operator==(const Vector3& rhs) const { return x == rhs.x && y == rhs.y && z == rhs.z; }
    bool operator!=(const Vector3& rhs) const { return !(*this == rhs); }

    float dot(const Vector3& rhs) const { return x * rhs.x + y * rhs.y + z * rhs.z; }
    Vector3 cross(const Vector3& rhs) const
    {
        return {y * rhs.z - z * rhs.y, z * rhs.x - x * rhs.z, x * rhs.y - y * rhs.x};
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }

    // No zero guard: the zero vector becomes NaN, which the geometry relies on to flag degeneracy.
    Vector3& normalize()
    {
        const float inv = 1.0f / std::sqrt(x * x + y * y + z * z);
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must stay three packed floats");

inline std::ostream& operator<<(std::ostream& os, const Vector3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
