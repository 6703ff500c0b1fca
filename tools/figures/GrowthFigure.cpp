// One growth step side on: the pipe before addPathPoint and after it, the two rings it computed
// marked.
#include "Figures.h"
#include "Lines.h"
#include "Painter.h"
#include "Panels.h"
#include "Tube.h"
#include "View.h"
#include "geometry/Pipe.h"
#include "geometry/Shapes.h"
#include "math/Matrices.h"

#include <cmath>

namespace
{

// Builds a pipe over the first five of six arc points, records it as a Tube, adds the sixth point
// and records it again. The two records are drawn in neighbouring panels, and the second panel
// also borrows one ring from the first record, so the former end ring can be compared with the one
// that took its place. Each panel lays its lines over the shaded surface, so the surface has to be
// drawn first.
const Panels panels({360, 280});
constexpr float legendHeight = 45;
constexpr int pointsBefore = 5;
const std::string unchanged = "stroke=\"#604000\" stroke-width=\"1.5\"";
const std::string recomputed = "stroke=\"#d02020\" stroke-width=\"3\"";
const std::string appended = "stroke=\"#1060d0\" stroke-width=\"3\"";
const std::string replaced = "stroke=\"#d02020\" stroke-width=\"1.5\" stroke-dasharray=\"5 4\"";

// Points along an arc of radius 3 in the plane y = 0, 20 degrees apart.
std::vector<Vector3> arc(int points)
{
    std::vector<Vector3> path;
    for (int i = 0; i < points; ++i)
    {
        // The arc leaves the origin along +z and bends towards +x: point 0 is (0, 0, 0) and point
        // 5, at 100 degrees, is about (3.52, 0, 2.95).
        const float angle = i * 20 * DEG2RAD;
        path.emplace_back(3 - 3 * std::cos(angle), 0, 3 * std::sin(angle));
    }
    return path;
}

} // namespace

Svg growthFigure()
{
    const std::vector<Vector3> path = arc(pointsBefore + 1);
    Pipe pipe(std::vector<Vector3>(path.begin(), path.end() - 1), buildCircle(0.5f, 32));
    // Has to be taken ahead of addPathPoint, since that call moves the last ring and the dashed
    // outline needs its former place.
    const Tube before = tubeOf(pipe);
    pipe.addPathPoint(path.back());
    const Tube after = tubeOf(pipe);

    const View side({0, 0, 1}, {1, 0, 0});
    const float scale = side.scaleToFit(ringPoints(after), panels.pictureSize()) * 0.9f;
    Svg svg = panels.page(2, legendHeight);

    View left = side;
    // Placed by the grown tube's points, not its own, so both pictures share one scale and offset
    // and the dashed ring falls where it stood.
    left.place(ringPoints(after), panels.picture(0), panels.pictureSize(), scale);
    panels.title(svg, 0, "before: the last ring on the end plane");
    drawSurface(svg, left, before, 1, 1);
    for (int i = 0; i < pointsBefore; ++i)
    {
        drawLine(svg, left, before.rings[i], i == pointsBefore - 1 ? recomputed : unchanged);
    }
    drawPath(svg, left, before.path);

    View right = side;
    right.place(ringPoints(after), panels.picture(1), panels.pictureSize(), scale);
    panels.title(svg, 1, "after addPathPoint: two rings computed");
    drawSurface(svg, right, after, 1, 1);
    for (int i = 0; i < pointsBefore - 1; ++i)
    {
        drawLine(svg, right, after.rings[i], unchanged);
    }
    drawLine(svg, right, before.rings[pointsBefore - 1], replaced);
    drawLine(svg, right, after.rings[pointsBefore - 1], recomputed);
    drawLine(svg, right, after.rings[pointsBefore], appended);
    drawPath(svg, right, after.path);

    const float legend = panels.bottom() + 18;
    svg.text({20, legend}, "red: the former last ring, moved from the end plane (dashed) onto the",
             "font-size=\"13\" fill=\"#d02020\"");
    svg.text({20, legend + 17}, "bisecting plane; blue: the new last ring, on the new end plane",
             "font-size=\"13\" fill=\"#1060d0\"");
    return svg;
}
