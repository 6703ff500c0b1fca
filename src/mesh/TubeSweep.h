// The rings of a tube round a path, made one at a time: a mitre, an arc or a ball at each joint,
// a frame carried from ring to ring without drift (or held toward an up direction), and on a
// closed loop the seam's twist spread over every ring.
#pragma once

#include "math/Vectors.h"
#include "mesh/FrameSteering.h"
#include "mesh/JointShape.h"
#include "mesh/SweepPath.h"
#include "mesh/Vector3d.h"

#include <cstddef>
#include <vector>

struct TubeRing
{
    std::vector<Vector3> points;
    Vector3 centre;
    Vector3 along;    // unit: the direction the ring's section is square to
    float radius = 0; // the tube's, at this ring
    float u = 0;      // arc length along the path, 0 at the first point, 1 at the end
    // The side to the next ring lies on a joint's arc or ball: a piece of a torus or a sphere,
    // whose normals are the rings' radial ones, not a frustum's.
    bool bendsOn = false;
};

class TubeSweep
{
public:
    // The contour: the cross-section's points round the origin in the plane z = 0, counter-
    // clockwise, not closed; a point's radius scales it by radius / contourRadius. With
    // repeatSeamPoint every ring ends with its first point once more. An open path's rings are
    // counted on `threads` threads (0: one a core).
    TubeSweep(const SweepPath& path, std::vector<Vector3> contour, float contourRadius, bool closed,
              bool repeatSeamPoint, double mitreLimit = defaultMitreLimit,
              const FrameSteering& steering = {}, unsigned threads = 1);

    // One a mitre or an end, steps + 1 an arc or a ball; a closed loop ends with ring 0 again,
    // at u = 1.
    std::size_t ringCount() const { return rings + (closed ? 1 : 0); }
    // The rotation about the path that carrying the frame round a closed loop leaves at the seam,
    // in radians; 0 for an open path, and where --up sets every joint's frame afresh.
    double getSeamTwist() const { return seamTwist; }
    // The twist asked for, in radians, as the sweep spreads it: on a closed loop made to add up,
    // with the seam's twist, to a turn that maps the contour onto itself.
    double twistUsed() const { return twist; }
    // On a closed loop, the closing ring's point j lies on ring 0's point (j + seamShift) % size.
    std::size_t seamShift() const { return shift; }
    // Unit directions of the first and the last segment.
    Vector3 startDirection() const { return narrowed(segment(0)); }
    Vector3 endDirection() const { return narrowed(segment(path.size() - 2)); }

    // The centre of the last ring before a closed loop's closing one, where the side into ring 0
    // starts; the sweep makes that ring only at the end. Its radius is the last point's.
    Vector3 lastRingCentre() const { return narrowed(lastCentre); }

    // Makes the next ring, from ring 0 on.
    void next(TubeRing& ring);

    struct Frame
    {
        Vector3d u, v; // unit, square to each other and to the segment the frame belongs to
    };
    // Where the sweep stands at the start of a joint: enough to make the rings from there on
    // exactly as a sweep from ring 0 would.
    struct Checkpoint
    {
        std::size_t joint = 0;
        std::size_t ring = 0; // the joint's first
        double travelled = 0;
        Frame frame;
    };
    // Valid between joints: before the first ring, and after each joint's last.
    Checkpoint checkpoint() const { return {index, ringsMade, travelled, frame}; }
    // Carries the frame through the current joint without making its rings; returns their count.
    std::size_t skipJoint();
    // From here on, the rings from the checkpoint's on; a copy of a sweep resumes where a
    // checkpoint of the original was taken.
    void resume(const Checkpoint& from);

private:
    Vector3d segment(std::size_t from) const; // unit, from point `from` to the next one
    JointShape jointFor(std::size_t at, const Frame& arriving) const;
    // The frame turned with the path through the joint, made orthonormal afresh so rounding
    // cannot build up.
    Frame carried(const Frame& from, const JointShape& through) const;
    Frame firstFrame() const;
    // The frame arriving at point `at` turned so the joint's ring has its y axis toward --up, or
    // left as it is where it cannot.
    Frame steered(std::size_t at, const Frame& arriving) const;
    // The frame at point `at` of a closed loop, turned back by its share of the seam's twist.
    Frame untwisted(std::size_t at) const;
    // The frame at point `at`, `travelledTo` along the path, turned by its share of the twist:
    // by arc length the one asked for, else the seam's undone point by point.
    Frame twisted(std::size_t at, double travelledTo) const;
    // The frame turned in its own plane by `angle` radians: u toward v.
    static Frame turnedInPlane(const Frame& frame, double angle);
    // The frame turned about the unit axis by `angle` radians.
    static Frame turnedAbout(const Frame& frame, const Vector3d& axis, double angle);
    // Ring `step` of the current joint, `travelledTo` along the path, round its centre, into
    // `offsets`; returns the centre.
    Vector3d makeOffsets(std::size_t step, double travelledTo);
    // Those offsets placed round `centre`, with u.
    void placeRing(const Vector3d& centre, double travelledTo, TubeRing& ring) const;
    // The distance and the frame carried on from point `at` to the next.
    void stepPast(std::size_t at);
    // The current point's frame steered and its joint shaped, before its first ring.
    void startJoint();

    const SweepPath& path;
    std::vector<Vector3> contour;
    std::vector<double> contourAngles; // of its points, about the origin
    float contourRadius;
    bool closed;
    bool repeatSeamPoint;
    double mitreLimit;
    FrameSteering steering;
    std::size_t rings = 0; // made from the path's points, the closing one not counted
    Vector3d lastCentre;
    double seamTwist = 0;
    double twist = 0;      // radians, by the end of the path
    std::size_t shift = 0; // of the closing ring's points
    double length = 0;     // of the whole path, the closing segment included
    double travelled = 0;
    std::size_t index = 0;
    std::size_t ringsMade = 0;
    std::size_t step = 0; // the ring of the current joint being made
    JointShape joint;     // the current one
    Frame frame;
    Vector3d along;                // of the ring being made
    std::vector<Vector3d> offsets; // the ring being made, round its centre
    TubeRing first;                // kept for the seam of a closed loop
};
