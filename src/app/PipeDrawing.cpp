// Draws the lit pipe from its buffers, under the same camera as the path it surrounds.
#include "app/PipeDrawing.h"

#include "app/AppState.h"
#include "app/PipeBuffers.h"
#include "app/Platform.h"
#include "gl/glExtension.h"

#include <cstdint>

namespace app
{

namespace
{

constexpr GLint componentsPerVector = static_cast<GLint>(PipeBufferLayout::floatsPerVector);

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
    {
        return;
    }
    const PipeBufferLayout layout = PipeBufferLayout::of(pipe);
    // A pipe without rings has no buffers filled for it.
    if (layout.contourCount == 0)
    {
        return;
    }

    matrixModelView = cameraModelView();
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
                           bufferOffset(layout.normalsOffset()));
    pglUniformMatrix4fv(uniformMatrixModelView, 1, GL_FALSE, matrixModelView.data());
    pglUniformMatrix4fv(uniformMatrixModelViewProjection, 1, GL_FALSE, modelViewProjection.data());
    pglUniformMatrix4fv(uniformMatrixNormal, 1, GL_FALSE, normalMatrix.data());
    pglUniform1i(uniformMap0, 0);
    pglUniform1i(uniformTextureUsed, 0);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);

    drawPipeElements(layout);

    pglDisableVertexAttribArray(attribVertexPosition);
    pglDisableVertexAttribArray(attribVertexNormal);
    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    pglUseProgram(0);
}

Matrix4 cameraModelView()
{
    return Matrix4().rotateY(cameraAngleY).rotateX(cameraAngleX).translate(0, 0, -cameraDistance);
}

bool pipeDrawingEntryPointsLoaded()
{
    return pglUseProgram && pglEnableVertexAttribArray && pglDisableVertexAttribArray &&
           pglVertexAttribPointer && pglUniformMatrix4fv && pglUniform1i;
}

} // namespace app
