// Sorts faces and strokes by their mean depth and writes them far to near.
#include "Painter.h"

#include "Unit.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Queues faces and strokes already projected to the page, each with a mean depth, then writes them
// in rising depth so that nearer ones cover farther ones. Adding does the projecting, culling and
// shading; painting sorts, writes and empties the queue, so a painter can be filled again. A
// tube's grid is thinned first: 300 rings at step 3 give 0, 3, ... 297 and then 299, which keeps
// both ends. That needs at least one ring and steps above zero.
std::vector<int> everyNth(int count, int step)
{
    std::vector<int> picked;
    for (int i = 0; i < count - 1; i += step)
    {
        picked.push_back(i);
    }
    picked.push_back(count - 1);
    return picked;
}

} // namespace

// Keeps a reference to the view, so the view must outlive the painter and be placed before
// anything is added. The two directions are worked out here once and do not follow a later change
// of view.
Painter::Painter(const View& view)
    : view(view), light(unit(view.sceneDirection(-0.4f, 0.5f, 1))),
      outward(view.sceneDirection(0, 0, 1))
{
}

// The demo's yellow, from a third of its brightness in shadow to full where the light falls
// square on.
std::string Painter::shade(const Vector3& normal) const
{
    // Expects a unit normal: the factor then runs from 0.3 to 1 and each channel fits two hex
    // digits. A face turned from the light comes out as #4b3e0c.
    const float light = 0.3f + 0.7f * std::max(0.0f, normal.dot(this->light));
    const auto channel = [light](float full) { return static_cast<int>(full * light + 0.5f); };
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(250), channel(205), channel(40));
    return colour;
}

Painter::Item Painter::projected(const std::vector<Vector3>& corners, bool closed,
                                 const std::string& attributes) const
{
    Item item{{}, 0, closed, attributes};
    for (const Vector3& corner : corners)
    {
        item.points.push_back(view.project(corner));
        // Corner depths of 1, 1, 3 and 3 give 2. A long stroke is sorted as one piece by this
        // mean, so it is better added in short parts.
        item.depth += view.depth(corner) / static_cast<float>(corners.size());
    }
    return item;
}

void Painter::addTube(const Tube& tube, int ringStep, int pointStep)
{
    const std::vector<int> rings = everyNth(static_cast<int>(tube.rings.size()), ringStep);
    const std::vector<int> points = everyNth(static_cast<int>(tube.rings[0].size()), pointStep);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    {
        for (std::size_t p = 0; p + 1 < points.size(); ++p)
        {
            const int a = rings[r], b = rings[r + 1], j = points[p], k = points[p + 1];
            // The four corner normals are merged into one, which decides both whether the face is
            // kept and its single flat colour.
            const Vector3 normal = unit(tube.normals[a][j] + tube.normals[a][k] +
                                        tube.normals[b][k] + tube.normals[b][j]);
            if (normal.dot(outward) < 0)
            {
                continue;
            }
            // A stroke of the fill's colour closes the hairline gaps between neighbouring faces.
            const std::string colour = shade(normal);
            items.push_back(projected(
                {tube.rings[a][j], tube.rings[a][k], tube.rings[b][k], tube.rings[b][j]}, true,
                "fill=\"" + colour + "\" stroke=\"" + colour +
                    "\" stroke-width=\"0.6\" stroke-linejoin=\"round\""));
        }
    }
}

void Painter::addPolygon(const std::vector<Vector3>& corners, const Vector3& normal,
                         const std::string& outline)
{
    if (normal.dot(outward) < 0)
    {
        return;
    }
    items.push_back(projected(corners, true, "fill=\"" + shade(normal) + "\" " + outline));
}

void Painter::addStroke(const std::vector<Vector3>& points, float lift,
                        const std::string& attributes)
{
    Item item = projected(points, false, attributes);
    item.depth += lift;
    items.push_back(item);
}

void Painter::paint(Svg& svg)
{
    // Stable, so items of equal depth keep the order they were added in.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& item : items)
    {
        if (item.closed)
        {
            svg.polygon(item.points, item.attributes);
        }
        else
        {
            svg.polyline(item.points, item.attributes);
        }
    }
    items.clear();
}

void drawSurface(Svg& svg, const View& view, const Tube& tube, int ringStep, int pointStep)
{
    Painter painter(view);
    painter.addTube(tube, ringStep, pointStep);
    painter.paint(svg);
}
