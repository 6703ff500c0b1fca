// Shaded faces and strokes of a scene, drawn far to near as a painter would.
#pragma once

#include "Svg.h"
#include "Tube.h"
#include "View.h"
#include "math/Vectors.h"

#include <string>
#include <vector>

class Painter
{
public:
    explicit Painter(const View& view);

    // Every `ringStep`th ring and `pointStep`th point (the last ones always) as faces lit by the
    // tube's own normals; faces turned away are left out, the near side covers them.
    void addTube(const Tube& tube, int ringStep, int pointStep);
    // A flat polygon lit by its one normal, outlined with `outline`'s stroke attributes.
    void addPolygon(const std::vector<Vector3>& corners, const Vector3& normal,
                    const std::string& outline);
    // A line on a surface, drawn after the faces it lies on: `lift` scene units nearer in the
    // order, not on the page.
    void addStroke(const std::vector<Vector3>& points, float lift, const std::string& attributes);

    void paint(Svg& svg);

private:
    struct Item
    {
        std::vector<Vector2> points;
        float depth;
        bool closed;
        std::string attributes;
    };

    std::string shade(const Vector3& normal) const; // a colour, #rrggbb
    Item projected(const std::vector<Vector3>& corners, bool closed,
                   const std::string& attributes) const;

    const View& view;
    Vector3 light;
    Vector3 outward;
    std::vector<Item> items;
};

// The tube alone as shaded faces, painted at once; see Painter::addTube.
void drawSurface(Svg& svg, const View& view, const Tube& tube, int ringStep, int pointStep);
