// The demo in a browser page: WebGL draws the same pictures as the desktop's fixed function,
// from the flat and the lit program, and Escape stops the page's loop.
#define GL_GLEXT_PROTOTYPES
#include "app/AppState.h"
#include "app/BrowserFlat.h"
#include "app/EsShaderText.h"
#include "app/Overlay.h"
#include "app/PipeDrawing.h"
#include "app/Platform.h"
#include "app/Window.h"
#include "geometry/StripIndices.h"

#include <GL/glext.h>
#include <emscripten/emscripten.h>
#include <iostream>

namespace app
{

namespace
{

constexpr GLfloat pathLineColour[] = {1, 0.5f, 0, 1};
constexpr GLfloat pathPointColour[] = {0, 1, 1, 1};
constexpr GLfloat pathLineWidth = 2; // WebGL draws 1 pixel wide at most
constexpr GLfloat pathPointSize = 5;
constexpr GLfloat pipePointSize = 1;

GLenum polygonMode = GL_FILL;
bool polygonModeExtension = false;
// The wireframe's lines where the browser has no polygon mode.
GLuint edgeBuffer = 0;

// WEBGL_polygon_mode is newer than Emscripten 3.1.6, so the page's context is asked for it.
EM_JS(int, enablePolygonModeExtension, (), {
    Module.polygonModeExtension = Module.ctx.getExtension('WEBGL_polygon_mode');
    return Module.polygonModeExtension ? 1 : 0;
});

// Its LINE_WEBGL and FILL_WEBGL are GL_LINE's and GL_FILL's values.
EM_JS(void, polygonModeThroughExtension, (int mode),
      { Module.polygonModeExtension.polygonModeWEBGL(Module.ctx.FRONT_AND_BACK, mode); });

void drawPath()
{
    // Off for the path, as on the desktop: the pipe drawn next covers it where it is in front.
    glDisable(GL_DEPTH_TEST);
    const int count = pipe.getPathCount();
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        points.push_back(pipe.getPathPoint(i));
    }
    const Matrix4 modelViewProjection = matrixProjection * cameraModelView();
    glLineWidth(pathLineWidth);
    drawFlat(GL_LINE_STRIP, points, modelViewProjection, pathLineColour, pipePointSize);
    drawFlat(GL_POINTS, points, modelViewProjection, pathPointColour, pathPointSize);
    glEnable(GL_DEPTH_TEST);
}

// Every triangle's edges as lines: what GL_LINE shows of the strip.
void drawEdges(const PipeBufferLayout& layout)
{
    const std::vector<std::uint32_t> edges =
        stripEdgeIndices(buildStripIndices(layout.contourCount, layout.pointCount));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(edges.size() * sizeof(std::uint32_t)), edges.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_LINES, static_cast<GLsizei>(edges.size()), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
}

} // namespace

void initGL()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClearDepthf(1.0f);
    glDepthFunc(GL_LEQUAL);

    createFlatBuffer();
    glGenBuffers(1, &edgeBuffer);
    polygonModeExtension = enablePolygonModeExtension() != 0;
}

// The programs take the projection per drawing.
void loadProjection() {}

void setPolygonMode(GLenum mode)
{
    polygonMode = mode;
}

void drawScene()
{
    drawPath();
    if (glslSupported)
    {
        drawPipe();
    }
    showInfo();
}

void drawPipeElements(const PipeBufferLayout& layout)
{
    const GLsizei count = static_cast<GLsizei>(layout.indexCount());
    glUniform1f(glGetUniformLocation(progId2, "pointSize"), pipePointSize);
    if (polygonMode == GL_POINT)
    {
        // The strip's vertices in its own order, as GL_POINT draws its triangles' corners.
        glDrawElements(GL_POINTS, count, GL_UNSIGNED_INT, nullptr);
    }
    else if (polygonMode == GL_LINE && !polygonModeExtension)
    {
        drawEdges(layout);
    }
    else if (polygonMode == GL_LINE)
    {
        polygonModeThroughExtension(GL_LINE);
        glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_INT, nullptr);
        polygonModeThroughExtension(GL_FILL);
    }
    else
    {
        glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_INT, nullptr);
    }
}

std::string shaderText(const char* desktopText, GLenum shaderType)
{
    return esShaderText(desktopText, shaderType);
}

void endProgram()
{
    // A page cannot close itself: the loop stops, and the page stays as it was left.
    std::cout << "ESCAPE: the program has stopped; reload the page to start it again." << std::endl;
    destroyFlatBuffer();
    glDeleteBuffers(1, &edgeBuffer);
    edgeBuffer = 0;
    emscripten_force_exit(0);
}

} // namespace app
