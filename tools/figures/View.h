// An orthographic view of the scene onto a rectangle of the figure.
#pragma once

#include "math/Vectors.h"

#include <vector>

class View
{
public:
    // Unit scene directions that point right and up on the page.
    View(const Vector3& right, const Vector3& up);
    // Looking back along `towardViewer`, with `upward` as near to up on the page as it can be.
    static View lookingAlong(Vector3 towardViewer, const Vector3& upward);

    // Pixels per scene unit at which every point fits a rectangle of the given size.
    float scaleToFit(const std::vector<Vector3>& points, const Vector2& size) const;
    // Centres the points in the rectangle at `corner` (its top left) at that scale.
    void place(const std::vector<Vector3>& points, const Vector2& corner, const Vector2& size,
               float pixelsPerUnit);

    Vector2 project(const Vector3& point) const;
    // Grows towards the viewer: what is drawn later covers what has a smaller depth.
    float depth(const Vector3& point) const { return point.dot(towardViewer); }
    float scale() const { return pixelsPerUnit; }
    // A scene direction given in the page's terms: rightwards, upwards, out of the page.
    Vector3 sceneDirection(float rightward, float upward, float outward) const
    {
        return right * rightward + up * upward + towardViewer * outward;
    }

private:
    struct Bounds
    {
        Vector2 min;
        Vector2 max;
    };
    Bounds bounds(const std::vector<Vector3>& points) const;

    Vector3 right;
    Vector3 up;
    Vector3 towardViewer;
    float pixelsPerUnit = 1;
    Vector2 origin; // where the scene's origin lands on the page
};
