// The sweep runs a ring ahead of the writer, since a ring's normals need the ring after it: two
// rings in memory at a time, each handed on as soon as its neighbours are known.
#include "mesh/TubeMesh.h"

#include "mesh/MeshFormats.h"
#include "mesh/Progress.h"
#include "mesh/SurfaceNormals.h"

#include <utility>

TubeLayout tubeLayout(std::uint64_t points, std::uint64_t sides, const TubeOptions& options)
{
    TubeLayout layout;
    layout.sides = sides;
    layout.closed = options.closed;
    layout.rings = points + (options.closed ? 1 : 0);
    layout.caps = options.caps && !options.closed;
    layout.section = options.section;
    return layout;
}

TubeShape shapeOf(const TubeSweep& sweep, const SweepPath& path,
                  const std::vector<Vector3>& contour, float contourRadius,
                  const TubeOptions& options)
{
    const std::uint64_t stations = sweep.ringCount() - (options.closed ? 1 : 0);
    TubeLayout layout = tubeLayout(stations, contour.size(), options);
    layout.seamShift = sweep.seamShift();
    return {
        layout,    contour,  contourRadius, sweep.startDirection() * -1.0f, sweep.endDirection(),
        path.name, path.part};
}

void writeTube(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, OutputFile& out)
{
    const MeshFormat& format = *options.style.format;
    sweepTube(path, contour, contourRadius, options, format.vertexNormals,
              [&](const TubeShape& shape) { return format.makeWriter(out, shape, options.style); });
}

void sweepTube(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, bool normals,
               const std::function<std::unique_ptr<MeshWriter>(const TubeShape&)>& makeWriter)
{
    TubeSweep sweep(path, contour, contourRadius, options.closed, false, options.mitreLimit,
                    options.frame);
    const TubeShape shape = shapeOf(sweep, path, contour, contourRadius, options);
    const TubeLayout& layout = shape.layout;
    const auto writer = makeWriter(shape);
    if (writer->measuresFirst())
    {
        TubeSweep measuring(path, contour, contourRadius, options.closed, false, options.mitreLimit,
                            options.frame);
        TubeRing ring;
        for (std::uint64_t i = 0; i < layout.rings; ++i)
        {
            measuring.next(ring);
            writer->measure(ring);
        }
    }
    writer->begin();

    Progress progress(options.progress ? layout.rings * layout.sides : 0);
    // Where the side before ring 0 starts: on a closed loop the last ring's centre, which the
    // sweep makes only at the end.
    const RingBefore before = {sweep.lastRingCentre(), path.radii.back(), false};
    sweepRings(sweep, layout, normals, 0, layout.rings, before,
               [&](std::uint64_t i, const TubeRing& ring, const RingNormals& sides)
               {
                   writer->ring(i, ring, sides);
                   progress.update((i + 1) * layout.sides);
               });
    writer->end();
}

void sweepRings(TubeSweep& sweep, const TubeLayout& layout, bool normals, std::uint64_t from,
                std::uint64_t to, RingBefore before, const RingTaker& take)
{
    TubeRing ring, next;
    RingNormals sides;
    sweep.next(ring);
    for (std::uint64_t i = from; i < to; ++i)
    {
        const bool last = layout.isLastRing(i);
        if (!last)
        {
            sweep.next(next);
        }
        for (auto* list :
             {&sides.incoming, &sides.outgoing, &sides.incomingFaces, &sides.outgoingFaces})
        {
            list->clear();
        }
        const auto side = [&](const Vector3& neighbour, float neighbourRadius, bool after,
                              std::vector<Vector3>& points, std::vector<Vector3>& faces)
        {
            if (layout.section)
            {
                profileSideNormals(ring, neighbour, neighbourRadius, after, *layout.section, points,
                                   faces);
            }
            else
            {
                sideNormals(ring, neighbour, neighbourRadius, points);
            }
        };
        // A side within a bend is a piece of a torus or a sphere (for a profile, of its sweep
        // round the bend): the normals a neighbour on the ring's own centre gives.
        if (normals && (i > 0 || layout.closed))
        {
            side(before.bends ? ring.centre : before.centre, before.radius, false, sides.incoming,
                 sides.incomingFaces);
        }
        if (normals && !last)
        {
            side(ring.bendsOn ? ring.centre : next.centre, next.radius, true, sides.outgoing,
                 sides.outgoingFaces);
        }
        take(i, ring, sides);
        before = {ring.centre, ring.radius, ring.bendsOn};
        std::swap(ring, next);
    }
}
