// The figures of docs/sweep.md, each drawn from what the geometry library computes.
#pragma once

#include "Svg.h"

// A circle swept round a joint that turns by `turnDegrees`, beside circles set square to the
// tangent along the same path.
Svg bendFigure(float turnDegrees);
// The demo's pipe, grown as the demo grows it, seen from above.
Svg spiralFigure();
// One addPathPoint: the rings before and after, the two it computed marked.
Svg growthFigure();
// The order of the index buffer's triangle strip over three rings of a closed contour.
Svg stripFigure();
// The mesh tool's caps on an open tube and its seam on a closed loop.
Svg meshFigure();
// The mesh tool's three joints: a mitre, an arc and a ball.
Svg jointFigure();
