// A cross-section read from a file: loops of 2-D points checked, wound and triangulated into what
// the sweep and the writers take.
#pragma once

#include "math/Vectors.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeLayout.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProfilePoint
{
    float x, y;
    std::uint64_t line;
};
using ProfileLoop = std::vector<ProfilePoint>;

// Corners that turn by more than this keep a normal a side.
constexpr double creaseDegrees = 30;

struct Profile
{
    // The loops one after another in z = 0: the outline counter-clockwise, the holes clockwise.
    std::vector<Vector3> contour;
    Section section;
    float extent = 0; // the farthest point from the origin
};

// The first loop is the outline, the others holes; either winding. Repeats of the point before
// (a loop's last point repeating its first included) are dropped. Throws InputError naming
// `name` and a line for a loop of fewer than 3 distinct points or of no area, a loop that crosses
// or touches itself or another, and a hole outside the outline or inside another hole.
Profile makeProfile(std::vector<ProfileLoop> loops, const std::string& name);

// The path's radii times the profile's extent, which then stands for the radius wherever the path
// is checked and joined; the sweep takes the profile's contour at the extent as its radius.
void scaleToExtent(SweepPath& path, const Profile& profile);
