// Builds the tubes the figures compare: the sweep's own, and circles square to the tangent.
#include "Tube.h"

#include "Unit.h"
#include "geometry/RingStep.h"
#include "math/Matrices.h"

#include <iterator>

// Gathers tubes into parallel lists of path points, rings and normals. A Pipe's contours and
// normals are taken as it gives them, while the other two builders append one entry to each list
// per ring. Those two get their normals from radialNormals, measured from the ring's own path
// point.
Tube tubeOf(const Pipe& pipe)
{
    Tube tube;
    for (int i = 0; i < pipe.getPathCount(); ++i)
    {
        tube.path.push_back(pipe.getPathPoint(i));
    }
    tube.rings = pipe.getContours();
    tube.normals = pipe.getNormals();
    return tube;
}

Tube tubeOf(TubeSweep& sweep)
{
    Tube tube;
    TubeRing ring;
    for (std::size_t i = 0; i < sweep.ringCount(); ++i)
    {
        sweep.next(ring);
        tube.path.push_back(ring.centre);
        tube.rings.push_back(ring.points);
        // The empty list has to exist first, because back_inserter appends to whatever
        // tube.normals.back() is.
        tube.normals.emplace_back();
        radialNormals(ring.centre, ring.points.data(), ring.points.data() + ring.points.size(),
                      std::back_inserter(tube.normals.back()));
    }
    return tube;
}

Tube squareToTangent(const std::vector<Vector3>& path, const std::vector<Vector3>& contour)
{
    Tube tube{path, {}, {}};
    // The path needs at least one point, as size() - 1 wraps around on an empty one.
    const std::size_t last = path.size() - 1;
    for (std::size_t i = 0; i <= last; ++i)
    {
        const Vector3 incoming = i > 0 ? unit(path[i] - path[i - 1]) : Vector3();
        const Vector3 outgoing = i < last ? unit(path[i + 1] - path[i]) : Vector3();
        Matrix4 placement;
        // Unit directions weigh both segments alike, whatever their lengths: a turn from +x to +y
        // gives (1, 1, 0), 45 degrees from each.
        placement.lookAt(incoming + outgoing);
        placement.translate(path[i]);
        std::vector<Vector3> ring;
        for (const Vector3& q : contour)
        {
            ring.push_back(placement * q);
        }
        tube.normals.emplace_back();
        radialNormals(path[i], ring.data(), ring.data() + ring.size(),
                      std::back_inserter(tube.normals.back()));
        tube.rings.push_back(ring);
    }
    return tube;
}

std::vector<Vector3> ringPoints(const Tube& tube)
{
    std::vector<Vector3> points;
    for (const auto& ring : tube.rings)
    {
        points.insert(points.end(), ring.begin(), ring.end());
    }
    return points;
}
