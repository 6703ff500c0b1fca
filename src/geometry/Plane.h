// An infinite plane a*x + b*y + c*z + d = 0, with its normal's length and origin distance.
#pragma once

#include "geometry/Line.h"
#include "math/Vectors.h"

class Plane
{
public:
    Plane() = default; // z = 0
    Plane(float a, float b, float c, float d);
    Plane(const Vector3& normal, const Vector3& point);

    void set(float a, float b, float c, float d);
    void set(const Vector3& normal, const Vector3& point);

    const Vector3& getNormal() const { return normal; }
    float getD() const { return d; }
    float getNormalLength() const { return normalLength; }
    float getDistance() const { return distance; } // signed, from the origin along the normal
    // Signed distance of a point, positive on the side the normal points to.
    float getDistance(const Vector3& point) const;

    void printSelf() const;
    void normalize();
    // Three NaNs when the line is parallel to the plane (or has a zero direction).
    Vector3 intersect(const Line& line) const;
    // A line of six NaNs when the planes are parallel (or a normal is zero).
    Line intersect(const Plane& other) const;
    bool isIntersected(const Line& line) const;
    bool isIntersected(const Plane& other) const;

private:
    Vector3 normal{0, 0, 1};
    float d = 0;
    float normalLength = 1;
    float distance = 0;
};
