// The demo's entry point: builds the scene, opens the window, probes the GL, runs the loop.
#include "app/Capabilities.h"
#include "app/Scene.h"
#include "app/Window.h"

#include <GL/freeglut.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    app::initSharedMem();
    std::atexit(app::exitCB);
    app::initGLUT(argc, argv);
    app::initGL();
    app::probeCapabilities();
    glutMainLoop();
    return 0;
}
