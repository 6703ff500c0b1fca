// Written with nine digits, so each number reads back as the float it was made from.
#include "TestPaths.h"

#include <array>
#include <cmath>
#include <sstream>
#include <vector>

namespace meshtool
{

namespace
{

// Builds path files as text, one point to a line as x, y, z and radius. Each generator collects
// its points from sines and cosines, and the shared formatter turns them into a single string.
constexpr double pi = 3.14159265358979323846;

std::string pointsText(const std::vector<std::array<double, 4>>& points)
{
    std::ostringstream text;
    text.precision(9);
    for (const auto& [x, y, z, radius] : points)
    {
        text << x << " " << y << " " << z << " " << radius << "\n";
    }
    return text.str();
}

} // namespace

std::string coilPath()
{
    std::vector<std::array<double, 4>> points;
    for (int i = 0; i < 40; ++i)
    {
        // The radius runs between 0.15 and 0.45, and 40 steps of 0.3 radians make nearly two
        // turns.
        points.push_back({2 * std::cos(0.3 * i), 2 * std::sin(0.3 * i), 0.2 * i,
                          0.3 + 0.15 * std::sin(0.4 * i)});
    }
    return pointsText(points);
}

std::string trefoilPath(int count)
{
    std::vector<std::array<double, 4>> points;
    for (int i = 0; i < count; ++i)
    {
        // i stops before count, so the first point is not repeated at the end.
        const double t = 2 * pi * i / count;
        points.push_back({std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                          -std::sin(3 * t), 0.4});
    }
    return pointsText(points);
}

} // namespace meshtool
