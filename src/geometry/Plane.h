// An infinite plane a*x + b*y + c*z + d = 0, with its normal's length and origin distance, in
// float (Plane) or double.
#pragma once

#include "geometry/Line.h"
#include "math/Vectors.h"

template <typename T> class BasicPlane
{
public:
    using Vector = BasicVector3<T>;

    BasicPlane() = default; // z = 0
    BasicPlane(T a, T b, T c, T d);
    BasicPlane(const Vector& normal, const Vector& point);

    void set(T a, T b, T c, T d);
    void set(const Vector& normal, const Vector& point);

    const Vector& getNormal() const { return normal; }
    T getD() const { return d; }
    T getNormalLength() const { return normalLength; }
    T getDistance() const { return distance; } // signed, from the origin along the normal
    // Signed distance of a point, positive on the side the normal points to.
    T getDistance(const Vector& point) const;

    void printSelf() const;
    void normalize();
    // Three NaNs when the line is parallel to the plane (or has a zero direction).
    Vector intersect(const BasicLine<T>& line) const;
    // A line of six NaNs when the planes are parallel (or a normal is zero).
    BasicLine<T> intersect(const BasicPlane& other) const;
    bool isIntersected(const BasicLine<T>& line) const;
    bool isIntersected(const BasicPlane& other) const;

private:
    Vector normal{0, 0, 1};
    T d = 0;
    T normalLength = 1;
    T distance = 0;
};

using Plane = BasicPlane<float>;
