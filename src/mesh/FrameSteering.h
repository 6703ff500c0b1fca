// What the options ask of the frame each ring is placed in: an up direction to hold the section's
// y axis toward, and a twist spread along the path.
#pragma once

#include "mesh/JointShape.h"
#include "mesh/SweepPath.h"
#include "mesh/Vector3d.h"

#include <cstdint>
#include <optional>
#include <vector>

struct FrameSteering
{
    std::optional<Vector3d> up;         // unit
    std::optional<double> twistDegrees; // over the whole path, as asked for
    // The turns that map the section onto itself in a whole turn, which a closed loop's twist is
    // rounded to: a regular polygon's sides (0 says so), a profile's 1.
    std::size_t symmetry = 0;

    std::size_t symmetryOf(std::size_t contourPoints) const
    {
        return symmetry ? symmetry : contourPoints;
    }
};

// Where the up direction is within this of a joint's ring plane's normal, that plane holds no
// direction toward it to speak of: the frame carried from the joint before is kept.
constexpr double alongUpDegrees = 1;

// The normal of the plane --up holds the section's y axis in at a joint: the plane of its one
// ring at an end or a mitre, of its first ring at an arc or a ball.
Vector3d steeredPlaneNormal(const JointShape& joint);

// The unit direction toward `up` in the plane of the unit `normal`; none where they are within
// alongUpDegrees of each other.
std::optional<Vector3d> upInPlane(const Vector3d& up, const Vector3d& normal);

// The lines of the points where --up cannot be held, for the warning that names them.
std::vector<std::uint64_t> linesAlongUp(const SweepPath& path, bool closed, double mitreLimit,
                                        std::size_t sides, const Vector3d& up);

// The rotation a closed loop's twist must add up to, with the carried frame's own mismatch at
// the seam, `seamTwist`: a multiple of `closingStep`, the turn that maps the section onto itself,
// all in radians. Returned as how many of those steps.
long closingSteps(double seamTwist, double twist, double closingStep);
