// The whole run from a checked path to a written mesh: the sweep driven ring by ring into a
// writer, with the layout every format shares.
#pragma once

#include "mesh/FrameSteering.h"
#include "mesh/JointShape.h"
#include "mesh/MeshWriter.h"
#include "mesh/SweepPath.h"

#include <functional>
#include <memory>
#include <vector>

class OutputFile;

struct TubeOptions
{
    bool closed = false;
    bool caps = true;
    double mitreLimit = defaultMitreLimit;
    FrameSteering frame;
    MeshStyle style;
    const Section* section = nullptr; // a profile's loops and caps, or a regular polygon's none
    bool progress = true;             // a bar on a terminal; off where many tubes are swept at once
};

// The layout of the tube the options ask for, with `points` rings before a loop's closing one.
TubeLayout tubeLayout(std::uint64_t points, std::uint64_t sides, const TubeOptions& options);

// The shape of the tube that `sweep`, set up with these, makes along `path`.
TubeShape shapeOf(const TubeSweep& sweep, const SweepPath& path,
                  const std::vector<Vector3>& contour, float contourRadius,
                  const TubeOptions& options);

// Sweeps `contour` (radius `contourRadius`, counter-clockwise in z = 0, not closed) along the
// path into `out`, which is left to the caller to commit.
void writeTube(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, OutputFile& out);

// The same sweep into a writer of the caller's own, made once the tube's shape is known; with
// `vertexNormals` it is given the surface's normals at every ring.
void sweepTube(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, bool normals,
               const std::function<std::unique_ptr<MeshWriter>(const TubeShape&)>& makeWriter);

// The ring before a run of rings, where the side into the run's first starts.
struct RingBefore
{
    Vector3 centre;
    float radius;
    bool bends; // the side between them lies on a bend
};

using RingTaker = std::function<void(std::uint64_t, const TubeRing&, const RingNormals&)>;

// Rings [from, to) of `layout`, the first of them the next that `sweep` makes, each handed to
// `take(index, ring, normals)` with the normals of its sides (none without `normals`); the
// sweep makes one ring past `to`, for the last one's side.
void sweepRings(TubeSweep& sweep, const TubeLayout& layout, bool normals, std::uint64_t from,
                std::uint64_t to, RingBefore before, const RingTaker& take);
