// A piece resumes the sweep from the joint before its own: that joint's last ring is where the
// side into the piece's first ring starts, and its u the texture's there.
#include "mesh/MeshArrays.h"

#include "mesh/SurfaceNormals.h"
#include "mesh/TubeTexture.h"

#include <algorithm>

namespace
{

constexpr FormatLimit vertexIndices = {"vertices", "a mesh in memory", uint32Most,
                                       "write() to an OBJ or ASCII STL file"};

void put(float* at, const Vector3& value)
{
    at[0] = value.x;
    at[1] = value.y;
    at[2] = value.z;
}

} // namespace

// A count equal to the limit passes: 4294967295 vertices are accepted, one more throws.
void checkArrayVertices(std::uint64_t vertices)
{
    checkLimit(vertexIndices, vertices, "the tube");
}

// The piece count is rounded up: 10000 joints in pieces of 4096 give (10000 + 4095) / 4096 = 3
// pieces, starting at joints 0, 4096 and 8192. `shape` is worked out from `sweeping`, so
// `sweeping` must stay declared before it.
TubePieces::TubePieces(const SweepPath& path, const std::vector<Vector3>& contour,
                       float contourRadius, const TubeOptions& options, std::size_t jointsPerPiece,
                       unsigned threads)
    : path(path), jointsPerPiece(jointsPerPiece),
      sweeping(path, contour, contourRadius, options.closed, false, options.mitreLimit,
               options.frame, threads),
      shape(shapeOf(sweeping, path, contour, contourRadius, options)),
      starts((path.size() + jointsPerPiece - 1) / jointsPerPiece)
{
    // The first piece has no joint before it, so both checkpoints are the same; sweep() reads
    // `before` only for a piece that starts past ring 0. The path must have at least one joint, or
    // there is no front element.
    starts.front() = {sweeping.checkpoint(), sweeping.checkpoint()};
}

// Run at most once: `startsFound` goes on from where it stands, and a second pass would write past
// the end of `starts`.
void TubePieces::findStarts()
{
    try
    {
        TubeSweep pass = sweeping;
        for (std::size_t joint = 1; joint < path.size(); ++joint)
        {
            // Taken before the skip, so that at a piece's first joint this is still the state at
            // the joint before it.
            const TubeSweep::Checkpoint before = pass.checkpoint();
            pass.skipJoint();
            if (joint % jointsPerPiece == 0)
            {
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    starts[startsFound++] = {pass.checkpoint(), before};
                }
                // Wakes all waiters, since they may wait for different pieces, and a piece other
                // than the last waits for the next one's start as well as its own.
                startFound.notify_all();
            }
        }
    }
    catch (...)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            failure = std::current_exception();
        }
        startFound.notify_all();
    }
}

const TubePieces::Start& TubePieces::startOf(std::size_t piece) const
{
    std::unique_lock<std::mutex> lock(mutex);
    startFound.wait(lock, [&] { return startsFound > piece || failure; });
    // A start found before the failure is still returned; only pieces the pass never reached
    // rethrow.
    if (startsFound <= piece)
    {
        std::rethrow_exception(failure);
    }
    // The reference is used after the lock is released: `starts` is never resized, and an entry is
    // written before `startsFound` counts it.
    return starts[piece];
}

void TubePieces::sweep(std::size_t piece, const ArraySlice& slice, bool uv) const
{
    const TubeLayout& layout = shape.layout;
    const Start& start = startOf(piece);
    // The next piece's start comes a few joints' carrying after this one's: a moment's wait.
    const std::uint64_t to =
        piece + 1 < starts.size() ? startOf(piece + 1).joint.ring : layout.rings;
    const std::uint64_t from = start.joint.ring;
    // Each call advances a copy of its own, as `sweeping` is shared by the threads.
    TubeSweep sweep = sweeping;
    // Where the side before ring 0 starts: on a closed loop the last ring's centre, which the
    // sweep makes only at the end.
    RingBefore before = {sweep.lastRingCentre(), path.radii.back(), false};
    const std::uint64_t firstU = from > 0 ? from - 1 : 0;
    std::vector<float> ringU; // from firstU on, for the faces' texture coordinates
    if (from > 0)
    {
        // Remakes the joint before to get its last ring: with `before.ring` 40 and `from` 43 it
        // makes rings 40, 41 and 42, keeps 42's centre, radius and u, and leaves the sweep at ring
        // 43. No vertices are written for these rings, which belong to the piece before.
        sweep.resume(start.before);
        TubeRing ring;
        for (std::uint64_t i = start.before.ring; i < from; ++i)
        {
            sweep.next(ring);
        }
        before = {ring.centre, ring.radius, ring.bendsOn};
        ringU.push_back(ring.u);
    }
    const Vector3 capNormals[2] = {shape.startCapNormal, shape.endCapNormal};
    sweepRings(sweep, layout, true, from, to, before,
               [&](std::uint64_t i, const TubeRing& ring, const RingNormals& normals)
               {
                   if (uv)
                   {
                       ringU.push_back(ring.u);
                   }
                   // Ring 0 starts at the slice's very first vertex instead of at ringBase(0);
                   // `at` then moves on by one for each vertex weldedVertices() gives.
                   std::uint64_t at = i == 0 ? 0 : layout.ringBase(i);
                   weldedVertices(layout, i, ring, normals, capNormals,
                                  [&](const Vector3& position, const Vector3& normal)
                                  {
                                      put(slice.positions + 3 * at, position);
                                      put(slice.normals + 3 * at, normal);
                                      ++at;
                                  });
               });

    const TubeTexture texture(shape);
    std::uint64_t face = 0;
    const auto emit =
        [&](const TubeLayout::Corner& a, const TubeLayout::Corner& b, const TubeLayout::Corner& c)
    {
        // The corners' indices count from `firstVertex`, while `face` counts within the slice, so
        // the cast keeps its value only while their sum fits 32 bits.
        std::uint32_t* corners = slice.faces + 3 * face;
        float* texcoords = uv ? slice.texcoords + 6 * face : nullptr;
        for (const TubeLayout::Corner* corner : {&a, &b, &c})
        {
            *corners++ = static_cast<std::uint32_t>(slice.firstVertex + corner->vertex);
            if (uv)
            {
                // `ringU` starts at ring `firstU`: for a piece from ring 43, ring 42's u is at
                // index 0 and ring 43's at 1.
                const Texture at = texture.at(*corner, ringU[corner->ring - firstU]);
                *texcoords++ = at.u;
                *texcoords++ = at.v;
            }
        }
        ++face;
    };
    const std::uint64_t capFaces = layout.caps ? layout.capTriangleCount() : 0;
    if (from == 0 && layout.caps)
    {
        layout.capTriangles(true, emit);
    }
    // Faces lie in the order start cap, sides, end cap, and each ring after ring 0 closes a
    // segment of 2 * sides triangles. With 8 sides and `from` 43, 42 segments come before, so the
    // piece starts 42 * 16 = 672 faces after the start cap's. Ring 0 has no segment of its own,
    // hence the 1.
    face = capFaces + (std::max<std::uint64_t>(from, 1) - 1) * 2 * layout.sides;
    for (std::uint64_t ring = std::max<std::uint64_t>(from, 1); ring < to; ++ring)
    {
        layout.segmentTriangles(ring, emit);
    }
    // Only the piece that reaches the last ring writes the end cap, and `face` already stands just
    // past the last side.
    if (to == layout.rings && layout.caps)
    {
        layout.capTriangles(false, emit);
    }
}
