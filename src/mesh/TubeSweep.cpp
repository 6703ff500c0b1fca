// Rings by carrying a frame, not the ring's own points: offsets from the path point keep their
// precision however far the path runs from the origin, and nothing accumulates from ring to ring.
#include "mesh/TubeSweep.h"

#include "geometry/RingStep.h"
#include "math/Matrices.h"
#include "mesh/Vector3d.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace
{

double distance(const Vector3& a, const Vector3& b)
{
    return length(difference(b, a));
}

} // namespace

TubeSweep::TubeSweep(const SweepPath& path, std::vector<Vector3> contour, float contourRadius,
                     bool closed, bool repeatSeamPoint)
    : path(path), contour(std::move(contour)), contourRadius(contourRadius), closed(closed),
      repeatSeamPoint(repeatSeamPoint)
{
    const std::size_t n = path.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
    {
        length += distance(path.points[i], path.points[(i + 1) % n]);
    }

    frame = firstFrame();
    if (closed)
    {
        Frame around = frame;
        for (std::size_t i = 0; i < n; ++i)
        {
            around = carried(around, i);
        }
        const Vector3 axis = segment(n - 1);
        seamTwist = std::atan2(frame.u.cross(around.u).dot(axis), frame.u.dot(around.u));
    }
}

Vector3 TubeSweep::segment(std::size_t from) const
{
    const std::size_t n = path.size();
    Vector3 direction = path.points[(from + 1) % n] - path.points[from];
    return direction.normalize();
}

bool TubeSweep::isEnd(std::size_t index) const
{
    return !closed && (index == 0 || index == path.size() - 1);
}

// An open path's ends have one segment, which serves as both.
std::pair<Vector3, Vector3> TubeSweep::directionsAt(std::size_t index) const
{
    const std::size_t n = path.size();
    if (isEnd(index))
    {
        const Vector3 only = segment(index == 0 ? 0 : index - 1);
        return {only, only};
    }
    return {segment((index + n - 1) % n), segment(index)};
}

// Ring 0 is square to the segment that arrives at it: the first one, or the closing one.
TubeSweep::Frame TubeSweep::firstFrame() const
{
    Matrix4 placement;
    placement.lookAt(closed ? segment(path.size() - 1) : segment(0));
    return {Vector3(placement[0], placement[1], placement[2]),
            Vector3(placement[4], placement[5], placement[6])};
}

// Across the joint's plane and square to the outgoing segment again: the frame turns with the
// path and no further, and is made orthonormal afresh so rounding cannot build up.
TubeSweep::Frame TubeSweep::carried(const Frame& from, std::size_t joint) const
{
    if (isEnd(joint))
    {
        return from;
    }
    const auto [incoming, outgoing] = directionsAt(joint);
    Vector3 u;
    carryRing(&from.u, &from.u + 1, incoming, jointPlane(incoming, outgoing, Vector3()), &u);
    u = u - outgoing * u.dot(outgoing);
    u.normalize();
    return {u, outgoing.cross(u)};
}

// The seam's twist undone a step at a time: none at ring 0, all of it by the closing ring.
TubeSweep::Frame TubeSweep::untwisted(std::size_t at) const
{
    if (!closed)
    {
        return frame;
    }
    const double angle = -seamTwist * double(at) / double(path.size());
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    return {frame.u * c + frame.v * s, frame.v * c - frame.u * s};
}

void TubeSweep::makeOffsets()
{
    const auto [incoming, outgoing] = directionsAt(index);
    const Frame turned = untwisted(index);
    const float scale = path.radii[index] / contourRadius;
    offsets.clear();
    for (const Vector3& q : contour)
    {
        offsets.push_back(turned.u * (q.x * scale) + turned.v * (q.y * scale));
    }
    // Square to the incoming segment so far; the mitre is that section carried into the joint.
    carryRing(offsets.data(), offsets.data() + offsets.size(), incoming,
              jointPlane(incoming, outgoing, Vector3()), offsets.begin());
}

void TubeSweep::placeRing(TubeRing& ring) const
{
    const Vector3& centre = path.points[index];
    ring.centre = centre;
    ring.radius = path.radii[index];
    ring.points.clear();
    for (const Vector3& offset : offsets)
    {
        ring.points.push_back(centre + offset);
    }
    ring.normals.clear();
    radialNormals(Vector3(), offsets.data(), offsets.data() + offsets.size(),
                  std::back_inserter(ring.normals));
    if (repeatSeamPoint)
    {
        ring.points.push_back(ring.points.front());
        ring.normals.push_back(ring.normals.front());
    }
    ring.u = static_cast<float>(travelled / length);
}

void TubeSweep::stepPast(std::size_t at)
{
    const std::size_t n = path.size();
    if (at + 1 < n || closed)
    {
        travelled += distance(path.points[at], path.points[(at + 1) % n]);
    }
    frame = carried(frame, at);
}

void TubeSweep::next(TubeRing& ring)
{
    if (index == path.size()) // closing a loop: ring 0 exactly, so the seam shares its edges
    {
        ring = first;
        ring.u = 1;
    }
    else
    {
        makeOffsets();
        placeRing(ring);
        stepPast(index);
        if (index == 0 && closed)
        {
            first = ring;
        }
    }
    ++index;
}
