// The rings of a sweep, each matched with its point by the joint rule the sweep follows.
#include "SweptRings.h"

#include "geometry/Shapes.h"
#include "mesh/JointShape.h"

SweptRings sweptRings(const SweepPath& path, bool closed, std::size_t sides, double mitreLimit,
                      const FrameSteering& steering)
{
    std::vector<Vector3> contour = buildCircle(1, int(sides));
    // The ring must not repeat its first point at the end: users of the rings wrap from the last
    // side to the first themselves.
    contour.pop_back();
    TubeSweep sweep(path, contour, 1, closed, false, mitreLimit, steering);
    SweptRings made;
    made.rings.resize(sweep.ringCount());
    for (TubeRing& ring : made.rings)
    {
        sweep.next(ring);
    }
    // Rings come in path order, steps + 1 for each point. The joints must be computed with the
    // sweep's own limit and sides, or the lists stop matching the rings.
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        const JointShape joint = jointAt(path, i, closed, mitreLimit, sides, {0, 0, 1});
        made.ringRadii.insert(made.ringRadii.end(), joint.steps + 1, path.radii[i]);
        made.ringPoints.insert(made.ringPoints.end(), joint.steps + 1, i);
    }
    // A closed sweep ends with one more ring at point 0.
    if (closed)
    {
        made.ringRadii.push_back(path.radii[0]);
        made.ringPoints.push_back(0);
    }
    return made;
}
