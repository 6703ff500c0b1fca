// What the mesh tool adds to the sweep, drawn from its own rings: flat caps on an open tube, and
// on a closed loop the seam, every ring's first point, closing on itself.
#include "Figures.h"
#include "Painter.h"
#include "Panels.h"
#include "Tube.h"
#include "View.h"
#include "geometry/Shapes.h"
#include "math/Matrices.h"
#include "mesh/SweepPath.h"
#include "mesh/TubeSweep.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace
{

const Panels panels({360, 320});
constexpr float tubeRadius = 0.4f;
const std::string rimOutline = "stroke=\"#604000\" stroke-width=\"0.8\" stroke-linejoin=\"round\"";
const std::string seamStroke = "stroke=\"#d02020\" stroke-width=\"2.5\"";

SweepPath sweepPathOf(const std::vector<Vector3>& points)
{
    SweepPath path;
    for (const Vector3& point : points)
    {
        path.add(point, tubeRadius, 0);
    }
    return path;
}

// Every ring the sweep makes, each ending with its first point again so the faces close round.
Tube sweptTube(const SweepPath& path, int sides, bool closed, double& seamTwist)
{
    std::vector<Vector3> contour = buildCircle(tubeRadius, sides);
    contour.pop_back();
    TubeSweep sweep(path, contour, tubeRadius, closed, true);
    seamTwist = sweep.getSeamTwist();
    return tubeOf(sweep);
}

// A fan of triangles from the path's end point to its ring, facing `facing`.
void addCap(Painter& painter, const Vector3& centre, const std::vector<Vector3>& rim,
            const Vector3& facing)
{
    for (std::size_t j = 0; j + 1 < rim.size(); ++j)
    {
        painter.addPolygon({centre, rim[j], rim[j + 1]}, facing, rimOutline);
    }
}

void drawCappedTube(Svg& svg, int panel)
{
    // A quarter turn, seen from beside its start so that cap faces the viewer.
    const SweepPath path = sweepPathOf({{0, 0, 0}, {0, 0, 1.5f}, {1.5f, 0, 1.5f}});
    double twist = 0;
    const Tube tube = sweptTube(path, 16, false, twist);
    View view = View::lookingAlong({-0.8f, 0.6f, -0.9f}, {0, 1, 0});
    const std::vector<Vector3> points = ringPoints(tube);
    view.place(points, panels.picture(panel), panels.pictureSize(),
               view.scaleToFit(points, panels.pictureSize()) * 0.8f);

    Painter painter(view);
    painter.addTube(tube, 1, 1);
    Vector3 backwards = tube.path[0] - tube.path[1];
    Vector3 forwards = tube.path.back() - tube.path[tube.path.size() - 2];
    addCap(painter, tube.path.front(), tube.rings.front(), backwards.normalize());
    addCap(painter, tube.path.back(), tube.rings.back(), forwards.normalize());
    painter.paint(svg);

    panels.title(svg, panel, "an open path: a flat cap at each end");
    panels.caption(svg, panel, "a fan from the end point to its ring");
}

// A trefoil knot: a closed path that winds in three dimensions, so the frame carried round it
// comes back turned.
std::vector<Vector3> trefoil(int points)
{
    std::vector<Vector3> knot;
    for (int i = 0; i < points; ++i)
    {
        const float t = 2 * 3.1415927f * static_cast<float>(i) / static_cast<float>(points);
        knot.emplace_back(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                          -std::sin(3 * t));
    }
    return knot;
}

void drawClosedLoop(Svg& svg, int panel)
{
    const SweepPath path = sweepPathOf(trefoil(90));
    double twist = 0;
    const Tube tube = sweptTube(path, 16, true, twist);
    // From below: on this knot the seam runs along the underside.
    View view = View::lookingAlong({0, 0, -1}, {0, 1, 0});
    const std::vector<Vector3> points = ringPoints(tube);
    view.place(points, panels.picture(panel), panels.pictureSize(),
               view.scaleToFit(points, panels.pictureSize()) * 0.95f);

    Painter painter(view);
    painter.addTube(tube, 1, 1);
    for (std::size_t i = 0; i + 1 < tube.rings.size(); ++i)
    {
        painter.addStroke({tube.rings[i][0], tube.rings[i + 1][0]}, tubeRadius / 2, seamStroke);
    }
    painter.paint(svg);

    std::ostringstream text;
    text << "the seam in red: " << std::fixed << std::setprecision(1) << std::fabs(twist) * RAD2DEG
         << " degrees of twist spread evenly";
    panels.title(svg, panel, "a closed loop, from below: ring 0 again at the end");
    panels.caption(svg, panel, text.str());
}

} // namespace

Svg meshFigure()
{
    Svg svg = panels.page(2);
    drawCappedTube(svg, 0);
    drawClosedLoop(svg, 1);
    return svg;
}
