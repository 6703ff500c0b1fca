// How the tube turns at each point of its path: by one rule, a mitre where it stays sound and
// short, else an arc of rings, else a ball joint about the point.
#pragma once

#include "mesh/SweepPath.h"
#include "mesh/Vector3d.h"

#include <cmath>
#include <cstddef>

// As SVG's stroke-miterlimit: the longest a mitre's tip may be, from the joint, in radii.
constexpr double defaultMitreLimit = 4;
// An arc's bend radius in tube radii: a little above 1, so its inside keeps a gap.
constexpr double arcBendRadii = 1.1;

enum class JointKind
{
    end,   // an open path's first or last point: one ring square to its segment
    mitre, // one ring on the plane that bisects the turn
    arc,   // rings along an arc tangent to both segments
    ball,  // rings turned about the point itself; the inside of the bend overlaps itself
};

struct JointShape
{
    JointKind kind = JointKind::end;
    Vector3d incoming, outgoing; // unit
    Vector3d axis;               // unit: the turn is a right-handed rotation about it
    double cosine = 1, sine = 0; // of the turn
    double bendRadius = 0;       // the arc's; 0 for a ball joint
    std::size_t steps = 0;       // rings - 1: more than 0 for arcs and ball joints only
    double roll = 0; // a ball's turn of the section about the path, spread over its rings

    double turn() const { return std::atan2(sine, cosine); } // radians, 0 to pi
    double tangentLength() const; // from the point to where the arc meets each segment
};

// The joint at point `index`. `fallbackAxis`, square to the incoming segment, is the turn's axis
// when the path turns straight back; `sides` sets how finely arcs and balls turn.
JointShape jointAt(const SweepPath& path, std::size_t index, bool closed, double mitreLimit,
                   std::size_t sides, const Vector3d& fallbackAxis);

// v turned about the unit axis by the angle whose cosine and sine are given.
Vector3d rotated(const Vector3d& v, const Vector3d& axis, double cosine, double sine);
