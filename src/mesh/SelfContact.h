// Where a tube comes within reach of itself: pairs of segments nearer than the sum of their
// radii that lie more than pi radii apart along the path, found on a uniform grid.
#pragma once

#include "mesh/SweepPath.h"

#include <cstddef>
#include <vector>

struct SegmentContact
{
    std::size_t first, second; // the segments, each by the point it starts at; first < second
    double distance;           // between the two segments
};

// About as many segments as the search holds in its grid at once, a slab of the path's cells
// at a time: some 1.5 MB.
constexpr std::size_t defaultSlabSegments = std::size_t(1) << 16;

// Paths of up to this many segments are searched by sorting their segments' boxes: for a few
// hundred, quicker than a grid is to set up.
constexpr std::size_t defaultSweptSegments = 256;

// Every such pair, in order of `first` then `second`, in time linear in the path's length and
// the number of pairs for paths whose segments are not much longer than their spacing; the
// segments' look-ups shared among `threads` threads (0: one a core). Paths of no more than
// `sweptSegments` segments are searched by their boxes on the calling thread.
std::vector<SegmentContact> findSelfContacts(const SweepPath& path, bool closed,
                                             unsigned threads = 1,
                                             std::size_t slabSegments = defaultSlabSegments,
                                             std::size_t sweptSegments = defaultSweptSegments);
