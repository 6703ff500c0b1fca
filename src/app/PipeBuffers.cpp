// Copies the pipe's rings into its vertex buffer and stitches them into one triangle strip.
#include "app/PipeBuffers.h"

#include "app/AppState.h"
#include "gl/glExtension.h"

#include <cstddef>
#include <iostream>
#include <vector>

namespace app
{

namespace
{

// The path's length: the upload times are printed once per growth cycle, at its end.
constexpr std::size_t timedContourCount = 300;
constexpr std::size_t floatsPerVector = 3;
constexpr std::size_t bytesPerVector = floatsPerVector * sizeof(GLfloat);

using Rings = std::vector<std::vector<Vector3>>;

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

// Each pair joins point j of the next ring to point j of this one; the strip runs on from one
// segment into the next without a restart. Written into a list sized once, since a push_back per
// index cost five times as much.
std::vector<GLuint> buildStripIndices(std::size_t contourCount, std::size_t pointCount)
{
    if (contourCount < 2)
        return {};
    std::vector<GLuint> indices(2 * pointCount * (contourCount - 1));
    for (std::size_t at = 0, first = 0; at < indices.size(); at += 2, ++first)
    {
        indices[at] = static_cast<GLuint>(first + pointCount);
        indices[at + 1] = static_cast<GLuint>(first);
    }
    return indices;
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

void updateVbo()
{
    if (!vboSupported)
        return;
    const Rings& contours = pipe.getContours();
    const Rings& normals = pipe.getNormals();
    // An empty pipe has no ring 0 to take the point count from, and nothing to show.
    if (contours.empty())
        return;
    const std::size_t contourCount = contours.size();
    const std::size_t pointCount = pipe.getContour(0).size();
    const bool timed = contourCount == timedContourCount;
    const std::size_t ringBytes = bytesPerVector * pointCount;
    const std::size_t normalsOffset = ringBytes * contourCount;
    std::vector<GLfloat> vertices(2 * floatsPerVector * contourCount * pointCount, 0.0f);

    // Method 1: one upload of a prepared array.
    if (timed)
        t1.start();
    packVertices(contours, normals, pointCount, vertices);
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    uploadWhole(vertices);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (timed)
    {
        t1.stop();
        std::cout << "BUFFER SIZE: " << 2 * normalsOffset << " bytes" << std::endl;
        std::cout << "CASE 1: " << t1.getElapsedTimeInMilliSec() << " ms" << std::endl;
        t2.start();
    }

    // Method 2: the same bytes again, then ring by ring over them.
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    uploadWhole(vertices);
    for (std::size_t i = 0; i < contourCount; ++i)
    {
        pglBufferSubData(GL_ARRAY_BUFFER, byteSize(ringBytes * i), byteSize(ringBytes),
                         contours[i].data());
        pglBufferSubData(GL_ARRAY_BUFFER, byteSize(normalsOffset + ringBytes * i),
                         byteSize(ringBytes), normals[i].data());
    }
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    if (timed)
    {
        t2.stop();
        std::cout << "CASE 2: " << t2.getElapsedTimeInMilliSec() << " ms" << std::endl;
    }

    const std::vector<GLuint> indices = buildStripIndices(contourCount, pointCount);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
    pglBufferData(GL_ELEMENT_ARRAY_BUFFER, byteSize(indices.size() * sizeof(GLuint)),
                  indices.empty() ? nullptr : indices.data(), GL_DYNAMIC_DRAW);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool pipeBufferEntryPointsLoaded()
{
    return pglBindBuffer && pglBufferData && pglBufferSubData;
}

} // namespace app
