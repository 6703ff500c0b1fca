// A path's shape checked in double, as the sweep will see it.
#include "mesh/PathChecks.h"

#include "mesh/Errors.h"
#include "mesh/PathMagnitudes.h"
#include "mesh/PathWarning.h"

#include <ostream>
#include <vector>

namespace
{

bool onOneLine(const SweepPath& path)
{
    const Vector3d first = path.points[1] - path.points[0];
    for (std::size_t i = 2; i < path.size(); ++i)
    {
        if (first.cross(path.points[i] - path.points[0]) != Vector3d())
        {
            return false;
        }
    }
    return true;
}

// Whether the joint at `at` between the segments from `before` and to `after` is so sharp that
// its mitre reaches past a neighbouring segment; throws when it turns straight back.
bool mitreOverreaches(const SweepPath& path, std::size_t before, std::size_t at, std::size_t after)
{
    const Vector3d incoming = path.points[at] - path.points[before];
    const Vector3d outgoing = path.points[after] - path.points[at];
    const Vector3d turn = incoming.cross(outgoing);
    const double along = incoming.dot(outgoing);
    if (turn == Vector3d() && along < 0)
    {
        throw InputError(path.where(at) + ": the path turns straight back");
    }

    // The mitre reaches r tan(angle / 2) along each segment from the joint.
    const double inLength = incoming.length();
    const double outLength = outgoing.length();
    const double sine = turn.length() / (inLength * outLength);
    const double cosine = along / (inLength * outLength);
    const double reach = path.radii[at] * sine / (1 + cosine);
    return reach > inLength || reach > outLength;
}

} // namespace

void checkPath(SweepPath& path, bool closed, std::ostream& warnings)
{
    if (closed && path.size() > 1 && path.points.back() == path.points.front())
    {
        path.points.pop_back();
        path.radii.pop_back();
        path.lines.pop_back();
    }
    const std::size_t n = path.size();
    if (n < 2)
    {
        throw InputError(path.name + ": fewer than two distinct points");
    }
    if (closed && onOneLine(path))
    {
        throw InputError(path.name + ": a closed path needs three points that are not on one line");
    }
    std::vector<std::size_t> sharp;
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
    {
        if (mitreOverreaches(path, (i + n - 1) % n, i, (i + 1) % n))
        {
            sharp.push_back(i);
        }
    }
    for (const std::size_t at : sharp)
    {
        warnAbout(warnings, "joint",
                  path.where(at) + ": warning: the joint is so sharp that its mitre reaches past "
                                   "a neighbouring segment; the solid cuts into itself");
    }
}

void preparePath(SweepPath& path, const PathRules& rules, std::ostream& warnings)
{
    if (rules.recentre && path.size() > 0)
    {
        const Vector3d moved = recentre(path);
        warnAbout(warnings, "recentred",
                  path.name + ": note: the mesh is moved to a local origin; add " +
                      exactText(moved) + " to its coordinates for the path's own");
    }
    checkPath(path, rules.closed, warnings);
    checkMagnitudes(path, rules.mitreLimit, warnings);
}
