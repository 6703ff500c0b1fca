// Path files for the tests that open the tool's files: shapes whose every joint creases.
#pragma once

#include <string>

namespace meshtool
{

// A climbing coil of 40 points whose radius swells and shrinks along it.
std::string coilPath();

// The (2,3) torus knot as the trefoil is usually drawn, in `points` points, radius 0.4.
std::string trefoilPath(int points);

} // namespace meshtool
