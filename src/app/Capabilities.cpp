// The start-up's questions to the GL, each answered on one console line.
#include "app/Capabilities.h"

#include "app/AppState.h"
#include "app/PipeBuffers.h"
#include "app/PipeDrawing.h"
#include "app/Shaders.h"
#include "gl/glExtension.h"

#include <iostream>

namespace app
{

namespace
{

void reportSupport(bool supported, const char* capability)
{
    if (supported)
    {
        std::cout << "Video card supports " << capability << "." << std::endl;
    }
    else
    {
        std::cout << "[WARNING] Video card does NOT support " << capability << "." << std::endl;
    }
}

} // namespace

void probeCapabilities()
{
    glExtension& registry = glExtension::getInstance();

    // A window system may hand out an address for any name, so only a loaded group proves an
    // entry point.
    vboSupported =
        registry.isSupported("GL_ARB_vertex_buffer_object") && pipeBufferEntryPointsLoaded();
    createPipeBuffers();
    reportSupport(vboSupported, "GL_ARB_vertex_buffer_object");

    glslSupported = registry.isSupported("GL_ARB_vertex_program") &&
                    registry.isSupported("GL_ARB_fragment_program") && shaderEntryPointsLoaded() &&
                    pipeDrawingEntryPointsLoaded();
    reportSupport(glslSupported, "GLSL");
    if (glslSupported)
    {
        glslSupported = initGLSL();
    }

    uniformLocationSupported = registry.isSupported("GL_ARB_explicit_uniform_location");
    reportSupport(uniformLocationSupported, "GL_ARB_explicit_uniform_location");
}

} // namespace app
