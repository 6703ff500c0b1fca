// The one triangle strip that stitches a tube's rings together, shared by the demo's index
// buffer and the figure that explains it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Two per point of every segment between consecutive rings; none for fewer than two rings.
std::size_t stripIndexCount(std::size_t ringCount, std::size_t pointCount);

// The rings' points numbered ring after ring, pointCount to a ring. For each segment s and point
// j: (s + 1) * pointCount + j on the next ring, then s * pointCount + j on this one. The strip
// runs on from one segment into the next without a restart.
std::vector<std::uint32_t> buildStripIndices(std::size_t ringCount, std::size_t pointCount);

// The sides of every triangle of a strip as pairs of indices for lines, a side two neighbours in
// the strip share once: what a wireframe of the strip draws. None for fewer than three indices.
std::vector<std::uint32_t> stripEdgeIndices(const std::vector<std::uint32_t>& strip);
