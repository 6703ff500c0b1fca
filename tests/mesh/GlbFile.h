// A small reader of the .glb files the mesh tool writes: the container's lengths checked, the
// JSON chunk parsed, the one primitive's positions, normals and triangles read from the binary
// chunk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace meshtool
{

// A JSON value; a missing member or item reads as null.
struct Json
{
    enum class Kind
    {
        null,
        boolean,
        number,
        string,
        array,
        object
    };
    Kind kind = Kind::null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t index) const;
    std::uint64_t count() const { return static_cast<std::uint64_t>(number); }
};

// Throws std::runtime_error on text that is no JSON.
Json parseJson(const std::string& text);

struct GlbMesh
{
    Json gltf;
    std::uint64_t jsonChunkBytes = 0;
    // As stored: floats, or the quantised integers (the node's transform left out).
    std::vector<std::array<double, 3>> positions;
    std::vector<std::array<double, 3>> normals; // one a vertex, as stored
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::uint64_t indexBytes = 0; // 2 or 4
};

// Throws std::runtime_error saying what is wrong with the container or the primitive.
GlbMesh readGlb(const std::filesystem::path& file);

// What welding the vertices by position leaves: edges used by one triangle only, by two in the
// same direction, and by more than two; and the volume enclosed, positive when faces point out.
struct Welded
{
    std::uint64_t openEdges = 0;
    std::uint64_t misturnedEdges = 0;
    std::uint64_t overusedEdges = 0;
    double volume = 0;
};
// With `weld` false every vertex stands alone, as a reader that welds nothing sees the mesh.
Welded weldByPosition(const GlbMesh& mesh, bool weld = true);

} // namespace meshtool
