// Line construction, printing and line-line intersection.
#include "geometry/Line.h"

#include "geometry/UndefinedVector.h"

#include <iostream>

Line::Line(float slope, float intercept)
{
    set(slope, intercept);
}

Line::Line(const Vector2& direction, const Vector2& point)
{
    set(direction, point);
}

void Line::set(const Vector3& direction, const Vector3& point)
{
    this->direction = direction;
    this->point = point;
}

void Line::set(const Vector2& direction, const Vector2& point)
{
    set(Vector3(direction.x, direction.y, 0), Vector3(point.x, point.y, 0));
}

void Line::set(float slope, float intercept)
{
    set(Vector3(1, slope, 0), Vector3(0, intercept, 0));
}

void Line::printSelf() const
{
    std::cout << "Line\n"
              << "====\n"
              << "Direction: " << direction << "\n"
              << "    Point: " << point << std::endl;
}

Vector3 Line::intersect(const Line& other) const
{
    const Vector3 c = direction.cross(other.direction);
    const float cc = c.dot(c);
    // Parallel, coincident and zero directions alike have no single meeting point.
    if (cc == 0)
    {
        return undefinedVector();
    }
    const Vector3 w = other.point - point;
    const float t = w.cross(other.direction).dot(c) / cc;
    return point + direction * t;
}

bool Line::isIntersected(const Line& other) const
{
    return direction.cross(other.direction) != Vector3();
}
