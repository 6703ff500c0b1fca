// Writes scene lines onto the page through a view, each over what is drawn before it.
#include "Lines.h"

// Projects scene points through the view and writes them to the page at once, with no sorting or
// hiding by depth. Call these after the surface is painted, or its faces will cover them.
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

// The tip is worked out in the scene and then projected, so a normal leaning towards the viewer is
// drawn shorter than one lying across the view.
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
