// Plane construction, distances, normalisation and intersections with lines and planes, made
// for float and double.
#include "geometry/Plane.h"

#include "geometry/UndefinedVector.h"

#include <iostream>

template <typename T> BasicPlane<T>::BasicPlane(T a, T b, T c, T d)
{
    set(a, b, c, d);
}

template <typename T> BasicPlane<T>::BasicPlane(const Vector& normal, const Vector& point)
{
    set(normal, point);
}

template <typename T> void BasicPlane<T>::set(T a, T b, T c, T d)
{
    normal = Vector(a, b, c);
    this->d = d;
    normalLength = normal.length();
    // With a normal of length 2 in (0, 0, 2, -6), this gives 6 / 2 = 3, the plane z = 3. A zero
    // normal makes it a division by zero.
    distance = -d / normalLength;
}

template <typename T> void BasicPlane<T>::set(const Vector& normal, const Vector& point)
{
    this->normal = normal;
    normalLength = normal.length();
    const T offset = normal.dot(point);
    d = -offset;
    distance = offset / normalLength;
}

template <typename T> T BasicPlane<T>::getDistance(const Vector& point) const
{
    return (normal.dot(point) + d) / normalLength;
}

template <typename T> void BasicPlane<T>::printSelf() const
{
    std::cout << "Plane(" << normal.x << ", " << normal.y << ", " << normal.z << ", " << d << ")"
              << std::endl;
}

template <typename T> void BasicPlane<T>::normalize()
{
    // Scaling all four coefficients alike keeps the same plane; k has to be taken before
    // normalLength becomes 1.
    const T k = 1 / normalLength;
    normal = normal * k;
    normalLength = 1;
    d *= k;
    distance = -d;
}

template <typename T> auto BasicPlane<T>::intersect(const BasicLine<T>& line) const -> Vector
{
    const Vector& v = line.getDirection();
    const Vector& p = line.getPoint();
    const T s = normal.dot(v);
    // A NaN s is not zero on purpose: NaN input shows in the result instead of being hidden.
    if (s == 0)
    {
        return undefinedVector<T>();
    }
    // Solves normal.dot(p + v * t) + d = 0 for t, so v may have any length.
    const T t = -(normal.dot(p) + d) / s;
    return p + v * t;
}

template <typename T> BasicLine<T> BasicPlane<T>::intersect(const BasicPlane& other) const
{
    const Vector v = normal.cross(other.normal);
    BasicLine<T> line;
    if (v == Vector())
    {
        line.set(undefinedVector<T>(), undefinedVector<T>());
        return line;
    }
    const Vector w = normal * other.d - other.normal * d;
    // w.cross(v) / v.dot(v) lies on both planes and is the line's point nearest the origin. For z
    // = 1 and x = 2, v is (0, 1, 0), w is (1, 0, -2) and the point is (2, 0, 1).
    line.set(v, w.cross(v) / v.dot(v));
    return line;
}

template <typename T> bool BasicPlane<T>::isIntersected(const BasicLine<T>& line) const
{
    // False also for a line lying within the plane, matching the NaNs intersect returns for it.
    return normal.dot(line.getDirection()) != 0;
}

template <typename T> bool BasicPlane<T>::isIntersected(const BasicPlane& other) const
{
    return normal.cross(other.normal) != Vector();
}

// The member bodies are visible only here, so other element types would fail to link.
template class BasicPlane<float>;
template class BasicPlane<double>;
