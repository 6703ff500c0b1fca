// In double from the float points, so the normal written is the float nearest the true one.
#include "mesh/SurfaceNormals.h"

#include "mesh/MeshWriter.h"
#include "mesh/Vector3d.h"

#include <cmath>

void sideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                 std::vector<Vector3>& normals)
{
    // Along the axis from the neighbour to this ring, the radius grows by `slope` a unit.
    const Vector3d axis = difference(ring.centre, neighbourCentre);
    const double span = axis.length();
    const bool hasAxis = span > 0;
    const Vector3d along = hasAxis ? axis / span : Vector3d(0, 0, 0);
    const double slope = hasAxis ? (double(ring.radius) - neighbourRadius) / span : 0;
    // The radial unit vector less `slope` along the axis, square to it: 1 + slope^2 long.
    const double shortened = 1 / std::sqrt(1 + slope * slope);
    const Vector3d tilt = along * (slope * shortened);
    normals.clear();
    for (const Vector3& point : ring.points)
    {
        const Vector3d offset = difference(point, ring.centre);
        const Vector3d radial = offset - along * offset.dot(along);
        normals.push_back(narrowed(radial * (shortened / radial.length()) - tilt));
    }
}

void profileSideNormals(const TubeRing& ring, const Vector3& neighbourCentre, float neighbourRadius,
                        bool neighbourAfter, const Section& section, std::vector<Vector3>& points,
                        std::vector<Vector3>& faces)
{
    const Vector3d axis = difference(ring.centre, neighbourCentre);
    const double span = axis.length();
    const Vector3d along = span > 0 ? axis / span : widened(ring.along);
    const double slope = span > 0 ? (double(ring.radius) - neighbourRadius) / span : 0;
    // The way the tube runs: a face is outside to the right of its edge.
    const Vector3d forward = neighbourAfter && span > 0 ? along * -1.0 : along;
    const auto square = [&](const Vector3d& v) { return v - along * v.dot(along); };
    faces.clear();
    points.clear();
    std::uint64_t first = 0;
    for (const std::uint64_t size : section.loopSizes)
    {
        for (std::uint64_t j = 0; j < size; ++j)
        {
            const Vector3& from = ring.points[first + j];
            const Vector3& to = ring.points[first + (j + 1) % size];
            Vector3d outwards = square(difference(to, from)).cross(forward);
            outwards = outwards / outwards.length();
            // The face lies `reach` from the axis, and moves out by slope * reach / radius a unit.
            const double reach = square(difference(from, ring.centre)).dot(outwards);
            const double tilt = slope * reach / ring.radius;
            faces.push_back(narrowed((outwards - along * tilt) / std::sqrt(1 + tilt * tilt)));
        }
        for (std::uint64_t j = 0; j < size; ++j)
        {
            points.push_back(creaseNormal(faces[first + (j + size - 1) % size], faces[first + j]));
        }
        first += size;
    }
}

Vector3 creaseNormal(const Vector3& a, const Vector3& b)
{
    const Vector3d sum = widened(a) + widened(b);
    return sum == Vector3d(0, 0, 0) ? a : narrowed(sum / sum.length());
}

Vector3 pointNormal(const RingNormals& normals, std::size_t point)
{
    if (normals.incoming.empty() || normals.outgoing.empty())
    {
        return normals.incoming.empty() ? normals.outgoing[point] : normals.incoming[point];
    }
    return creaseNormal(normals.incoming[point], normals.outgoing[point]);
}

Vector3 meanNormal(const RingNormals& normals, std::size_t j, const bool (&caps)[2],
                   const Vector3 (&capNormals)[2])
{
    Vector3 normal = pointNormal(normals, j);
    for (int end : {0, 1})
    {
        normal = caps[end] ? creaseNormal(normal, capNormals[end]) : normal;
    }
    return normal;
}
