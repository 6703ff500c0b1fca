// The demo on the desktop: the fixed function draws the path and sets the state, freeglut's
// bitmap font the overlay, and Escape ends the process.
#include "app/AppState.h"
#include "app/Overlay.h"
#include "app/PipeDrawing.h"
#include "app/Platform.h"
#include "app/Window.h"

#include <GL/freeglut.h>
#include <cstdlib>

namespace app
{

namespace
{

// GL_LIGHT0: a white directional light from the viewer's side, fixed to the eye.
void initLights()
{
    const GLfloat ambient[] = {0, 0, 0, 1};
    const GLfloat diffuse[] = {1, 1, 1, 1};
    const GLfloat specular[] = {1, 1, 1, 1};
    // w = 0: directional. Set under the identity model-view, so it stays fixed to the eye.
    const GLfloat position[] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
}

// The pipe's path as orange segments and cyan points, under the camera.
void drawPath()
{
    // Off for the path: it writes no depth, so the pipe drawn next covers it where it is in
    // front.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);

    glPushMatrix();
    glTranslatef(0, 0, -cameraDistance);
    glRotatef(cameraAngleX, 1, 0, 0);
    glRotatef(cameraAngleY, 0, 1, 0);

    const int count = pipe.getPathCount();
    glColor3f(1, 0.5f, 0);
    glLineWidth(2);
    glBegin(GL_LINES);
    for (int i = 0; i + 1 < count; ++i)
    {
        glVertex3fv(&pipe.getPathPoint(i).x);
        glVertex3fv(&pipe.getPathPoint(i + 1).x);
    }
    glEnd();

    glColor3f(0, 1, 1);
    glPointSize(5);
    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i)
    {
        glVertex3fv(&pipe.getPathPoint(i).x);
    }
    glEnd();
    glPointSize(1);

    glPopMatrix();

    // Enabled, not restored: the pipe is always drawn lit and depth-tested.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

} // namespace

void initGL()
{
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);

    initLights();
}

void loadProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(matrixProjection.data());
    // Every frame starts from the identity; the camera is applied per drawing.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setPolygonMode(GLenum mode)
{
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void drawScene()
{
    glPushMatrix();
    drawPath();
    if (glslSupported)
    {
        drawPipe();
    }
    showInfo();
    glPopMatrix();
}

void drawPipeElements(const PipeBufferLayout& layout)
{
    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(layout.indexCount()), GL_UNSIGNED_INT,
                   nullptr);
}

std::string shaderText(const char* desktopText, GLenum)
{
    return desktopText;
}

void endProgram()
{
    // The exit handlers release the buffers while the context still exists.
    std::exit(0);
}

} // namespace app
