// Rings by carrying a frame, not the ring's own points: offsets from the path point keep their
// precision however far the path runs from the origin, and nothing accumulates from ring to ring.
#include "mesh/TubeSweep.h"

#include "geometry/RingStep.h"
#include "math/Matrices.h"
#include "mesh/ParallelTasks.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <numeric>
#include <optional>
#include <utility>

namespace
{

constexpr double pi = 3.14159265358979323846;

double distance(const Vector3d& a, const Vector3d& b)
{
    return (b - a).length();
}

std::vector<double> anglesOf(const std::vector<Vector3>& contour)
{
    std::vector<double> angles;
    for (const Vector3& q : contour)
    {
        angles.push_back(std::atan2(double(q.y), double(q.x)));
    }
    return angles;
}

// Whether a ball about the axis at `axisAngle`, turning the section by -`roll` on the way, ends
// with a point where a point of its first ring lies: it mirrors the rolled section across the
// axis, so a point `offset` from the axis goes to roll - offset, at its own distance. Such a
// shape (a square, or a hexagon held just so) would give two vertices one position.
bool lastRingMeetsFirst(const std::vector<Vector3>& contour,
                        const std::vector<double>& contourAngles, double axisAngle, double roll)
{
    constexpr double near = 1e-6; // radians, and relative distance: far above float's rounding
    struct Polar
    {
        double offset, distance;
        bool operator<(const Polar& other) const { return offset < other.offset; }
    };
    std::vector<Polar> points; // each at its offset, and a turn either side for the wrap
    for (std::size_t i = 0; i < contour.size(); ++i)
    {
        const Vector3& q = contour[i];
        const double offset = std::remainder(contourAngles[i] - axisAngle, 2 * pi);
        for (const double turn : {-2 * pi, 0.0, 2 * pi})
        {
            points.push_back({offset + turn, std::hypot(double(q.x), double(q.y))});
        }
    }
    std::sort(points.begin(), points.end());
    for (const Polar& p : points)
    {
        if (std::fabs(p.offset) > pi)
        {
            continue; // a copy
        }
        const double target = std::remainder(roll - p.offset, 2 * pi);
        for (auto at = std::lower_bound(points.begin(), points.end(), Polar{target - near, 0});
             at != points.end() && at->offset <= target + near; ++at)
        {
            if (std::fabs(at->distance - p.distance) <= near * p.distance)
            {
                return true;
            }
        }
    }
    return false;
}

// The turn about the path that puts a ball's axis, at `axisAngle` in the contour's plane, midway
// between the contour's points and their opposites: a point on the axis would stay put through
// every ring of the ball, one position for many vertices and faces of no area.
double rollOffAxis(const std::vector<Vector3>& contour, const std::vector<double>& contourAngles,
                   double axisAngle)
{
    std::vector<double> offsets; // of the points and their opposites from the axis
    offsets.reserve(2 * contourAngles.size() + 1);
    for (const double angle : contourAngles)
    {
        for (const double point : {angle, angle + pi})
        {
            offsets.push_back(std::remainder(point - axisAngle, 2 * pi));
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(offsets.front() + 2 * pi);
    double widest = 0;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
    {
        widest = std::max(widest, offsets[i + 1] - offsets[i]);
    }
    // Of the gaps about as wide as the widest (float leaves a sliver between a point and
    // another's opposite), the middle of the one nearest the axis.
    double nearest = pi, width = 0;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i)
    {
        if (offsets[i + 1] - offsets[i] > widest / 2)
        {
            const double middle = std::remainder((offsets[i] + offsets[i + 1]) / 2, 2 * pi);
            width = std::fabs(middle) < std::fabs(nearest) ? offsets[i + 1] - offsets[i] : width;
            nearest = std::fabs(middle) < std::fabs(nearest) ? middle : nearest;
        }
    }
    // Off the middle, within the gap, where the middle would put a point of the ball's last
    // ring on one of its first.
    for (const double share : {0.0, 0.125, -0.125, 0.25, -0.25, 0.375, -0.375})
    {
        if (!lastRingMeetsFirst(contour, contourAngles, axisAngle, nearest + share * width))
        {
            return -(nearest + share * width);
        }
    }
    return -nearest;
}

} // namespace

TubeSweep::TubeSweep(const SweepPath& path, std::vector<Vector3> contour, float contourRadius,
                     bool closed, bool repeatSeamPoint, double mitreLimit,
                     const FrameSteering& steering, unsigned threads)
    : path(path), contour(std::move(contour)), contourAngles(anglesOf(this->contour)),
      contourRadius(contourRadius), closed(closed), repeatSeamPoint(repeatSeamPoint),
      mitreLimit(mitreLimit), steering(steering)
{
    const std::size_t n = path.size();
    // Added up in order, on a thread of its own while an open path's rings are counted on many.
    std::future<double> lengthAdded =
        std::async(!closed && threadsFor(threads) > 1 ? std::launch::async : std::launch::deferred,
                   [&]
                   {
                       double sum = 0;
                       for (std::size_t i = 0; i < (closed ? n : n - 1); ++i)
                       {
                           sum += distance(path.points[i], path.points[(i + 1) % n]);
                       }
                       return sum;
                   });

    frame = firstFrame();
    Frame around = frame;
    if (!closed)
    {
        // An open path needs only the count of rings here, which neither the frame nor a
        // ball's roll changes: each joint's count on its own.
        const std::vector<std::size_t> spanRings = spanResults<std::size_t>(
            n, threads,
            [&](std::size_t from, std::size_t to)
            {
                std::size_t count = 0;
                for (std::size_t i = from; i < to; ++i)
                {
                    count +=
                        jointAt(path, i, closed, mitreLimit, this->contour.size(), around.v).steps +
                        1;
                }
                return count;
            });
        rings = std::accumulate(spanRings.begin(), spanRings.end(), std::size_t(0));
    }
    for (std::size_t i = closed ? 0 : n - 1; i < n; ++i)
    {
        const JointShape shape =
            closed ? jointFor(i, around)
                   : jointAt(path, i, closed, mitreLimit, this->contour.size(), around.v);
        if (closed)
        {
            rings += shape.steps + 1;
        }
        // The frame is carried round a loop, but for one whose every joint holds its frame
        // toward --up.
        if (closed && !steering.up)
        {
            around = carried(around, shape);
        }
        // An arc's last ring lies on the outgoing segment, where its tangent meets it.
        lastCentre = path.points[i] + shape.outgoing * shape.tangentLength();
    }
    if (closed && !steering.up)
    {
        const Vector3d axis = segment(n - 1);
        seamTwist = std::atan2(frame.u.cross(around.u).dot(axis), frame.u.dot(around.u));
    }
    if (steering.twistDegrees)
    {
        twist = *steering.twistDegrees * pi / 180;
        if (closed)
        {
            // The seam closes on ring 0's points turned round by whole steps of the section.
            const std::size_t symmetry = steering.symmetryOf(this->contour.size());
            const double closingStep = 2 * pi / double(symmetry);
            const long steps = closingSteps(seamTwist, twist, closingStep);
            twist = double(steps) * closingStep - seamTwist;
            const long wrapped = steps % long(symmetry);
            shift = std::size_t(wrapped < 0 ? wrapped + long(symmetry) : wrapped) *
                    (this->contour.size() / symmetry);
        }
    }
    length = lengthAdded.get();
}

Vector3d TubeSweep::segment(std::size_t from) const
{
    const std::size_t n = path.size();
    Vector3d direction = path.points[(from + 1) % n] - path.points[from];
    return direction.normalize();
}

// Straight back, the turn is about the frame's v: the ball's half sphere lies towards -u.
JointShape TubeSweep::jointFor(std::size_t at, const Frame& arriving) const
{
    JointShape joint = jointAt(path, at, closed, mitreLimit, contour.size(), arriving.v);
    if (joint.kind == JointKind::ball)
    {
        joint.roll =
            rollOffAxis(contour, contourAngles,
                        std::atan2(joint.axis.dot(arriving.v), joint.axis.dot(arriving.u)));
    }
    return joint;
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

// A mitre's ring is the incoming section carried along the path into the joint's plane, so the
// section's y axis is the one that lands on the up direction there.
TubeSweep::Frame TubeSweep::steered(std::size_t at, const Frame& arriving) const
{
    if (!steering.up)
    {
        return arriving;
    }
    const JointShape shape = jointAt(path, at, closed, mitreLimit, contour.size(), arriving.v);
    const std::optional<Vector3d> up = upInPlane(*steering.up, steeredPlaneNormal(shape));
    if (!up)
    {
        return arriving;
    }
    Vector3d v = *up - shape.incoming * up->dot(shape.incoming);
    v.normalize();
    return {v.cross(shape.incoming), v};
}

// Whatever the joint's shape, the section turns with the path about the turn's axis and no
// further.
TubeSweep::Frame TubeSweep::carried(const Frame& from, const JointShape& through) const
{
    if (through.kind == JointKind::end)
    {
        return from;
    }
    const Vector3d rolled = turnedAbout(from, through.incoming, through.roll).u;
    Vector3d u = rotated(rolled, through.axis, through.cosine, through.sine);
    u = u - through.outgoing * u.dot(through.outgoing);
    u.normalize();
    return {u, through.outgoing.cross(u)};
}

TubeSweep::Frame TubeSweep::turnedAbout(const Frame& frame, const Vector3d& axis, double angle)
{
    if (angle == 0)
    {
        return frame;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {rotated(frame.u, axis, c, s), rotated(frame.v, axis, c, s)};
}

// The seam's twist undone a step at a time: none at ring 0, all of it by the closing ring.
TubeSweep::Frame TubeSweep::untwisted(std::size_t at) const
{
    if (!closed)
    {
        return frame;
    }
    return turnedInPlane(frame, -seamTwist * double(at) / double(path.size()));
}

TubeSweep::Frame TubeSweep::twisted(std::size_t at, double travelledTo) const
{
    if (!steering.twistDegrees)
    {
        return untwisted(at);
    }
    return turnedInPlane(frame, twist * travelledTo / length);
}

TubeSweep::Frame TubeSweep::turnedInPlane(const Frame& frame, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {frame.u * c + frame.v * s, frame.v * c - frame.u * s};
}

Vector3d TubeSweep::makeOffsets(std::size_t step, double travelledTo)
{
    Frame turned = twisted(index, travelledTo);
    const Vector3d& point = path.points[index];
    Vector3d centre = point;
    along = joint.incoming;
    const bool bends = joint.kind == JointKind::arc || joint.kind == JointKind::ball;
    if (bends)
    {
        // Ring `step` of `steps`: the section turned by its share of the turn, on the arc (a
        // ball's arc has no radius, so every ring is centred on the point).
        const double share = double(step) / double(joint.steps);
        turned = turnedAbout(turned, joint.incoming, joint.roll * share);
        const double angle = joint.turn() * share;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        turned = {rotated(turned.u, joint.axis, c, s), rotated(turned.v, joint.axis, c, s)};
        along = rotated(joint.incoming, joint.axis, c, s);
        const Vector3d inwards = joint.axis.cross(joint.incoming);
        const Vector3d arcCentre =
            point - joint.incoming * joint.tangentLength() + inwards * joint.bendRadius;
        centre = arcCentre + rotated(inwards * -joint.bendRadius, joint.axis, c, s);
    }
    const double scale = double(path.radii[index]) / contourRadius;
    offsets.clear();
    for (const Vector3& q : contour)
    {
        offsets.push_back(turned.u * (q.x * scale) + turned.v * (q.y * scale));
    }
    if (joint.kind == JointKind::mitre)
    {
        // Square to the incoming segment so far; the mitre is that section carried into the
        // joint.
        carryRing(offsets.data(), offsets.data() + offsets.size(), joint.incoming,
                  jointPlane(joint.incoming, joint.outgoing, Vector3d()), offsets.begin());
    }
    return centre;
}

void TubeSweep::placeRing(const Vector3d& centre, double travelledTo, TubeRing& ring) const
{
    ring.centre = narrowed(centre);
    ring.along = narrowed(along);
    ring.radius = path.radii[index];
    ring.points.clear();
    for (const Vector3d& offset : offsets)
    {
        ring.points.push_back(narrowed(centre + offset));
    }
    if (repeatSeamPoint)
    {
        ring.points.push_back(ring.points.front());
    }
    ring.u = static_cast<float>(travelledTo / length);
}

void TubeSweep::stepPast(std::size_t at)
{
    const std::size_t n = path.size();
    if (at + 1 < n || closed)
    {
        travelled += distance(path.points[at], path.points[(at + 1) % n]);
    }
    frame = carried(frame, joint);
}

void TubeSweep::startJoint()
{
    frame = steered(index, frame);
    joint = jointFor(index, frame);
}

std::size_t TubeSweep::skipJoint()
{
    startJoint();
    stepPast(index);
    ++index;
    ringsMade += joint.steps + 1;
    return joint.steps + 1;
}

void TubeSweep::resume(const Checkpoint& from)
{
    if (closed && from.joint > 0)
    {
        // The closing ring is ring 0 again.
        TubeSweep start = *this;
        start.resume(Checkpoint{0, 0, 0, firstFrame()});
        start.next(first);
    }
    index = from.joint;
    ringsMade = from.ring;
    travelled = from.travelled;
    frame = from.frame;
    step = 0;
}

void TubeSweep::next(TubeRing& ring)
{
    ++ringsMade;
    if (index == path.size()) // closing a loop: ring 0 exactly, so the seam shares its edges
    {
        ring = first;
        ring.u = 1;
        ++index;
        return;
    }
    if (step == 0)
    {
        startJoint();
    }
    // An arc runs from one tangent point to the other; u follows it along the segments.
    const double share = joint.steps == 0 ? 0 : 2 * double(step) / double(joint.steps) - 1;
    const double travelledTo = std::max(0.0, travelled + share * joint.tangentLength());
    const Vector3d centre = makeOffsets(step, travelledTo);
    placeRing(centre, travelledTo, ring);
    ring.bendsOn = joint.steps > 0 && step < joint.steps;
    if (index == 0 && step == 0 && closed)
    {
        first = ring;
    }
    if (step < joint.steps)
    {
        ++step;
        return;
    }
    step = 0;
    stepPast(index);
    ++index;
}
