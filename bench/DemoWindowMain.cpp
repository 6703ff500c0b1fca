// Entry point of the GL benchmarks: a private Xvfb and the demo's window and GL set-up, as the
// demo's main makes them, then the benchmarks; the GL's name goes into the report's context.
#include "DemoWindow.h"
#include "DiscardedStdout.h"
#include "XvfbServer.h"
#include "app/AppState.h"
#include "app/Capabilities.h"
#include "app/Scene.h"
#include "app/Window.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <iostream>
#include <string>

namespace
{

// False when the context lacks what the pipe is drawn with: there would be nothing to measure.
bool openProbedDemoWindow(const char* program)
{
    DiscardedStdout quiet;
    openDemoWindow(program);
    app::probeCapabilities();
    // The event loop is never entered: the first reshape is called as the windowing library
    // would call it when the window is shown.
    app::reshapeCB(app::screenWidth, app::screenHeight);
    return app::vboSupported && app::glslSupported;
}

std::string glString(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    XvfbServer display;
    const std::string error = display.start();
    if (!error.empty())
    {
        std::cerr << error << '\n';
        return 1;
    }
    if (!openProbedDemoWindow(argv[0]))
    {
        std::cerr << "the GL context offers no buffer objects or GLSL: nothing to measure\n";
        return 1;
    }
    benchmark::AddCustomContext("gl_renderer", glString(GL_RENDERER));
    benchmark::AddCustomContext("gl_version", glString(GL_VERSION));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app::clearSharedMem();
    // Leaves the display before its server goes away.
    glutExit();
    return 0;
}
