// A swept joint beside the same joint built of circles square to the tangent, seen side on.
#include "Figures.h"
#include "Lines.h"
#include "Painter.h"
#include "Panels.h"
#include "Tube.h"
#include "View.h"
#include "geometry/Pipe.h"
#include "geometry/Shapes.h"
#include "math/Matrices.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace
{

constexpr float radius = 0.5f;
constexpr int cornerIndex = 2;
constexpr int circleSteps = 32;
const Panels panels({360, 300});

// Two unit segments along +z to the corner at (0, 0, 2), then two turned by the angle in the
// plane y = 0.
std::vector<Vector3> bendPath(float turnDegrees)
{
    const float turn = turnDegrees * DEG2RAD;
    const Vector3 corner(0, 0, 2);
    const Vector3 after(std::sin(turn), 0, std::cos(turn));
    return {{0, 0, 0}, {0, 0, 1}, corner, corner + after, corner + after * 2};
}

// The joint ring's extent across the incoming segment, in the bend's plane, over the diameter:
// below 1 the tube is narrower at the joint than along its straight parts.
float widthAtJoint(const Tube& tube)
{
    const Vector3 across(1, 0, 0);
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -lowest;
    for (const Vector3& q : tube.rings[cornerIndex])
    {
        lowest = std::min(lowest, q.dot(across));
        highest = std::max(highest, q.dot(across));
    }
    return (highest - lowest) / (2 * radius);
}

void drawPanel(Svg& svg, View view, const Tube& tube, int panel, float scale,
               const std::string& title, bool withNormals)
{
    panels.title(svg, panel, title);
    view.place(ringPoints(tube), panels.picture(panel), panels.pictureSize(), scale);
    drawSurface(svg, view, tube, 1, 1);
    for (const auto& ring : tube.rings)
    {
        drawLine(svg, view, ring, "stroke=\"#604000\" stroke-width=\"1.5\"");
    }
    drawPath(svg, view, tube.path);
    if (withNormals)
    {
        drawNormals(svg, view, tube, cornerIndex, {0, circleSteps / 2}, 0.3f);
    }

    std::ostringstream caption;
    caption << "width at the joint: " << std::fixed << std::setprecision(2) << widthAtJoint(tube)
            << " x the diameter";
    panels.caption(svg, panel, caption.str());
}

} // namespace

Svg bendFigure(float turnDegrees)
{
    const std::vector<Vector3> path = bendPath(turnDegrees);
    const std::vector<Vector3> circle = buildCircle(radius, circleSteps);
    const Tube swept = tubeOf(Pipe(path, circle));
    const Tube square = squareToTangent(path, circle);

    // Seen from +y: the first segment runs to the right, the bend turns upwards.
    const View side({0, 0, 1}, {1, 0, 0});
    // One scale for both, so their widths compare on the page.
    const float scale = side.scaleToFit(ringPoints(swept), panels.pictureSize()) * 0.8f;
    Svg svg = panels.page(2);
    drawPanel(svg, side, swept, 0, scale, "Pipe: each ring pushed onto the bisecting plane", true);
    drawPanel(svg, side, square, 1, scale, "circles set square to the tangent", false);
    return svg;
}
