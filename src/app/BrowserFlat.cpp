// Draws in one colour with the flat program from a buffer it owns: WebGL has no immediate mode,
// and its core calls are made directly, as nothing else is there to draw with.
#define GL_GLEXT_PROTOTYPES
#include "app/BrowserFlat.h"

#include "app/AppState.h"

#include <GL/glext.h>

namespace app
{

namespace
{

GLuint flatBuffer = 0;

} // namespace

void createFlatBuffer()
{
    glGenBuffers(1, &flatBuffer);
}

void destroyFlatBuffer()
{
    glDeleteBuffers(1, &flatBuffer);
    flatBuffer = 0;
}

void drawFlat(GLenum primitive, const std::vector<Vector3>& points,
              const Matrix4& modelViewProjection, const GLfloat colour[4], GLfloat pointSize)
{
    if (progId1 == 0 || points.empty())
    {
        return;
    }
    glUseProgram(progId1);
    const GLint position = glGetAttribLocation(progId1, "vertexPosition");
    glUniformMatrix4fv(glGetUniformLocation(progId1, "matrixModelViewProjection"), 1, GL_FALSE,
                       modelViewProjection.data());
    glUniform4fv(glGetUniformLocation(progId1, "materialDiffuse"), 1, colour);
    glUniform1f(glGetUniformLocation(progId1, "pointSize"), pointSize);

    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Vector3)),
                 points.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(position);
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(primitive, 0, static_cast<GLsizei>(points.size()));
    glDisableVertexAttribArray(position);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

} // namespace app
