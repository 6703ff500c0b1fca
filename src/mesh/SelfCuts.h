// The places where the tube cuts itself: its ball joints and the parts of it that pass within
// reach of each other. Warned about, the first few by line; listed, every one, in a report.
#pragma once

#include "mesh/SweepPath.h"

#include <cstddef>
#include <string>
#include <vector>

class Warnings;

struct CutPlace
{
    enum Kind
    {
        ball, // a joint turned about its point: its bend's inside overlaps itself
        near, // two segments nearer than their radii, far apart along the path
    } kind;
    std::size_t first;  // the joint, or the first segment by the point it starts at
    std::size_t second; // the other segment; unused for a ball joint
    double distance;    // between the path's two parts; 0 at a ball joint
};

// Every place, in the order of the path, found on `threads` threads (0: one a core).
std::vector<CutPlace> findCutPlaces(const SweepPath& path, bool closed, double mitreLimit,
                                    unsigned threads = 1);

// A warning each: the sink shows the first few and counts the rest, pointing at --report where
// the path is `alone` in its run.
void warnCutPlaces(Warnings& warnings, const SweepPath& path, const std::vector<CutPlace>& places,
                   bool alone);

// A line a place, "kind TAB lines TAB other lines TAB distance", under a header; throws IoError
// when the file cannot be written.
void writeCutReport(const std::string& file, const SweepPath& path,
                    const std::vector<CutPlace>& places);
