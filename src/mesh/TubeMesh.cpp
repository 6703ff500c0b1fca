// Two rings in memory at a time, each handed to the writer as soon as it is made.
#include "mesh/TubeMesh.h"

#include "mesh/MeshFormats.h"
#include "mesh/Progress.h"

namespace
{

bool seamVertices(const TubeOptions& options)
{
    return options.style.uv && options.style.format->textureCoordinates;
}

} // namespace

TubeLayout tubeLayout(std::uint64_t points, std::uint64_t sides, const TubeOptions& options)
{
    TubeLayout layout;
    layout.sides = sides;
    layout.closed = options.closed;
    layout.rings = points + (options.closed ? 1 : 0);
    layout.caps = options.caps && !options.closed;
    layout.seamVertices = seamVertices(options);
    return layout;
}

void writeTube(const SweepPath& path, const std::vector<Vector3>& contour, float contourRadius,
               const TubeOptions& options, OutputFile& out)
{
    TubeSweep sweep(path, contour, contourRadius, options.closed, seamVertices(options),
                    options.mitreLimit);
    const std::uint64_t stations = sweep.ringCount() - (options.closed ? 1 : 0);
    const TubeLayout layout = tubeLayout(stations, contour.size(), options);
    const auto writer =
        options.style.format->makeWriter(out, {layout, contour, contourRadius}, options.style);
    writer->begin();

    Progress progress(layout.rings * layout.sides);
    TubeRing ring;
    for (std::uint64_t i = 0; i < layout.rings; ++i)
    {
        sweep.next(ring);
        if (i == 0 && layout.caps)
        {
            writer->cap(true, ring, sweep.startDirection() * -1.0f);
        }
        writer->ring(i, ring);
        progress.update((i + 1) * layout.sides);
    }
    if (layout.caps)
    {
        writer->cap(false, ring, sweep.endDirection());
    }
    writer->end();
}
