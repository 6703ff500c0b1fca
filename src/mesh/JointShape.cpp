// A joint may take from each neighbouring segment only its own half (all of it beside an open
// end), so the shapes at both ends of a segment never overlap.
#include "mesh/JointShape.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double pi = 3.14159265358979323846;
// The finest turn between two rings of an arc or a ball, however many sides the tube has.
constexpr double finestStep = pi / 12;

bool isOpenEnd(const SweepPath& path, std::size_t index, bool closed)
{
    return !closed && (index == 0 || index + 1 == path.size());
}

// How much of the segment from `a` to `b` the joint at `a` may take.
double share(const SweepPath& path, std::size_t a, std::size_t b, bool closed)
{
    const double length = (path.points[b] - path.points[a]).length();
    return isOpenEnd(path, b, closed) ? length : length / 2;
}

} // namespace

double JointShape::tangentLength() const
{
    if (bendRadius == 0)
    {
        return 0;
    }
    // Straight back the tangents never meet.
    return 1 + cosine > 0 ? bendRadius * sine / (1 + cosine) : INFINITY;
}

Vector3d rotated(const Vector3d& v, const Vector3d& axis, double cosine, double sine)
{
    return v * cosine + axis.cross(v) * sine + axis * (axis.dot(v) * (1 - cosine));
}

JointShape jointAt(const SweepPath& path, std::size_t index, bool closed, double mitreLimit,
                   std::size_t sides, const Vector3d& fallbackAxis)
{
    const std::size_t n = path.size();
    JointShape joint;
    if (isOpenEnd(path, index, closed))
    {
        const std::size_t from = index == 0 ? 0 : index - 1;
        joint.incoming = path.points[from + 1] - path.points[from];
        joint.incoming.normalize();
        joint.outgoing = joint.incoming;
        joint.axis = fallbackAxis;
        return joint;
    }
    const std::size_t before = (index + n - 1) % n;
    const std::size_t after = (index + 1) % n;
    joint.incoming = path.points[index] - path.points[before];
    joint.outgoing = path.points[after] - path.points[index];
    joint.incoming.normalize();
    joint.outgoing.normalize();
    const Vector3d normal = joint.incoming.cross(joint.outgoing);
    joint.sine = normal.length();
    joint.cosine = joint.incoming.dot(joint.outgoing);
    // Below this the turn's own axis is rounding; any axis square to the path turns it back.
    joint.axis = joint.sine > 1e-9 ? normal / joint.sine : fallbackAxis;

    // A taper's wider neighbour reaches as far into the bend as its own radius would.
    const double radius = std::max({path.radii[before], path.radii[index], path.radii[after]});
    const double room =
        std::min(share(path, index, before, closed), share(path, index, after, closed));
    // The mitre's tip lies r / cos(turn / 2) from the point and reaches r tan(turn / 2) along
    // each segment; both by half-angle identities, no trigonometry on the common path.
    const double halfCosine = std::sqrt(std::max(0.0, (1 + joint.cosine) / 2));
    if (halfCosine * mitreLimit >= 1 && radius * joint.sine <= room * (1 + joint.cosine))
    {
        joint.kind = JointKind::mitre;
        return joint;
    }
    const double step = std::max(2 * pi / double(sides), finestStep);
    joint.steps =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(joint.turn() / step)));
    joint.bendRadius = arcBendRadii * radius;
    joint.kind = joint.tangentLength() <= room ? JointKind::arc : JointKind::ball;
    if (joint.kind == JointKind::ball)
    {
        joint.bendRadius = 0;
    }
    return joint;
}
