// Each body's size is known from its layout before any of its rings is made, so every piece of
// every body is swept straight into its place: the arrays are never copied.
#include "mesh/TubesInArrays.h"

#include "mesh/MeshArrays.h"
#include "mesh/ParallelTasks.h"
#include "mesh/PathChecks.h"
#include "mesh/SelfCuts.h"

#include <algorithm>
#include <optional>

namespace
{

// Uninitialised, so that the threads that fill a slice are the first to touch its pages.
template <typename T> std::unique_ptr<T[]> uninitialised(std::uint64_t count)
{
    return std::unique_ptr<T[]>(new T[count]);
}

} // namespace

TubeArrays sweepIntoArrays(const std::vector<SweepPath>& paths, const Sweeping& sweeping,
                           unsigned threads, Warnings& warnings)
{
    const PathRules& rules = sweeping.rules;
    std::vector<std::optional<TubePieces>> tubes(paths.size());
    std::vector<std::vector<CutPlace>> places(paths.size());
    // A path's cut places and its pieces are tasks of their own: a long path's two run at once.
    runTasks(2 * paths.size(), threads,
             [&](std::size_t task)
             {
                 const std::size_t i = task / 2;
                 if (task % 2 == 0)
                 {
                     places[i] = findCutPlaces(paths[i], rules.closed, rules.mitreLimit);
                 }
                 else
                 {
                     tubes[i].emplace(paths[i], sweeping.contour, sweeping.contourRadius,
                                      sweeping.tube, defaultJointsPerPiece);
                 }
             });
    const auto report = [&]
    {
        for (std::size_t i = 0; i < paths.size(); ++i)
        {
            reportCutPlaces(paths[i], places[i], rules, warnings);
        }
    };
    if (rules.strict)
    {
        report();
    }

    TubeArrays arrays;
    std::vector<std::size_t> firstPiece; // of each tube, among all the tubes' pieces
    std::size_t pieces = 0;
    for (const std::optional<TubePieces>& tube : tubes)
    {
        arrays.bodyStarts.push_back({arrays.vertices, arrays.triangles});
        arrays.vertices += tube->layout().vertexCount();
        arrays.triangles += tube->layout().triangleCount();
        firstPiece.push_back(pieces);
        pieces += tube->count();
    }
    arrays.bodyStarts.push_back({arrays.vertices, arrays.triangles});
    checkArrayVertices(arrays.vertices);
    const bool uv = sweeping.tube.style.uv;
    arrays.positions = uninitialised<float>(3 * arrays.vertices);
    arrays.normals = uninitialised<float>(3 * arrays.vertices);
    arrays.faces = uninitialised<std::uint32_t>(3 * arrays.triangles);
    if (uv)
    {
        arrays.texcoords = uninitialised<float>(6 * arrays.triangles);
    }
    runTasks(pieces, threads,
             [&](std::size_t piece)
             {
                 const std::size_t i =
                     std::size_t(std::upper_bound(firstPiece.begin(), firstPiece.end(), piece) -
                                 firstPiece.begin()) -
                     1;
                 const auto [vertex, face] = arrays.bodyStarts[i];
                 const ArraySlice slice = {
                     arrays.positions.get() + 3 * vertex, arrays.normals.get() + 3 * vertex,
                     arrays.faces.get() + 3 * face,
                     uv ? arrays.texcoords.get() + 6 * face : nullptr, vertex};
                 tubes[i]->sweep(piece - firstPiece[i], slice, uv);
             });
    if (!rules.strict)
    {
        report();
    }
    return arrays;
}
