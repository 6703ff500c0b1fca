// Rings by carrying a frame, not the ring's own points: offsets from the path point keep their
// precision however far the path runs from the origin, and nothing accumulates from ring to ring.
#include "mesh/TubeSweep.h"

#include "geometry/RingStep.h"
#include "math/Matrices.h"
#include "mesh/Vector3d.h"

#include <cmath>
#include <utility>

namespace
{

double distance(const Vector3d& a, const Vector3d& b)
{
    return (b - a).length();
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
        const Vector3d axis = segment(n - 1);
        seamTwist = std::atan2(frame.u.cross(around.u).dot(axis), frame.u.dot(around.u));
    }
}

Vector3d TubeSweep::segment(std::size_t from) const
{
    const std::size_t n = path.size();
    Vector3d direction = path.points[(from + 1) % n] - path.points[from];
    return direction.normalize();
}

bool TubeSweep::isEnd(std::size_t index) const
{
    return !closed && (index == 0 || index == path.size() - 1);
}

// An open path's ends have one segment, which serves as both.
std::pair<Vector3d, Vector3d> TubeSweep::directionsAt(std::size_t index) const
{
    const std::size_t n = path.size();
    if (isEnd(index))
    {
        const Vector3d only = segment(index == 0 ? 0 : index - 1);
        return {only, only};
    }
    return {segment((index + n - 1) % n), segment(index)};
}

// Ring 0 is square to the segment that arrives at it: the first one, or the closing one. The
// demo's placement picks the seam's side; double makes it square again.
TubeSweep::Frame TubeSweep::firstFrame() const
{
    const Vector3d along = closed ? segment(path.size() - 1) : segment(0);
    Matrix4 placement;
    placement.lookAt(narrowed(along));
    Vector3d u(placement[0], placement[1], placement[2]);
    u = u - along * u.dot(along);
    u.normalize();
    return {u, along.cross(u)};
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
    Vector3d u;
    carryRing(&from.u, &from.u + 1, incoming, jointPlane(incoming, outgoing, Vector3d()), &u);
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
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {frame.u * c + frame.v * s, frame.v * c - frame.u * s};
}

void TubeSweep::makeOffsets()
{
    const auto [incoming, outgoing] = directionsAt(index);
    const Frame turned = untwisted(index);
    const double scale = double(path.radii[index]) / contourRadius;
    offsets.clear();
    for (const Vector3& q : contour)
    {
        offsets.push_back(turned.u * (q.x * scale) + turned.v * (q.y * scale));
    }
    // Square to the incoming segment so far; the mitre is that section carried into the joint.
    carryRing(offsets.data(), offsets.data() + offsets.size(), incoming,
              jointPlane(incoming, outgoing, Vector3d()), offsets.begin());
    along = incoming;
}

void TubeSweep::placeRing(TubeRing& ring) const
{
    const Vector3d& centre = path.points[index];
    ring.centre = narrowed(centre);
    ring.along = narrowed(along);
    ring.points.clear();
    for (const Vector3d& offset : offsets)
    {
        ring.points.push_back(narrowed(centre + offset));
    }
    ring.normals.clear();
    for (Vector3d offset : offsets)
    {
        ring.normals.push_back(narrowed(offset.normalize()));
    }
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
