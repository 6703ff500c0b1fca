// Projects scene points onto the page along the viewing direction, y growing downwards.
#include "View.h"

#include <algorithm>

// Measures points by their dot products with two page axes. Fitting works in scene units with y
// up, and the flip to page coordinates comes in projection. The scale and origin that projection
// uses are set by place, so that has to run first.
View::View(const Vector3& right, const Vector3& up)
    : right(right), up(up), towardViewer(right.cross(up))
{
}

View View::lookingAlong(Vector3 towardViewer, const Vector3& upward)
{
    towardViewer.normalize();
    // Removes the part of upward along the view: (0, 1, 0) seen from (0, 0.6, 0.8) leaves (0,
    // 0.64, -0.48). A parallel upward would leave nothing to normalize.
    Vector3 up = upward - towardViewer * upward.dot(towardViewer);
    up.normalize();
    // right x up = towardViewer for the page's axes.
    return View(up.cross(towardViewer), up);
}

View::Bounds View::bounds(const std::vector<Vector3>& points) const
{
    // Starting from the first point keeps the scene's origin out of the box, but needs a non-empty
    // list.
    Bounds box{{points[0].dot(right), points[0].dot(up)},
               {points[0].dot(right), points[0].dot(up)}};
    for (const Vector3& p : points)
    {
        box.min.x = std::min(box.min.x, p.dot(right));
        box.min.y = std::min(box.min.y, p.dot(up));
        box.max.x = std::max(box.max.x, p.dot(right));
        box.max.y = std::max(box.max.y, p.dot(up));
    }
    return box;
}

float View::scaleToFit(const std::vector<Vector3>& points, const Vector2& size) const
{
    const Bounds box = bounds(points);
    // The tighter side decides: a 4 by 2 box in 200 by 150 pixels gets min(50, 75) = 50.
    return std::min(size.x / (box.max.x - box.min.x), size.y / (box.max.y - box.min.y));
}

void View::place(const std::vector<Vector3>& points, const Vector2& corner, const Vector2& size,
                 float scale)
{
    const Bounds box = bounds(points);
    pixelsPerUnit = scale;
    origin.x = corner.x + size.x / 2 - (box.min.x + box.max.x) / 2 * scale;
    // The box's middle is added here because project subtracts y.
    origin.y = corner.y + size.y / 2 + (box.min.y + box.max.y) / 2 * scale;
}

Vector2 View::project(const Vector3& point) const
{
    return {origin.x + point.dot(right) * pixelsPerUnit, origin.y - point.dot(up) * pixelsPerUnit};
}
