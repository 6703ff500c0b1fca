// Paths and contours the sweep tests share.
#include "SweepSamples.h"

#include <cmath>
#include <random>

std::vector<Vector3> unitCircleAt(const std::vector<float>& angles)
{
    std::vector<Vector3> circle;
    for (float a : angles)
    {
        circle.emplace_back(std::cos(a), std::sin(a), 0.0f);
    }
    return circle;
}

std::vector<Vector3> randomWalk(unsigned seed, int points)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> stepLength(0.2f, 1.5f);
    const auto randomVector = [&] { return Vector3(unit(random), unit(random), unit(random)); };

    std::vector<Vector3> path;
    Vector3 point = randomVector() * 5;
    Vector3 heading = randomVector().normalize();
    for (int i = 0; i < points; ++i)
    {
        path.push_back(point);
        // A nudge of at most 0.75 off a unit heading turns it by less than 50 degrees.
        heading = (heading + randomVector() * (0.75f / std::sqrt(3.0f))).normalize();
        point = point + heading * stepLength(random);
    }
    return path;
}
