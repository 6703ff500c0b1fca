// Line construction, printing and line-line intersection, made for float and double.
#include "geometry/Line.h"

#include "geometry/UndefinedVector.h"

#include <iostream>

template <typename T> BasicLine<T>::BasicLine(T slope, T intercept)
{
    set(slope, intercept);
}

template <typename T> BasicLine<T>::BasicLine(const Vector2& direction, const Vector2& point)
{
    set(direction, point);
}

template <typename T> void BasicLine<T>::set(const Vector& direction, const Vector& point)
{
    // The parameters hide the members, hence this->. The direction is kept at the length given,
    // not normalised.
    this->direction = direction;
    this->point = point;
}

template <typename T> void BasicLine<T>::set(const Vector2& direction, const Vector2& point)
{
    set(Vector(direction.x, direction.y, 0), Vector(point.x, point.y, 0));
}

// The line y = slope * x + intercept in the plane z = 0: slope 2 and intercept 3 give the point
// (0, 3, 0) and the direction (1, 2, 0). A vertical line needs the direction form.
template <typename T> void BasicLine<T>::set(T slope, T intercept)
{
    set(Vector(1, slope, 0), Vector(0, intercept, 0));
}

template <typename T> void BasicLine<T>::printSelf() const
{
    std::cout << "Line\n"
              << "====\n"
              << "Direction: " << direction << "\n"
              << "    Point: " << point << std::endl;
}

template <typename T> auto BasicLine<T>::intersect(const BasicLine& other) const -> Vector
{
    const Vector c = direction.cross(other.direction);
    const T cc = c.dot(c);
    // Parallel, coincident and zero directions alike have no single meeting point.
    if (cc == 0)
    {
        return undefinedVector<T>();
    }
    const Vector w = other.point - point;
    // Crossing with the other direction removes the other line's parameter, leaving t alone. From
    // the origin along (1, 0, 0), against (2, -1, 0) along (0, 1, 0): c = (0, 0, 1), t = 2, result
    // (2, 0, 0).
    const T t = w.cross(other.direction).dot(c) / cc;
    return point + direction * t;
}

// Compares the directions alone; the points play no part.
template <typename T> bool BasicLine<T>::isIntersected(const BasicLine& other) const
{
    return direction.cross(other.direction) != Vector();
}

// The member bodies are in this .cpp, so another T needs its own line here to link.
template class BasicLine<float>;
template class BasicLine<double>;
