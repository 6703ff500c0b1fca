// The mesh tool's three joints, from above, each drawn from its own rings: a mitre within the
// limit, an arc where the limit refuses one, a ball where the segments are too short for either.
#include "Figures.h"
#include "Lines.h"
#include "Painter.h"
#include "Panels.h"
#include "Tube.h"
#include "View.h"
#include "geometry/Shapes.h"
#include "math/Matrices.h"
#include "mesh/JointShape.h"
#include "mesh/TubeSweep.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace
{

// For each entry of a table, sweeps a tube along a three-point path that turns at the origin,
// paints it, and outlines its rings and path on top. The joint's shape is then computed separately
// from the same path, and the caption is worded from that shape and from distances measured on the
// tube's rings. The titles are fixed text, so a new angle or length that leads to another kind of
// joint changes the caption but not the title.
const Panels panels({300, 300});
constexpr float tubeRadius = 0.4f;
constexpr int sides = 24;

struct JointPanel
{
    float turnDegrees;
    float outgoingLength; // the incoming segment is 4 long
    const char* title;
};

// A mitre's tip lies 1 / cos(turn / 2) radii from the joint: about 1.56 at 100 degrees but 7.66 at
// 165, where the tube nearly doubles back.
const JointPanel joints[] = {
    {100, 4, "a mitre: 100 degrees"},
    {165, 4, "an arc: 165 degrees"},
    {165, 1.5f, "a ball: 165 degrees, a short segment"},
};

// Along +x to the origin, then turned in the plane z = 0.
SweepPath turnPath(const JointPanel& panel)
{
    const float turn = panel.turnDegrees * DEG2RAD;
    SweepPath path;
    path.add(Vector3(-4, 0, 0), tubeRadius, 1);
    path.add(Vector3(0, 0, 0), tubeRadius, 2);
    path.add(Vector3(std::cos(turn), std::sin(turn), 0) * panel.outgoingLength, tubeRadius, 3);
    return path;
}

Tube sweptTube(const SweepPath& path)
{
    std::vector<Vector3> contour = buildCircle(tubeRadius, sides);
    // The sweep is given the contour without the circle's closing point, which repeats the first.
    contour.pop_back();
    TubeSweep sweep(path, contour, tubeRadius, false, true);
    return tubeOf(sweep);
}

// The joint's farthest vertex from its point, in radii: rings 1 to 1 + steps are the joint's.
float farthest(const Tube& tube, const JointShape& joint, const Vector3& point)
{
    float most = 0;
    // Ring 0 belongs to the path's start, so the joint's rings begin at 1; with steps at 0 only
    // ring 1 is measured.
    for (std::size_t i = 1; i <= joint.steps + 1; ++i)
    {
        for (const Vector3& q : tube.rings[i])
        {
            most = std::max(most, (q - point).length());
        }
    }
    return most / tubeRadius;
}

std::string captionOf(const Tube& tube, const JointShape& joint)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2);
    if (joint.kind == JointKind::mitre)
    {
        text << "one ring, its tip " << farthest(tube, joint, Vector3()) << " r out (limit "
             << defaultMitreLimit << " r)";
    }
    else if (joint.kind == JointKind::arc)
    {
        text << joint.steps + 1 << " rings round a bend of " << arcBendRadii << " r";
    }
    else
    {
        text << joint.steps + 1 << " rings, all within " << farthest(tube, joint, Vector3())
             << " r of the joint";
    }
    return text.str();
}

void drawPanel(Svg& svg, const JointPanel& panel, int index)
{
    const SweepPath path = turnPath(panel);
    const Tube tube = sweptTube(path);
    View view = View::lookingAlong({0, 0, 1}, {0, 1, 0});
    std::vector<Vector3> points = ringPoints(tube);
    const std::vector<Vector3> corners = {narrowed(path.points[0]), narrowed(path.points[1]),
                                          narrowed(path.points[2])};
    // The path is drawn as well as the rings, so its points have to count towards the scale and
    // the placing.
    points.insert(points.end(), corners.begin(), corners.end());
    view.place(points, panels.picture(index), panels.pictureSize(),
               view.scaleToFit(points, panels.pictureSize()) * 0.9f);
    Painter painter(view);
    painter.addTube(tube, 1, 1);
    painter.paint(svg);
    for (const auto& ring : tube.rings)
    {
        drawLine(svg, view, ring, "stroke=\"#604000\" stroke-width=\"1\"");
    }
    drawPath(svg, view, corners);

    // Takes the same path and number of sides as the sweep, because captionOf uses joint.steps to
    // pick out rings of the tube that sweep made.
    const JointShape joint = jointAt(path, 1, false, defaultMitreLimit, sides, {0, 0, 1});
    panels.title(svg, index, panel.title);
    panels.caption(svg, index, captionOf(tube, joint));
}

} // namespace

Svg jointFigure()
{
    Svg svg = panels.page(static_cast<int>(std::size(joints)));
    for (std::size_t i = 0; i < std::size(joints); ++i)
    {
        drawPanel(svg, joints[i], static_cast<int>(i));
    }
    return svg;
}
