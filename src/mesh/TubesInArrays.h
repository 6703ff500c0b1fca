// Every path of a call a closed body of its own in one set of arrays, swept on a pool of threads:
// the bodies one after another in input order, the same values for any number of threads and
// the same as each path swept alone.
#pragma once

#include "mesh/LargeBuffer.h"
#include "mesh/ManyPaths.h"
#include "mesh/SweepPath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Warnings;

struct TubeArrays
{
    std::uint64_t vertices = 0, triangles = 0;
    // Sized and filled as MeshArrays.h's ArraySlice says; texcoords only with uv.
    std::unique_ptr<LargeBuffer> positions, normals, faces, texcoords;
    // Each body's first vertex and first face, then the totals.
    std::vector<std::array<std::uint64_t, 2>> bodyStarts;
};

// The paths, prepared, swept on `threads` threads (0: one a core). The places where each tube
// cuts itself are reported in input order as the rules ask: with `strict` before any is swept.
TubeArrays sweepIntoArrays(const std::vector<SweepPath>& paths, const Sweeping& sweeping,
                           unsigned threads, Warnings& warnings);
