// Mesh files read as they are written, nothing welded or repaired: what a program that trusts
// the indices sees. STL has no indices, so its corners are joined by exact position.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace meshtool
{

using Point = std::array<double, 3>;

struct MeshFile
{
    std::vector<Point> positions;
    std::vector<std::array<std::uint64_t, 3>> faces; // their corners' positions
    // Each face's corners' normals and texture coordinates (u, v, 0) where the file has them:
    // OBJ's vn and vt, PLY's vertex or face properties, STL's facet normal on every corner.
    std::vector<std::array<Point, 3>> normals;
    std::vector<std::array<Point, 3>> textures;
};

// By OUT's extension; binary or text, as the file itself says. Throws std::runtime_error on
// anything it cannot read.
MeshFile readMeshFile(const std::filesystem::path& path);

// What the faces make by index alone.
struct Topology
{
    std::size_t repeatedEdges = 0;   // a directed edge in more than one face
    std::size_t parts = 0;           // sets of faces joined by shared edges
    std::size_t sharedPositions = 0; // vertices on the position of another one
    // Directed edges that no face runs the other way: a closed solid has none.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> boundary;
};

Topology topologyOf(const MeshFile& mesh);

} // namespace meshtool
