// A path from numpy: points as an (N, 3) or (N, 4) array-like of numbers, radii as a fourth
// column or an array of N. Messages name the argument and the row: "points: row 12: ...".
#pragma once

#include "mesh/Profile.h"
#include "mesh/SweepPath.h"

#include <pybind11/pybind11.h>
#include <string>

class Warnings;

// Each row through the tool's addPoint, as a file's lines are; `radii` None or an array of N.
// Throws TypeError and ValueError naming the argument, InputError naming "points:ROW+1"; one of
// several paths is named by its place, "points[3]". A float64 (N, 3) array in C order whose
// rows are all taken as they are is read in place: `keptAlive` is then set to the array the
// path's points lie in, which must outlive the path.
SweepPath pathOf(const pybind11::handle& points, const pybind11::handle& radii, float defaultRadius,
                 Warnings& warnings, pybind11::object& keptAlive,
                 const std::string& name = "points");

// A profile from numpy: an (N, 2) array-like, or a sequence of them (the outline, then the holes),
// checked and triangulated as a profile file is. Throws TypeError and ValueError naming the
// argument, InputError naming "profile:ROW+1", rows counted through the arrays in turn.
Profile profileOf(const pybind11::handle& loops);

// The tool's "points:LINE" (or "points[3]:LINE", or "profile:LINE") made "points: row ROW"
// (rows from 0) in a message.
std::string withRows(const std::string& message);
