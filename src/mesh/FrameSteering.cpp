// The up direction is held in each joint's own ring plane, so a mitre stays exact; what lies
// between two joints follows from their rings.
#include "mesh/FrameSteering.h"

#include <cmath>

namespace
{

constexpr double pi = 3.14159265358979323846;

} // namespace

Vector3d steeredPlaneNormal(const JointShape& joint)
{
    if (joint.kind != JointKind::mitre)
    {
        return joint.incoming;
    }
    Vector3d normal = joint.incoming + joint.outgoing;
    return normal.normalize();
}

std::optional<Vector3d> upInPlane(const Vector3d& up, const Vector3d& normal)
{
    Vector3d inPlane = up - normal * up.dot(normal);
    if (!(inPlane.length() >= std::sin(alongUpDegrees * pi / 180)))
    {
        return std::nullopt;
    }
    return inPlane.normalize();
}

std::vector<std::uint64_t> linesAlongUp(const SweepPath& path, bool closed, double mitreLimit,
                                        std::size_t sides, const Vector3d& up)
{
    std::vector<std::uint64_t> lines;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        // The plane does not depend on the axis a turn straight back falls back on.
        const JointShape joint = jointAt(path, i, closed, mitreLimit, sides, Vector3d());
        if (!upInPlane(up, steeredPlaneNormal(joint)))
        {
            lines.push_back(path.lines[i]);
        }
    }
    return lines;
}

long closingSteps(double seamTwist, double twist, double closingStep)
{
    return std::lround((seamTwist + twist) / closingStep);
}
