// An infinite line in 3D, held as a direction and one point on it.
#pragma once

#include "math/Vectors.h"

class Line
{
public:
    Line() = default;
    Line(float slope, float intercept); // y = slope * x + intercept in the plane z = 0
    Line(const Vector2& direction, const Vector2& point);

    void set(const Vector3& direction, const Vector3& point);
    void set(const Vector2& direction, const Vector2& point);
    void set(float slope, float intercept);

    const Vector3& getDirection() const { return direction; }
    const Vector3& getPoint() const { return point; }

    void printSelf() const;
    // The point of this line nearest the other (their meeting point when they meet);
    // three NaNs when the directions are parallel or zero.
    Vector3 intersect(const Line& other) const;
    bool isIntersected(const Line& other) const;

private:
    Vector3 direction; // any length, never normalised
    Vector3 point;
};
