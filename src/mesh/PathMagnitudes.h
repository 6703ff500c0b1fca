// Whether float output can hold the tube a path asks for: its size, its smallest radius and
// the precision left for the radius at the path's coordinates.
#pragma once

#include "mesh/SweepPath.h"
#include "mesh/Vector3d.h"

#include <string>

// The smallest radius whose ring float output holds with full precision: the ring's offsets
// stay normal floats with every bit of their significand.
double smallestRadius();

// A magnitude for a message, in three digits.
std::string shortNumber(double value);

// "x, y, z" in the shortest form that reads back as the same doubles.
std::string exactText(const Vector3d& v);

// Throws InputError naming the line of a point whose tube float cannot hold: a radius too
// small, or vertices (within `reach` radii of their point) beyond float's range. Warns, once,
// about the points where float's spacing at their coordinates cannot keep the radius. The points
// are looked at on `threads` threads (0: one a core).
void checkMagnitudes(const SweepPath& path, double reach, Warnings& warnings, unsigned threads = 1);

// Moves the path so the middle of its bounds is the origin; returns how far it moved it.
Vector3d recentre(SweepPath& path);
