// The conical spiral and the circle, built in float the way the demo always has.
#include "geometry/Shapes.h"

#include <cmath>

namespace
{

constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

} // namespace

std::vector<Vector3> buildSpiralPath(float startRadius, float endRadius, float startHeight,
                                     float endHeight, float turns, int points)
{
    std::vector<Vector3> spiral;
    if (points <= 0)
    {
        return spiral;
    }
    spiral.reserve(points);

    // One point needs no steps; the division by points - 1 would be by zero.
    const int intervals = points > 1 ? points - 1 : 1;
    const float radiusStep = (endRadius - startRadius) / intervals;
    const float heightStep = (endHeight - startHeight) / intervals;
    const float angleStep = 2 * turns * pi / intervals;

    // Accumulated, not recomputed from the index: the printed last point shows the rounding.
    float radius = startRadius;
    float height = startHeight;
    float angle = 0;
    for (int i = 0; i < points; ++i)
    {
        spiral.emplace_back(static_cast<float>(radius * std::cos(static_cast<double>(angle))),
                            height,
                            static_cast<float>(radius * std::sin(static_cast<double>(angle))));
        radius += radiusStep;
        height += heightStep;
        angle += angleStep;
    }
    return spiral;
}

std::vector<Vector3> buildCircle(float radius, int steps)
{
    std::vector<Vector3> points;
    if (steps <= 1)
    {
        return points;
    }
    points.reserve(steps + 1);

    const float angleStep = twoPi / steps;
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = i * angleStep;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
    }
    return points;
}

std::vector<Vector3> demoSpiralPath(int points)
{
    return buildSpiralPath(4, 1, -3, 3, 4.5f, points);
}

std::vector<Vector3> demoCircle()
{
    return buildCircle(0.5f, 100);
}
