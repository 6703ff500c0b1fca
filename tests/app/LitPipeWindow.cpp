// Probes the real context once per test and builds the pipes the gl tests look at.
#include "LitPipeWindow.h"

#include "app/AppState.h"
#include "app/Capabilities.h"
#include "app/PipeBuffers.h"
#include "app/Scene.h"
#include "geometry/Shapes.h"

const char* const everythingSupported = "Video card supports GL_ARB_vertex_buffer_object.\n"
                                        "Video card supports GLSL.\n"
                                        "Video card supports GL_ARB_explicit_uniform_location.\n";

void LitPipeWindowTest::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(AppWindowTest::SetUp());
    StdoutCapture output;
    app::probeCapabilities();
    ASSERT_EQ(output.text(), everythingSupported);
}

void showPipeOf(int contourCount)
{
    // The demo's own spiral when contourCount is its 300 points.
    app::pipe.set(demoSpiralPath(contourCount), app::circle);
    app::animating = false;
    StdoutCapture timings;
    app::updateVbo();
}
