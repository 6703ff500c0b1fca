// Draws the lit pipe from its buffers, under the same camera as the path it surrounds.
#include "app/PipeDrawing.h"

#include "app/AppState.h"
#include "gl/glExtension.h"

#include <cstdint>

namespace app
{

namespace
{

constexpr GLint componentsPerVector = 3;

// The model-view's rotation alone: the shader multiplies normals with w = 1, so the
// translation has to go.
Matrix4 normalMatrixOf(const Matrix4& modelView)
{
    Matrix4 normal = modelView;
    normal[12] = 0;
    normal[13] = 0;
    normal[14] = 0;
    normal[15] = 1;
    return normal;
}

const void* bufferOffset(std::uintptr_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

void drawPipe()
{
    // Without buffer objects there is nothing to draw from, and their entry points may be null.
    if (!glslSupported || !vboSupported)
        return;
    const GLsizei contourCount = pipe.getContourCount();
    // No ring 0 to take the point count from.
    if (contourCount == 0)
        return;
    const GLsizei pointCount = static_cast<GLsizei>(pipe.getContour(0).size());
    const std::uintptr_t normalsOffset = sizeof(GLfloat) * componentsPerVector *
                                         static_cast<std::uintptr_t>(contourCount) *
                                         static_cast<std::uintptr_t>(pointCount);

    matrixModelView =
        Matrix4().rotateY(cameraAngleY).rotateX(cameraAngleX).translate(0, 0, -cameraDistance);
    const Matrix4 modelViewProjection = matrixProjection * matrixModelView;
    const Matrix4 normalMatrix = normalMatrixOf(matrixModelView);

    pglUseProgram(progId2);
    glBindTexture(GL_TEXTURE_2D, 0);
    pglEnableVertexAttribArray(attribVertexPosition);
    pglEnableVertexAttribArray(attribVertexNormal);
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    pglVertexAttribPointer(attribVertexPosition, componentsPerVector, GL_FLOAT, GL_FALSE, 0,
                           bufferOffset(0));
    pglVertexAttribPointer(attribVertexNormal, componentsPerVector, GL_FLOAT, GL_FALSE, 0,
                           bufferOffset(normalsOffset));
    pglUniformMatrix4fv(uniformMatrixModelView, 1, GL_FALSE, matrixModelView.data());
    pglUniformMatrix4fv(uniformMatrixModelViewProjection, 1, GL_FALSE, modelViewProjection.data());
    pglUniformMatrix4fv(uniformMatrixNormal, 1, GL_FALSE, normalMatrix.data());
    pglUniform1i(uniformMap0, 0);
    pglUniform1i(uniformTextureUsed, 0);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);

    glDrawElements(GL_TRIANGLE_STRIP, 2 * pointCount * (contourCount - 1), GL_UNSIGNED_INT,
                   bufferOffset(0));

    pglDisableVertexAttribArray(attribVertexPosition);
    pglDisableVertexAttribArray(attribVertexNormal);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    pglUseProgram(0);
}

bool pipeDrawingEntryPointsLoaded()
{
    return pglUseProgram && pglEnableVertexAttribArray && pglDisableVertexAttribArray &&
           pglVertexAttribPointer && pglUniformMatrix4fv && pglUniform1i;
}

} // namespace app
