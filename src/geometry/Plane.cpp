// Plane construction, distances, normalisation and intersections with lines and planes.
#include "geometry/Plane.h"

#include "geometry/UndefinedVector.h"

#include <iostream>

Plane::Plane(float a, float b, float c, float d)
{
    set(a, b, c, d);
}

Plane::Plane(const Vector3& normal, const Vector3& point)
{
    set(normal, point);
}

void Plane::set(float a, float b, float c, float d)
{
    normal = Vector3(a, b, c);
    this->d = d;
    normalLength = normal.length();
    distance = -d / normalLength;
}

void Plane::set(const Vector3& normal, const Vector3& point)
{
    this->normal = normal;
    normalLength = normal.length();
    const float offset = normal.dot(point);
    d = -offset;
    distance = offset / normalLength;
}

float Plane::getDistance(const Vector3& point) const
{
    return (normal.dot(point) + d) / normalLength;
}

void Plane::printSelf() const
{
    std::cout << "Plane(" << normal.x << ", " << normal.y << ", " << normal.z << ", " << d << ")"
              << std::endl;
}

void Plane::normalize()
{
    const float k = 1 / normalLength;
    normal = normal * k;
    normalLength = 1;
    d *= k;
    distance = -d;
}

Vector3 Plane::intersect(const Line& line) const
{
    const Vector3& v = line.getDirection();
    const Vector3& p = line.getPoint();
    const float s = normal.dot(v);
    // A NaN s is not zero on purpose: NaN input shows in the result instead of being hidden.
    if (s == 0)
    {
        return undefinedVector();
    }
    const float t = -(normal.dot(p) + d) / s;
    return p + v * t;
}

Line Plane::intersect(const Plane& other) const
{
    const Vector3 v = normal.cross(other.normal);
    Line line;
    if (v == Vector3())
    {
        line.set(undefinedVector(), undefinedVector());
        return line;
    }
    const Vector3 w = normal * other.d - other.normal * d;
    line.set(v, w.cross(v) / v.dot(v));
    return line;
}

bool Plane::isIntersected(const Line& line) const
{
    return normal.dot(line.getDirection()) != 0;
}

bool Plane::isIntersected(const Plane& other) const
{
    return normal.cross(other.normal) != Vector3();
}
