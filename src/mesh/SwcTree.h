// A neuron's tree from an SWC file (`id type x y z radius parent` a line, the NeuroMorpho form)
// as the paths that mesh it: one path an unbranched section, and a ball for a soma of one point
// or of NeuroMorpho's three.
#pragma once

#include "mesh/SweepPath.h"

#include <functional>
#include <optional>
#include <string>

class Warnings;

// The SWC type of a soma's points.
constexpr int somaType = 1;

// The text of an SWC file, read whole: a tree holds its points until every parent is known.
// Lines are seven numbers separated by spaces, tabs or commas; blank lines and those starting
// with '#' are skipped. Every path goes to `each`, in the order of the points that start them
// in the file. A radius below `minRadius` (by default the file's smallest positive one) is raised
// to it, with one warning counting them. Throws InputError naming the line for a wrong number of
// fields, a field that is no number (or an id or parent that is not whole), a repeated id, a
// parent that no line has, a cycle, and a negative radius.
void readSwc(const std::string& text, const std::string& name, std::optional<float> minRadius,
             Warnings& warnings, const std::function<void(SweepPath&)>& each);

// How many rings a soma's ball has along its axis.
constexpr int ballRings = 16;
