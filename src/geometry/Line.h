// An infinite line in 3D, held as a direction and one point on it, in float (Line) or double.
#pragma once

#include "math/Vectors.h"

template <typename T> class BasicLine
{
public:
    using Vector = BasicVector3<T>;

    BasicLine() = default;
    BasicLine(T slope, T intercept); // y = slope * x + intercept in the plane z = 0
    BasicLine(const Vector2& direction, const Vector2& point);

    void set(const Vector& direction, const Vector& point);
    void set(const Vector2& direction, const Vector2& point);
    void set(T slope, T intercept);

    const Vector& getDirection() const { return direction; }
    const Vector& getPoint() const { return point; }

    void printSelf() const;
    // The point of this line nearest the other (their meeting point when they meet);
    // three NaNs when the directions are parallel or zero.
    Vector intersect(const BasicLine& other) const;
    bool isIntersected(const BasicLine& other) const;

private:
    Vector direction; // any length, never normalised
    Vector point;
};

using Line = BasicLine<float>;
