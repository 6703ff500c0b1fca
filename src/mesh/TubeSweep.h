// The rings of a tube round a path, made one at a time: mitred joints, a frame carried from
// ring to ring without drift, and on a closed loop the seam's twist spread over every ring.
#pragma once

#include "math/Vectors.h"
#include "mesh/SweepPath.h"
#include "mesh/Vector3d.h"

#include <cstddef>
#include <utility>
#include <vector>

struct TubeRing
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals; // radial: from the path point towards each ring point
    Vector3 centre;
    Vector3 along; // unit: the direction the ring's section is square to
    float u = 0;   // arc length along the path, 0 at the first point, 1 at the end
};

class TubeSweep
{
public:
    // The contour: the cross-section's points round the origin in the plane z = 0, counter-
    // clockwise, not closed; a point's radius scales it by radius / contourRadius. With
    // repeatSeamPoint every ring ends with its first point once more.
    TubeSweep(const SweepPath& path, std::vector<Vector3> contour, float contourRadius, bool closed,
              bool repeatSeamPoint);

    // One a path point; a closed loop ends with ring 0 again, at u = 1.
    std::size_t ringCount() const { return path.size() + (closed ? 1 : 0); }
    // The rotation about the path that carrying the frame round a closed loop leaves at the seam,
    // in radians; 0 for an open path.
    double getSeamTwist() const { return seamTwist; }
    // Unit directions of the first and the last segment.
    Vector3 startDirection() const { return narrowed(segment(0)); }
    Vector3 endDirection() const { return narrowed(segment(path.size() - 2)); }

    // Makes the next ring, from ring 0 on.
    void next(TubeRing& ring);

private:
    struct Frame
    {
        Vector3d u, v; // unit, square to each other and to the segment the frame belongs to
    };

    Vector3d segment(std::size_t from) const; // unit, from point `from` to the next one
    bool isEnd(std::size_t index) const;      // the first or last point of an open path
    // The unit directions arriving at and leaving point `index`.
    std::pair<Vector3d, Vector3d> directionsAt(std::size_t index) const;
    Frame carried(const Frame& frame, std::size_t joint) const;
    Frame firstFrame() const;
    // The frame at point `at` of a closed loop, turned back by its share of the seam's twist.
    Frame untwisted(std::size_t at) const;
    // The ring at the current point, round the origin, into `offsets`.
    void makeOffsets();
    // Those offsets placed round the current point, with their normals and u.
    void placeRing(TubeRing& ring) const;
    // The distance and the frame carried on from point `at` to the next.
    void stepPast(std::size_t at);

    const SweepPath& path;
    std::vector<Vector3> contour;
    float contourRadius;
    bool closed;
    bool repeatSeamPoint;
    double seamTwist = 0;
    double length = 0; // of the whole path, the closing segment included
    double travelled = 0;
    std::size_t index = 0;
    Frame frame;
    Vector3d along;                // of the ring being made
    std::vector<Vector3d> offsets; // the ring being made, round the origin
    TubeRing first;                // kept for the seam of a closed loop
};
