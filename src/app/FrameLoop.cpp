// Paces the frames and grows the pipe by one path point per displayed frame.
#include "app/FrameLoop.h"

#include "app/AppState.h"
#include "app/Overlay.h"
#include "app/PipeBuffers.h"
#include "app/PipeDrawing.h"
#include "app/Scene.h"

#include <GL/freeglut.h>

namespace app
{

namespace
{

// One step per displayed frame, not per timer tick: there is no catching up.
void advanceAnimation()
{
    ++currIndex;
    if (currIndex < static_cast<int>(path.size()))
    {
        pipe.addPathPoint(path[currIndex]);
    }
    else
    {
        seedPipe();
        currIndex = 0;
    }
    updateVbo();
}

void drawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glPushMatrix();
    drawPath();
    if (glslSupported)
    {
        drawPipe();
    }
    showInfo();
    glPopMatrix();
    glutSwapBuffers();
}

} // namespace

void timerCB(int value)
{
    glutTimerFunc(value, timerCB, value);
    glutPostRedisplay();
}

void displayCB()
{
    if (animating)
    {
        advanceAnimation();
    }
    drawFrame();
}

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

} // namespace app
