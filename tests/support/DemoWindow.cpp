// Opens the demo's window as its main does, without the event loop, and waits for it to show.
#include "DemoWindow.h"

#include "app/Scene.h"
#include "app/Window.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <chrono>
#include <string>
#include <thread>

namespace
{

bool windowIsViewable()
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(glXGetCurrentDisplay(), glXGetCurrentDrawable(), &attributes) &&
           attributes.map_state == IsViewable;
}

} // namespace

int openDemoWindow(const char* programName)
{
    // A command line of the program's name alone, kept for as long as freeglut may look at it.
    static std::string name;
    static char* argv[] = {nullptr, nullptr};
    name = programName;
    argv[0] = name.data();
    app::initSharedMem();
    const int windowId = app::initGLUT(1, argv);
    app::initGL();
    return windowId;
}

bool waitUntilDemoWindowShown()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!windowIsViewable() && std::chrono::steady_clock::now() < deadline)
    {
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return windowIsViewable();
}
