// The demo's whole pipe from above, grown point by point from its one-point seed as the demo does.
#include "Figures.h"
#include "Lines.h"
#include "Painter.h"
#include "Tube.h"
#include "View.h"
#include "geometry/Pipe.h"
#include "geometry/Shapes.h"

namespace
{

const Vector2 pageSize{560, 560};
// The page shows every third ring and every fourth contour point of the 300 x 101.
constexpr int ringStep = 3;
constexpr int pointStep = 4;
constexpr int outlinedRingStep = 30;

} // namespace

Svg spiralFigure()
{
    const std::vector<Vector3> spiral = demoSpiralPath();
    Pipe pipe({spiral[0]}, demoCircle());
    for (std::size_t i = 1; i < spiral.size(); ++i)
    {
        pipe.addPathPoint(spiral[i]);
    }
    const Tube tube = tubeOf(pipe);

    const std::vector<Vector3> points = ringPoints(tube);
    // From +y, with +x to the right and +z downwards.
    View above({1, 0, 0}, {0, 0, -1});
    const Vector2 margin{20, 20};
    const Vector2 inner{pageSize.x - 2 * margin.x, pageSize.y - 2 * margin.y};
    above.place(points, margin, inner, above.scaleToFit(points, inner));

    Svg svg(static_cast<int>(pageSize.x), static_cast<int>(pageSize.y));
    drawSurface(svg, above, tube, ringStep, pointStep);
    for (std::size_t i = 0; i < tube.rings.size(); i += outlinedRingStep)
    {
        drawLine(svg, above, tube.rings[i], "stroke=\"#604000\" stroke-width=\"1.2\"");
    }
    // The path runs inside the tube; dashed over it, so the spiral can be followed.
    drawLine(svg, above, tube.path,
             "stroke=\"#ff8000\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
    svg.text({pageSize.x - 20, pageSize.y - 14},
             "the start, ring 0, at (4, -3, 0) on the right; every 30th ring outlined",
             "text-anchor=\"end\" font-size=\"12\"");
    return svg;
}
