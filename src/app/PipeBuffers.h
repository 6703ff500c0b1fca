// The pipe's vertex and index buffers: made at start-up, rebuilt on every animation step,
// deleted at exit, and the layout the drawing reads them by.
#pragma once

#include "geometry/StripIndices.h"

#include <cstddef>

class Pipe;

namespace app
{

// Where the pipe's rings lie in the two buffers. The vertex buffer holds every ring's positions,
// then every ring's normals, 3 floats a point; the index buffer one triangle strip of 32-bit
// indices, buildStripIndices' over the rings.
struct PipeBufferLayout
{
    // Both 0 for a pipe without rings: there is no ring 0 to count the points of.
    static PipeBufferLayout of(const Pipe& pipe);

    std::size_t ringBytes() const { return bytesPerVector * pointCount; }
    // A ring's bytes from the start of its block, the positions' or the normals'.
    std::size_t ringOffset(std::size_t ring) const { return ringBytes() * ring; }
    std::size_t normalsOffset() const { return ringOffset(contourCount); }
    std::size_t vertexBytes() const { return 2 * normalsOffset(); }
    std::size_t indexCount() const { return stripIndexCount(contourCount, pointCount); }

    static constexpr std::size_t floatsPerVector = 3;
    static constexpr std::size_t bytesPerVector = floatsPerVector * sizeof(float);

    std::size_t contourCount = 0;
    std::size_t pointCount = 0;
};

// Each of these does nothing without buffer-object support.

// Generates the names vboId and iboId.
void createPipeBuffers();
// Uploads every ring's positions, then every ring's normals, to vboId, and one triangle
// strip over all segments to iboId. Prints the upload times when the pipe is complete.
void updateVbo();
// Deletes both buffers while their context is current, and sets both names back to 0 either way.
void destroyPipeBuffers();

// True when every entry point of the three functions above was loaded with its extension group.
bool pipeBufferEntryPointsLoaded();

} // namespace app
