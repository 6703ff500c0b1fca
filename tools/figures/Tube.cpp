// Builds the tubes the figures compare and draws them as shaded faces, rings, path and normals.
#include "Tube.h"

#include "Painter.h"
#include "geometry/RingStep.h"
#include "math/Matrices.h"

#include <iterator>

namespace
{

Vector3 unit(Vector3 v)
{
    return v.normalize();
}

} // namespace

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
        tube.normals.push_back(ring.normals);
    }
    return tube;
}

Tube squareToTangent(const std::vector<Vector3>& path, const std::vector<Vector3>& contour)
{
    Tube tube{path, {}, {}};
    const std::size_t last = path.size() - 1;
    for (std::size_t i = 0; i <= last; ++i)
    {
        const Vector3 incoming = i > 0 ? unit(path[i] - path[i - 1]) : Vector3();
        const Vector3 outgoing = i < last ? unit(path[i + 1] - path[i]) : Vector3();
        Matrix4 placement;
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

void drawSurface(Svg& svg, const View& view, const Tube& tube, int ringStep, int pointStep)
{
    Painter painter(view);
    painter.addTube(tube, ringStep, pointStep);
    painter.paint(svg);
}

void drawLine(Svg& svg, const View& view, const std::vector<Vector3>& points,
              const std::string& attributes)
{
    std::vector<Vector2> line;
    for (const Vector3& p : points)
    {
        line.push_back(view.project(p));
    }
    svg.polyline(line, attributes);
}

void drawPath(Svg& svg, const View& view, const std::vector<Vector3>& path)
{
    drawLine(svg, view, path, "stroke=\"#ff8000\" stroke-width=\"2\"");
    for (const Vector3& p : path)
    {
        svg.circle(view.project(p), 3, "fill=\"#00e0e0\" stroke=\"#006060\" stroke-width=\"0.8\"");
    }
}

void drawNormals(Svg& svg, const View& view, const Tube& tube, int index,
                 const std::vector<int>& points, float length)
{
    for (int j : points)
    {
        const Vector3& q = tube.rings[index][j];
        const Vector2 from = view.project(q);
        const Vector2 to = view.project(q + tube.normals[index][j] * length);
        svg.line(from, to, "stroke=\"#1060d0\" stroke-width=\"2\"");
        svg.circle(to, 2.5f, "fill=\"#1060d0\"");
    }
}
