// Each body's size is known from its layout before any of its rings is made, so every piece of
// every body is swept straight into its place: the arrays are never copied.
#include "mesh/TubesInArrays.h"

#include "mesh/MeshArrays.h"
#include "mesh/ParallelTasks.h"
#include "mesh/PathChecks.h"
#include "mesh/SelfCuts.h"

#include <algorithm>
#include <future>

namespace
{

// Shorter paths find their cut places on one thread each, beside the others'.
constexpr std::size_t longPathPoints = 10000;

} // namespace

TubeArrays sweepIntoArrays(const std::vector<SweepPath>& paths, const Sweeping& sweeping,
                           unsigned threads, Warnings& warnings)
{
    const PathRules& rules = sweeping.rules;
    std::vector<std::unique_ptr<TubePieces>> tubes(paths.size()); // those of several pieces
    std::vector<std::array<std::uint64_t, 2>> bodyStarts(paths.size() + 1);
    std::vector<std::size_t> firstPiece(paths.size() + 1); // of each tube, among all the pieces
    std::vector<std::vector<CutPlace>> places(paths.size());
    const auto isLong = [](const SweepPath& path) { return path.size() >= longPathPoints; };
    const bool anyLong = std::any_of(paths.begin(), paths.end(), isLong);
    // A long path's cut search runs beside the sweep, and the pass that finds a long tube's
    // starts beside both. The search takes half the cores the pass leaves and the sweep the
    // rest, so that together they ask for no more threads than there are cores: asking for
    // more made each of them slower.
    const unsigned cores = threadsFor(threads);
    const unsigned searchers = std::max(1u, (cores - 1) / 2);
    std::future<void> longPathsSearched = std::async(
        std::launch::async,
        [&]
        {
            for (std::size_t i = 0; i < paths.size(); ++i)
            {
                if (isLong(paths[i]))
                {
                    places[i] = findCutPlaces(paths[i], rules.closed, rules.mitreLimit, searchers);
                }
            }
        });
    // A tube of one piece is set up again when it is swept, rather than held: many short paths
    // would hold a sweep each.
    const auto setUp = [&](std::size_t i)
    {
        return std::make_unique<TubePieces>(paths[i], sweeping.contour, sweeping.contourRadius,
                                            sweeping.tube, defaultJointsPerPiece,
                                            isLong(paths[i]) ? threads : 1);
    };
    runTasks(paths.size(), threads,
             [&](std::size_t i)
             {
                 std::unique_ptr<TubePieces> tube = setUp(i);
                 // Each body's size in its next one's start, and its pieces' count in the next
                 // tube's first piece, until the sums below make them starts.
                 bodyStarts[i + 1] = {tube->layout().vertexCount(), tube->layout().triangleCount()};
                 firstPiece[i + 1] = tube->count();
                 if (tube->count() > 1)
                 {
                     tubes[i] = std::move(tube);
                 }
                 if (!isLong(paths[i]))
                 {
                     places[i] = findCutPlaces(paths[i], rules.closed, rules.mitreLimit, 1);
                 }
             });
    // Each long path's pieces wait for their starts, found in one pass along it.
    std::future<void> startsFound = std::async(std::launch::async,
                                               [&]
                                               {
                                                   for (std::unique_ptr<TubePieces>& tube : tubes)
                                                   {
                                                       if (tube)
                                                       {
                                                           tube->findStarts();
                                                       }
                                                   }
                                               });
    const auto report = [&]
    {
        longPathsSearched.get();
        for (std::size_t i = 0; i < paths.size(); ++i)
        {
            reportCutPlaces(paths[i], places[i], rules, warnings, paths.size() == 1);
        }
    };
    if (rules.strict)
    {
        report();
    }

    TubeArrays arrays;
    for (std::size_t i = 1; i <= paths.size(); ++i)
    {
        bodyStarts[i] = {bodyStarts[i - 1][0] + bodyStarts[i][0],
                         bodyStarts[i - 1][1] + bodyStarts[i][1]};
        firstPiece[i] += firstPiece[i - 1];
    }
    arrays.vertices = bodyStarts.back()[0];
    arrays.triangles = bodyStarts.back()[1];
    const std::size_t pieces = firstPiece.back();
    firstPiece.pop_back(); // the pieces' end, after which no tube starts
    arrays.bodyStarts = std::move(bodyStarts);
    checkArrayVertices(arrays.vertices);
    const bool uv = sweeping.tube.style.uv;
    // Untouched, so that the threads that fill a slice are the first to touch its pages.
    const auto buffer = [](std::uint64_t values)
    { return std::make_unique<LargeBuffer>(values * sizeof(float)); };
    arrays.positions = buffer(3 * arrays.vertices);
    arrays.normals = buffer(3 * arrays.vertices);
    arrays.faces = buffer(3 * arrays.triangles);
    if (uv)
    {
        arrays.texcoords = buffer(6 * arrays.triangles);
    }
    // The pass keeps a core of its own: the last pieces wait on it.
    const bool finding =
        std::any_of(tubes.begin(), tubes.end(),
                    [](const std::unique_ptr<TubePieces>& tube) { return bool(tube); });
    const unsigned beside = (finding ? 1 : 0) + (anyLong ? searchers : 0);
    runTasks(pieces, cores > beside ? cores - beside : 1,
             [&](std::size_t piece)
             {
                 const std::size_t i =
                     std::size_t(std::upper_bound(firstPiece.begin(), firstPiece.end(), piece) -
                                 firstPiece.begin()) -
                     1;
                 const auto [vertex, face] = arrays.bodyStarts[i];
                 const ArraySlice slice = {arrays.positions->as<float>() + 3 * vertex,
                                           arrays.normals->as<float>() + 3 * vertex,
                                           arrays.faces->as<std::uint32_t>() + 3 * face,
                                           uv ? arrays.texcoords->as<float>() + 6 * face : nullptr,
                                           vertex};
                 if (tubes[i])
                 {
                     tubes[i]->sweep(piece - firstPiece[i], slice, uv);
                 }
                 else
                 {
                     setUp(i)->sweep(0, slice, uv);
                 }
             });
    if (!rules.strict)
    {
        report();
    }
    return arrays;
}
