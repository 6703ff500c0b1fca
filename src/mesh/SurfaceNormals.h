// The tube's own normals, worked out from its rings: a side between two rings is a frustum, so
// its normal tilts against the path by atan(dr/ds); where two sides meet at a joint they crease.
#pragma once

#include "math/Vectors.h"
#include "mesh/MeshWriter.h"
#include "mesh/TubeSweep.h"

#include <cstddef>
#include <vector>

struct RingNormals;

// The normals at `ring`'s points of the side between it and the ring centred at
// `neighbourCentre` with radius `neighbourRadius`, before or after it; into `normals`. Rings on
// one centre (no side to speak of) get radial normals.
void sideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                 std::vector<Vector3>& normals);

// A profile's side, as sideNormals: each face's normal at the edge from each point in `faces`,
// and in `points` each point's, the mean of its two faces' (for formats with one a vertex, and
// for sides that do not crease there). Rings on one centre take the ring's `along` as the axis.
void profileSideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                        bool neighbourAfter, const Section& section, std::vector<Vector3>& points,
                        std::vector<Vector3>& faces);

// The normalised mean of two unit normals of surfaces that meet at a crease; `a` when they are
// opposite and have no mean.
Vector3 creaseNormal(const Vector3& a, const Vector3& b);

// The one normal of a vertex at the ring's point `point`, for a format with one a position: the
// mean of the ring's two sides, or its one side's at an open path's end.
Vector3 pointNormal(const RingNormals& normals, std::size_t point);

// The normal of a welded vertex, point j of a ring: the mean of the normals of every surface
// that meets there, a side or two and the caps that close this ring (`caps`: start, end).
Vector3 meanNormal(const RingNormals& normals, std::size_t j, const bool (&caps)[2],
                   const Vector3 (&capNormals)[2]);

// The welded vertices ring `index` adds, in the layout's order, each as vertex(position, normal):
// the start cap's centre, the ring's points where the layout keeps them, the end cap's centre.
template <typename Vertex>
void weldedVertices(const TubeLayout& layout, std::uint64_t index, const TubeRing& ring,
                    const RingNormals& normals, const Vector3 (&capNormals)[2], Vertex vertex)
{
    const bool caps[] = {layout.capsRing(true, index), layout.capsRing(false, index)};
    const bool centres = layout.capVertices() > 0;
    if (caps[0] && centres)
    {
        vertex(ring.centre, capNormals[0]);
    }
    if (layout.storesRing(index))
    {
        for (std::uint64_t j = 0; j < layout.sides; ++j)
        {
            vertex(ring.points[j], meanNormal(normals, j, caps, capNormals));
        }
    }
    if (caps[1] && centres)
    {
        vertex(ring.centre, capNormals[1]);
    }
}
