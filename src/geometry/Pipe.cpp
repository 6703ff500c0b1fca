// The sweep of a contour along a path: rings by successive parallel projection, radial normals.
#include "geometry/Pipe.h"

#include "geometry/RingStep.h"
#include "math/Matrices.h"

#include <cstddef>
#include <iterator>
#include <utility>

Pipe::Pipe(const std::vector<Vector3>& path, const std::vector<Vector3>& contour)
{
    set(path, contour);
}

void Pipe::set(const std::vector<Vector3>& path, const std::vector<Vector3>& contour)
{
    this->path = path;
    this->contour = contour;
    generateContours();
}

void Pipe::setPath(const std::vector<Vector3>& path)
{
    this->path = path;
    generateContours();
}

void Pipe::setContour(const std::vector<Vector3>& contour)
{
    this->contour = contour;
    generateContours();
}

void Pipe::addPathPoint(const Vector3& point)
{
    path.push_back(point);
    const int n = getPathCount();
    if (n == 1)
    {
        placeRing(0, transformFirstContour());
        return;
    }
    if (n >= 3)
    {
        // The former end point now has an outgoing segment: its ring moves from the end plane
        // to the mitre plane, and must be there before the new ring is projected from it.
        placeRing(n - 2, projectContour(n - 3, n - 2));
    }
    placeRing(n - 1, projectContour(n - 2, n - 1));
}

const Vector3& Pipe::getPathPoint(int index) const
{
    // A negative index wraps to a huge unsigned one, which at() rejects as well.
    return path.at(static_cast<std::size_t>(index));
}

const std::vector<Vector3>& Pipe::getContour(int index) const
{
    return contours.at(static_cast<std::size_t>(index));
}

// Each new ring takes its old one's slot, and the storage that frees is where the next ring is
// allocated. Freeing every ring first lets the heap hand the pipe's memory back to the kernel,
// and faulting it in again costs more than the sweep itself.
void Pipe::generateContours()
{
    contours.reserve(path.size());
    normals.reserve(path.size());
    if (!path.empty())
    {
        placeRing(0, transformFirstContour());
        for (int i = 1; i < getPathCount(); ++i)
        {
            placeRing(i, projectContour(i - 1, i));
        }
    }
    contours.resize(path.size());
    normals.resize(path.size());
}

void Pipe::placeRing(int pathIndex, std::vector<Vector3> ring)
{
    const auto at = static_cast<std::size_t>(pathIndex);
    if (at < contours.size())
    {
        contours[at] = std::move(ring);
        normals[at] = computeContourNormal(pathIndex);
        return;
    }
    contours.push_back(std::move(ring));
    normals.push_back(computeContourNormal(pathIndex));
}

std::vector<Vector3> Pipe::transformFirstContour() const
{
    Matrix4 placement;
    // A single point gives no direction to follow: the contour is only moved there.
    if (path.size() >= 2)
    {
        placement.lookAt(path[1] - path[0]);
    }
    placement.translate(path[0]);

    std::vector<Vector3> ring;
    ring.reserve(contour.size());
    for (const Vector3& q : contour)
    {
        ring.push_back(placement * q);
    }
    return ring;
}

std::vector<Vector3> Pipe::projectContour(int fromIndex, int toIndex) const
{
    const Vector3& target = path[toIndex];
    const Vector3 incoming = target - path[fromIndex];
    const bool isLast = toIndex == getPathCount() - 1;
    const Vector3 outgoing = isLast ? incoming : path[toIndex + 1] - target;
    // Raw segment vectors on purpose: the demo's rings have always been cut this way.
    const Plane cut = jointPlane(incoming, outgoing, target);

    const std::vector<Vector3>& from = contours[fromIndex];
    std::vector<Vector3> ring;
    ring.reserve(from.size());
    carryRing(from.data(), from.data() + from.size(), incoming, cut, std::back_inserter(ring));
    return ring;
}

std::vector<Vector3> Pipe::computeContourNormal(int pathIndex) const
{
    const std::vector<Vector3>& ring = contours[pathIndex];
    std::vector<Vector3> ringNormals;
    ringNormals.reserve(ring.size());
    radialNormals(path[pathIndex], ring.data(), ring.data() + ring.size(),
                  std::back_inserter(ringNormals));
    return ringNormals;
}
