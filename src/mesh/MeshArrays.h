// A tube held in memory as flat arrays instead of a file, for callers that take the mesh itself
// (the Python module): the vertices and faces PLY writes, one vertex a position.
#pragma once

#include "mesh/MeshWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MeshArrays
{
    std::vector<float> positions;     // x, y, z a vertex
    std::vector<float> normals;       // the mean of the surfaces that meet at each vertex
    std::vector<std::uint32_t> faces; // 3 vertices a triangle, counter-clockwise from outside
    std::vector<float> texcoords;     // with uv: u, v at each corner of each face, 6 a triangle
};

// A writer that fills `arrays`, each reserved to its size at begin(), which throws
// FormatLimitError for a mesh whose vertices 32-bit indices cannot count.
std::unique_ptr<MeshWriter> makeArraysWriter(MeshArrays& arrays, const TubeShape& shape, bool uv);
