// Triangles that fill a polygon with holes, by ear clipping: each hole joined to the outline by a
// bridge edge, then ears cut off the one loop that makes until a triangle is left.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

struct Point2
{
    double x, y;
};

// `loops` hold the points one after another: loop 0, the outline, counter-clockwise, then the
// holes, clockwise, each `loopSizes[k]` points, inside the outline and crossing nothing. The
// triangles index `points` and wind counter-clockwise; every point is a corner, so there are
// n + 2h - 2 of them for n points and h holes, and every edge of a loop is an edge of one.
std::vector<std::array<std::size_t, 3>> clipEars(const std::vector<Point2>& points,
                                                 const std::vector<std::size_t>& loopSizes);
