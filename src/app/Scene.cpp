// Builds the spiral and the circle, seeds the pipe, and releases the buffers at exit.
#include "app/Scene.h"

#include "app/AppState.h"
#include "gl/glExtension.h"

#include <GL/glx.h>
#include <cmath>
#include <iostream>

namespace app
{

namespace
{

constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;

} // namespace

bool initSharedMem()
{
    cameraAngleX = 0;
    cameraAngleY = 0;
    screenWidth = 600;
    screenHeight = 600;
    mouseLeftDown = false;
    mouseRightDown = false;
    drawMode = 0;

    path = buildSpiralPath(4, 1, -3, 3, 4.5f, 300);
    std::cout << "fitst point: " << path.front() << std::endl;
    std::cout << "last point: " << path.back() << std::endl;

    circle = buildCircle(0.5f, 100);
    seedPipe();
    currIndex = 0;
    return true;
}

std::vector<Vector3> buildSpiralPath(float startRadius, float endRadius, float startHeight,
                                     float endHeight, float turns, int points)
{
    std::vector<Vector3> spiral;
    if (points <= 0)
        return spiral;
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
        return points;
    points.reserve(steps + 1);

    const float angleStep = twoPi / steps;
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = i * angleStep;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
    }
    return points;
}

void seedPipe()
{
    const std::vector<Vector3> firstPoint(path.begin(), path.begin() + (path.empty() ? 0 : 1));
    pipe.set(firstPoint, circle);
}

void exitCB()
{
    clearSharedMem();
}

void clearSharedMem()
{
    if (!vboSupported)
        return;
    // After the window is closed its context is gone: there is nothing left to delete then.
    if (glXGetCurrentContext() != nullptr && pglDeleteBuffers != nullptr)
    {
        pglDeleteBuffers(1, &vboId);
        pglDeleteBuffers(1, &iboId);
    }
    iboId = 0;
    vboId = 0;
}

} // namespace app
