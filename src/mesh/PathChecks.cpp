// A path's shape checked in double, as the sweep will see it.
#include "mesh/PathChecks.h"

#include "mesh/Errors.h"
#include "mesh/ParallelTasks.h"
#include "mesh/PathMagnitudes.h"
#include "mesh/SelfCuts.h"
#include "mesh/Warnings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// A segment shorter than this many radii is a repeat in all but rounding, and gives slivers.
constexpr double shortSegmentRadii = 1e-3;
// Coordinates rounded once more than they were written, relative to the path's size.
constexpr double roundingOfSize = 1e-12;

double largestExtent(const SweepPath& path, unsigned threads)
{
    const std::vector<double> spanExtent = spanResults<double>(
        path.size(), threads,
        [&](std::size_t from, std::size_t to)
        {
            double extent = 0;
            for (std::size_t i = from; i < to; ++i)
            {
                const Vector3d& p = path.points[i];
                extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
            }
            return extent;
        });
    return *std::max_element(spanExtent.begin(), spanExtent.end());
}

// Whether points a and b are one point for the sweep.
bool nearlyOne(const SweepPath& path, std::size_t a, std::size_t b, double roundingFloor)
{
    const double tolerance =
        shortSegmentRadii * std::max(path.radii[a], path.radii[b]) + roundingFloor;
    return (path.points[b] - path.points[a]).length() < tolerance;
}

// The first point from 1 on too near the one before it, or the path's size (at least 1) if none
// is, found on `threads` threads.
std::size_t firstNearlyOne(const SweepPath& path, double roundingFloor, unsigned threads)
{
    const std::vector<std::size_t> spanFirst = spanResults<std::size_t>(
        path.size(), threads,
        [&](std::size_t from, std::size_t to)
        {
            for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
            {
                if (nearlyOne(path, i - 1, i, roundingFloor))
                {
                    return i;
                }
            }
            return path.size();
        });
    return std::max<std::size_t>(1, *std::min_element(spanFirst.begin(), spanFirst.end()));
}

// Points too near the one kept before them merged into it, and the lines of those that were;
// a closed path's last point too near its first dropped as the repeat it is.
std::vector<std::uint64_t> mergeShortSegments(SweepPath& path, bool closed, unsigned threads)
{
    const double roundingFloor = roundingOfSize * largestExtent(path, threads);
    std::vector<std::uint64_t> merged;
    // Up to the first point to merge, every point is kept: most paths have none, and only from
    // there on does each point depend on the ones kept before it.
    const std::size_t first = firstNearlyOne(path, roundingFloor, threads);
    std::size_t kept = first - 1;
    for (std::size_t i = first; i < path.size(); ++i)
    {
        if (nearlyOne(path, kept, i, roundingFloor))
        {
            merged.push_back(path.lines[i]);
            continue;
        }
        ++kept;
        // Points read in place are copied only once one of them has merged.
        if (kept != i)
        {
            path.points.own()[kept] = path.points[i];
            path.radii.own()[kept] = path.radii[i];
            path.lines.own()[kept] = path.lines[i];
        }
    }
    const std::size_t size = std::min(path.size(), kept + 1);
    if (size < path.size())
    {
        path.points.own().resize(size);
        path.radii.own().resize(size);
        path.lines.own().resize(size);
    }
    if (closed && size > 1 && nearlyOne(path, 0, size - 1, roundingFloor))
    {
        path.points.own().pop_back();
        path.radii.own().pop_back();
        path.lines.own().pop_back();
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

} // namespace

void checkPath(SweepPath& path, bool closed, Warnings& warnings, unsigned threads)
{
    const std::vector<std::uint64_t> merged = mergeShortSegments(path, closed, threads);
    if (!merged.empty())
    {
        warnings.warn("paths with segments far shorter than the radius", path.whole(),
                      "segments far shorter than the radius (under " +
                          shortNumber(shortSegmentRadii) + " of it) end at " + linesOf(merged) +
                          "; each such point is merged into the one before");
    }
    const std::size_t n = path.size();
    if (n < 2)
    {
        throw InputError(path.whole() + ": fewer than two distinct points");
    }
    if (closed && onOneLine(path))
    {
        throw InputError(path.whole() +
                         ": a closed path needs three points that are not on one line");
    }
}

void preparePath(SweepPath& path, const PathRules& rules, Warnings& warnings, unsigned threads)
{
    // Starting threads would cost a shorter path more than they save.
    constexpr std::size_t pointsForThreads = 10000;
    threads = path.size() >= pointsForThreads ? threads : 1;
    if (rules.recentre && path.size() > 0)
    {
        const Vector3d moved = recentre(path);
        warnings.warn("paths moved to a local origin", path.name,
                      "the mesh is moved to a local origin; add " + exactText(moved) +
                          " to its coordinates for the path's own");
    }
    checkPath(path, rules.closed, warnings, threads);
    checkMagnitudes(path, rules.mitreLimit, warnings, threads);
}

void checkRulesForSeveralPaths(const PathRules& rules)
{
    // Each path would move by its own amount, or write over the others' report.
    if (rules.recentre)
    {
        throw UsageError("--recentre takes one path: several would each move their own way");
    }
    if (!rules.report.empty())
    {
        throw UsageError("--report takes one path");
    }
}

void reportCutPlaces(const SweepPath& path, const std::vector<CutPlace>& places,
                     const PathRules& rules, Warnings& warnings, bool alone)
{
    warnCutPlaces(warnings, path, places, alone);
    if (!rules.report.empty())
    {
        writeCutReport(rules.report, path, places);
    }
    if (rules.strict && !places.empty())
    {
        throw InputError(path.whole() + ": the tube cuts itself at " +
                         std::to_string(places.size()) +
                         (places.size() == 1 ? " place" : " places") + "; --strict writes no mesh");
    }
}
