// A path's shape checked in double, as the sweep will see it.
#include "mesh/PathChecks.h"

#include "mesh/Errors.h"
#include "mesh/PathMagnitudes.h"
#include "mesh/PathWarning.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace
{

// A segment shorter than this many radii is a repeat in all but rounding, and gives slivers.
constexpr double shortSegmentRadii = 1e-3;
// Coordinates rounded once more than they were written, relative to the path's size.
constexpr double roundingOfSize = 1e-12;

double largestExtent(const SweepPath& path)
{
    double extent = 0;
    for (const Vector3d& p : path.points)
    {
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    return extent;
}

// Whether points a and b are one point for the sweep.
bool nearlyOne(const SweepPath& path, std::size_t a, std::size_t b, double roundingFloor)
{
    const double tolerance =
        shortSegmentRadii * std::max(path.radii[a], path.radii[b]) + roundingFloor;
    return (path.points[b] - path.points[a]).length() < tolerance;
}

// Points too near the one kept before them merged into it, and the lines of those that were;
// a closed path's last point too near its first dropped as the repeat it is.
std::vector<std::uint64_t> mergeShortSegments(SweepPath& path, bool closed)
{
    const double roundingFloor = roundingOfSize * largestExtent(path);
    std::vector<std::uint64_t> merged;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        if (nearlyOne(path, kept, i, roundingFloor))
        {
            merged.push_back(path.lines[i]);
            continue;
        }
        ++kept;
        path.points[kept] = path.points[i];
        path.radii[kept] = path.radii[i];
        path.lines[kept] = path.lines[i];
    }
    const std::size_t size = std::min(path.size(), kept + 1);
    path.points.resize(size);
    path.radii.resize(size);
    path.lines.resize(size);
    if (closed && size > 1 && nearlyOne(path, 0, size - 1, roundingFloor))
    {
        path.points.pop_back();
        path.radii.pop_back();
        path.lines.pop_back();
    }
    return merged;
}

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
    const std::vector<std::uint64_t> merged = mergeShortSegments(path, closed);
    if (!merged.empty())
    {
        warnAbout(warnings, "merged",
                  path.name + ": warning: segments far shorter than the radius (under " +
                      shortNumber(shortSegmentRadii) + " of it) end at " + linesOf(merged) +
                      "; each such point is merged into the one before");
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
