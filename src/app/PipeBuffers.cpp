// Owns the pipe's two buffers: makes them, copies the rings into the vertex buffer and
// the strip that stitches them into the index buffer, and deletes them.
#include "app/PipeBuffers.h"

#include "app/AppState.h"
#include "geometry/StripIndices.h"
#include "gl/glExtension.h"
#include "gl/glPlatform.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <vector>

namespace app
{

namespace
{

// The path's length: the upload times are printed once per growth cycle, at its end.
constexpr std::size_t timedContourCount = 300;
constexpr std::size_t floatsPerVector = PipeBufferLayout::floatsPerVector;

using Rings = std::vector<std::vector<Vector3>>;
// The drawing reads the strip as GL_UNSIGNED_INT.
static_assert(sizeof(GLuint) == sizeof(std::uint32_t), "the strip's indices must be GLuints");

// Positions block first, then the normals block, each ring after ring.
void packVertices(const Rings& contours, const Rings& normals, std::size_t pointCount,
                  std::vector<GLfloat>& vertices)
{
    const std::size_t normalsStart = vertices.size() / 2;
    std::size_t at = 0;
    for (std::size_t i = 0; i < contours.size(); ++i)
    {
        for (std::size_t j = 0; j < pointCount; ++j, at += floatsPerVector)
        {
            const Vector3& position = contours[i][j];
            const Vector3& normal = normals[i][j];
            vertices[at] = position.x;
            vertices[at + 1] = position.y;
            vertices[at + 2] = position.z;
            vertices[normalsStart + at] = normal.x;
            vertices[normalsStart + at + 1] = normal.y;
            vertices[normalsStart + at + 2] = normal.z;
        }
    }
}

GLsizeiptr byteSize(std::size_t bytes)
{
    return static_cast<GLsizeiptr>(bytes);
}

void uploadWhole(const std::vector<GLfloat>& vertices)
{
    pglBufferData(GL_ARRAY_BUFFER, byteSize(vertices.size() * sizeof(GLfloat)), vertices.data(),
                  GL_DYNAMIC_DRAW);
}

} // namespace

PipeBufferLayout PipeBufferLayout::of(const Pipe& pipe)
{
    PipeBufferLayout layout;
    if (pipe.getContourCount() > 0)
    {
        layout.contourCount = static_cast<std::size_t>(pipe.getContourCount());
        layout.pointCount = pipe.getContour(0).size();
    }
    return layout;
}

void createPipeBuffers()
{
    if (!vboSupported)
    {
        return;
    }
    pglGenBuffers(1, &vboId);
    pglGenBuffers(1, &iboId);
}

void updateVbo()
{
    if (!vboSupported)
    {
        return;
    }
    const PipeBufferLayout layout = PipeBufferLayout::of(pipe);
    // An empty pipe has nothing to show.
    if (layout.contourCount == 0)
    {
        return;
    }
    const Rings& contours = pipe.getContours();
    const Rings& normals = pipe.getNormals();
    const bool timed = layout.contourCount == timedContourCount;
    std::vector<GLfloat> vertices(layout.vertexBytes() / sizeof(GLfloat), 0.0f);

    // Method 1: one upload of a prepared array.
    if (timed)
    {
        t1.start();
    }
    packVertices(contours, normals, layout.pointCount, vertices);
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    uploadWhole(vertices);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (timed)
    {
        t1.stop();
        std::cout << "BUFFER SIZE: " << layout.vertexBytes() << " bytes" << std::endl;
        std::cout << "CASE 1: " << t1.getElapsedTimeInMilliSec() << " ms" << std::endl;
        t2.start();
    }

    // Method 2: the same bytes again, then ring by ring over them.
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    uploadWhole(vertices);
    const GLsizeiptr ringBytes = byteSize(layout.ringBytes());
    for (std::size_t i = 0; i < layout.contourCount; ++i)
    {
        pglBufferSubData(GL_ARRAY_BUFFER, byteSize(layout.ringOffset(i)), ringBytes,
                         contours[i].data());
        pglBufferSubData(GL_ARRAY_BUFFER, byteSize(layout.normalsOffset() + layout.ringOffset(i)),
                         ringBytes, normals[i].data());
    }
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (timed)
    {
        t2.stop();
        std::cout << "CASE 2: " << t2.getElapsedTimeInMilliSec() << " ms" << std::endl;
    }

    const std::vector<std::uint32_t> indices =
        buildStripIndices(layout.contourCount, layout.pointCount);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
    pglBufferData(GL_ELEMENT_ARRAY_BUFFER, byteSize(indices.size() * sizeof(std::uint32_t)),
                  indices.empty() ? nullptr : indices.data(), GL_DYNAMIC_DRAW);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void destroyPipeBuffers()
{
    if (!vboSupported)
    {
        return;
    }
    // After the window is closed its context is gone: there is nothing left to delete then.
    if (glPlatform::hasCurrentContext() && pglDeleteBuffers != nullptr)
    {
        pglDeleteBuffers(1, &vboId);
        pglDeleteBuffers(1, &iboId);
    }
    iboId = 0;
    vboId = 0;
}

bool pipeBufferEntryPointsLoaded()
{
    return pglGenBuffers && pglDeleteBuffers && pglBindBuffer && pglBufferData && pglBufferSubData;
}

} // namespace app
