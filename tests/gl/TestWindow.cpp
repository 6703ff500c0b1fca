// Opens a window on the test's display without the demo's own window code.
#include "TestWindow.h"

#include <GL/freeglut.h>

namespace
{
int windowId = 0;
}

void openTestWindow()
{
    if (windowId != 0)
    {
        return;
    }
    char programName[] = "glext_tests";
    char* argv[] = {programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    windowId = glutCreateWindow(programName);
}

void closeTestWindow()
{
    if (windowId == 0)
    {
        return;
    }
    glutDestroyWindow(windowId);
    glutExit();
    windowId = 0;
}
