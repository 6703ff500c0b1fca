// Lines of the scene drawn straight onto the page, in the order they are called, over whatever
// is there already: rings, the path, normals.
#pragma once

#include "Svg.h"
#include "Tube.h"
#include "View.h"
#include "math/Vectors.h"

#include <string>
#include <vector>

void drawLine(Svg& svg, const View& view, const std::vector<Vector3>& points,
              const std::string& attributes);
// Orange segments and cyan points, as the demo draws its path.
void drawPath(Svg& svg, const View& view, const std::vector<Vector3>& path);
// The normals of ring `index` at the given points, as strokes of the given scene length.
void drawNormals(Svg& svg, const View& view, const Tube& tube, int index,
                 const std::vector<int>& points, float length);
