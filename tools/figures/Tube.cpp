// Builds the tubes the figures compare and draws them as shaded faces, rings, path and normals.
#include "Tube.h"

#include "math/Matrices.h"

#include <algorithm>
#include <cstdio>

namespace
{

std::vector<int> everyNth(int count, int step)
{
    std::vector<int> picked;
    for (int i = 0; i < count - 1; i += step)
        picked.push_back(i);
    picked.push_back(count - 1);
    return picked;
}

std::vector<Vector3> radialNormals(const Vector3& centre, const std::vector<Vector3>& ring)
{
    std::vector<Vector3> normals;
    for (const Vector3& q : ring)
        normals.push_back((q - centre).normalize());
    return normals;
}

Vector3 unit(Vector3 v)
{
    return v.normalize();
}

std::string shadeOfYellow(float light)
{
    const auto channel = [light](float full) { return static_cast<int>(full * light + 0.5f); };
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(250), channel(205), channel(40));
    return colour;
}

struct Face
{
    std::vector<Vector2> corners;
    float depth;
    std::string colour;
};

} // namespace

Tube tubeOf(const Pipe& pipe)
{
    Tube tube;
    for (int i = 0; i < pipe.getPathCount(); ++i)
        tube.path.push_back(pipe.getPathPoint(i));
    tube.rings = pipe.getContours();
    tube.normals = pipe.getNormals();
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
            ring.push_back(placement * q);
        tube.normals.push_back(radialNormals(path[i], ring));
        tube.rings.push_back(ring);
    }
    return tube;
}

std::vector<Vector3> ringPoints(const Tube& tube)
{
    std::vector<Vector3> points;
    for (const auto& ring : tube.rings)
        points.insert(points.end(), ring.begin(), ring.end());
    return points;
}

void drawSurface(Svg& svg, const View& view, const Tube& tube, int ringStep, int pointStep)
{
    const Vector3 light = unit(view.sceneDirection(-0.4f, 0.5f, 1));
    const std::vector<int> rings = everyNth(static_cast<int>(tube.rings.size()), ringStep);
    const std::vector<int> points = everyNth(static_cast<int>(tube.rings[0].size()), pointStep);
    const Vector3 outward = view.sceneDirection(0, 0, 1);

    std::vector<Face> faces;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    {
        for (std::size_t p = 0; p + 1 < points.size(); ++p)
        {
            const int a = rings[r], b = rings[r + 1], j = points[p], k = points[p + 1];
            const Vector3 corners[] = {tube.rings[a][j], tube.rings[a][k], tube.rings[b][k],
                                       tube.rings[b][j]};
            const Vector3 normal = unit(tube.normals[a][j] + tube.normals[a][k] +
                                        tube.normals[b][k] + tube.normals[b][j]);
            // Faces turned away are covered by the near side anyway.
            if (normal.dot(outward) < 0)
                continue;
            Face face{{}, 0, shadeOfYellow(0.3f + 0.7f * std::max(0.0f, normal.dot(light)))};
            for (const Vector3& corner : corners)
            {
                face.corners.push_back(view.project(corner));
                face.depth += view.depth(corner) / 4;
            }
            faces.push_back(face);
        }
    }
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& a, const Face& b) { return a.depth < b.depth; });
    // A stroke of the fill's colour closes the hairline gaps between neighbouring faces.
    for (const Face& face : faces)
        svg.polygon(face.corners, "fill=\"" + face.colour + "\" stroke=\"" + face.colour +
                                      "\" stroke-width=\"0.6\" stroke-linejoin=\"round\"");
}

void drawLine(Svg& svg, const View& view, const std::vector<Vector3>& points,
              const std::string& attributes)
{
    std::vector<Vector2> line;
    for (const Vector3& p : points)
        line.push_back(view.project(p));
    svg.polyline(line, attributes);
}

void drawPath(Svg& svg, const View& view, const std::vector<Vector3>& path)
{
    drawLine(svg, view, path, "stroke=\"#ff8000\" stroke-width=\"2\"");
    for (const Vector3& p : path)
        svg.circle(view.project(p), 3, "fill=\"#00e0e0\" stroke=\"#006060\" stroke-width=\"0.8\"");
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
