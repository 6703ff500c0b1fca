// Tubes held in memory as flat arrays instead of a file, for callers that take the mesh itself
// (the Python module): the vertices and faces PLY writes, one vertex a position. Each tube goes
// into its own slice of arrays sized for every tube beforehand, in pieces that any thread can
// sweep, the same values whichever thread sweeps which piece.
#pragma once

#include "mesh/MeshWriter.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeMesh.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

// Where one tube's vertices and faces go in the arrays.
struct ArraySlice
{
    float* positions;          // x, y, z a vertex
    float* normals;            // the mean of the surfaces that meet at each vertex
    std::uint32_t* faces;      // 3 vertices a triangle, counter-clockwise from outside
    float* texcoords;          // u, v at each corner of each face, 6 a triangle; null without uv
    std::uint64_t firstVertex; // the slice's first among the arrays', which its faces count from
};

// Arrays index their vertices by 32 bits: throws FormatLimitError for more than they can count.
void checkArrayVertices(std::uint64_t vertices);

class TubePieces
{
public:
    // The sweep set up along the path (its rings counted on `threads` threads), in pieces of
    // `jointsPerPiece` joints; `contour` and `path` must outlive it.
    TubePieces(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, std::size_t jointsPerPiece, unsigned threads = 1);

    const TubeLayout& layout() const { return shape.layout; }
    std::size_t count() const { return starts.size(); }
    // Where each piece after the first starts, found in one pass that carries the frame along
    // the path; once for a tube of more than one piece, on a thread of its own, since the
    // pieces wait for their starts.
    void findStarts();
    // Piece `piece`'s vertices and faces into their places in `slice`, the whole tube's, as soon
    // as findStarts() has reached it; any piece on any thread, each once.
    void sweep(std::size_t piece, const ArraySlice& slice, bool uv) const;

private:
    struct Start
    {
        TubeSweep::Checkpoint joint;  // the piece's first
        TubeSweep::Checkpoint before; // the joint before it, whose last ring the first side needs
    };

    // Waits until the piece's start is found; throws what the search for it threw.
    const Start& startOf(std::size_t piece) const;

    const SweepPath& path;
    std::size_t jointsPerPiece;
    TubeSweep sweeping; // as set up, copied for each piece
    TubeShape shape;
    std::vector<Start> starts;
    mutable std::mutex mutex;
    mutable std::condition_variable startFound;
    std::size_t startsFound = 1; // the first piece's is the sweep's own
    std::exception_ptr failure;
};

// How many joints a piece of a tube has by default: enough rings that resuming the sweep costs
// nothing, few enough that a long path gives every thread many.
constexpr std::size_t defaultJointsPerPiece = 4096;
