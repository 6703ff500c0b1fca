// Sweeps a contour along a path into one ring per path point, with a unit normal per ring point.
#pragma once

#include "math/Vectors.h"

#include <vector>

class Pipe
{
public:
    Pipe() = default;
    Pipe(const std::vector<Vector3>& path, const std::vector<Vector3>& contour);

    void set(const std::vector<Vector3>& path, const std::vector<Vector3>& contour);
    void setPath(const std::vector<Vector3>& path);
    void setContour(const std::vector<Vector3>& contour);
    // Grows the pipe by one point: only the last two rings are computed.
    void addPathPoint(const Vector3& point);

    int getPathCount() const { return static_cast<int>(path.size()); }
    const Vector3& getPathPoint(int index) const; // throws std::out_of_range
    int getContourCount() const { return static_cast<int>(contours.size()); }
    const std::vector<Vector3>& getContour(int index) const; // throws std::out_of_range
    const std::vector<std::vector<Vector3>>& getContours() const { return contours; }
    const std::vector<std::vector<Vector3>>& getNormals() const { return normals; }

private:
    void generateContours();
    // Ring pathIndex and its normals: over the old ones where the pipe has them, else appended.
    void placeRing(int pathIndex, std::vector<Vector3> ring);
    // Ring 0: the contour turned to follow the first segment and moved to the first point;
    // `contour` itself stays as passed in. Needs a non-empty path.
    std::vector<Vector3> transformFirstContour() const;
    // Ring fromIndex pushed along the segment into the cutting plane at toIndex = fromIndex + 1.
    std::vector<Vector3> projectContour(int fromIndex, int toIndex) const;
    // Unit vectors from the path point to each point of its ring.
    std::vector<Vector3> computeContourNormal(int pathIndex) const;

    std::vector<Vector3> path;
    std::vector<Vector3> contour; // the cross-section as last passed in
    std::vector<std::vector<Vector3>> contours;
    std::vector<std::vector<Vector3>> normals;
};
