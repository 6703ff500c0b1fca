// The window-system operations in the browser: Emscripten's WebGL context.
#include "gl/glPlatform.h"

#include <emscripten/html5_webgl.h>
#include <string>

// Emscripten's lookup of WebGL entry points by their core names; its headers do not declare it.
extern "C" void* emscripten_GetProcAddress(const char* name);

namespace
{

struct Capability
{
    const char* name;           // as the registry asks for it, and as its entry points load
    const char* webglExtension; // what WebGL 1 needs for it besides its core, or null
};

// WebGL has buffer objects and vertex and fragment shaders in core; what it lacks, such as
// explicit uniform locations, is not listed. The pipe's index buffer holds 32-bit indices, which
// WebGL 1 draws only with OES_element_index_uint: without it buffer objects are of no use.
constexpr Capability capabilities[] = {
    {"GL_ARB_vertex_buffer_object", "OES_element_index_uint"},
    {"GL_ARB_vertex_program", nullptr},
    {"GL_ARB_fragment_program", nullptr},
    {"GL_ARB_shader_objects", nullptr},
    {"GL_ARB_vertex_shader", nullptr},
    {"GL_ARB_fragment_shader", nullptr},
};

} // namespace

bool glPlatform::hasCurrentContext()
{
    return emscripten_webgl_get_current_context() != 0;
}

EntryPointAddress glPlatform::lookUpEntryPoint(const char* name)
{
    return reinterpret_cast<EntryPointAddress>(emscripten_GetProcAddress(name));
}

const char* glPlatform::windowSystemExtensions()
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (context == 0)
    {
        return nullptr;
    }
    // Kept after the call: the registry reads the string once it has it.
    static std::string names;
    names.clear();
    for (const Capability& capability : capabilities)
    {
        if (capability.webglExtension == nullptr ||
            emscripten_webgl_enable_extension(context, capability.webglExtension) == EM_TRUE)
        {
            names += capability.name;
            names += ' ';
        }
    }
    return names.c_str();
}
