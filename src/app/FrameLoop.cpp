// Paces the frames and grows the pipe by one path point per displayed frame.
#include "app/FrameLoop.h"

#include "app/AppState.h"
#include "app/PipeBuffers.h"
#include "app/Platform.h"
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
    drawScene();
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

} // namespace app
