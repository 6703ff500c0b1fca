// The one way the path's checks warn, and how they name the points a warning is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// How many points a warning names before it counts the rest.
constexpr std::size_t warnedPointsShown = 5;

// Writes one warning of the given kind ("precision", "merged", "joint", ...).
void warnAbout(std::ostream& warnings, const char* kind, const std::string& text);

// "line 4", or "lines 4, 9, 12, 30, 31 and 7 more": the first few and a count of the rest.
std::string linesOf(const std::vector<std::uint64_t>& lines);
