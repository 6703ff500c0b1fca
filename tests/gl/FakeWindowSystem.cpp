// Stands in for glGetString and the window system's operations, so the registry's rules run without
// a display.
#include "FakeWindowSystem.h"

#include <GL/gl.h>

FakeWindowSystem fakeWindowSystem;

namespace
{
void offeredEntryPoint() {}
} // namespace

EntryPointAddress offeredAddress()
{
    return &offeredEntryPoint;
}

namespace
{
const GLubyte* fakeGlGetString(GLenum name)
{
    if (name != GL_EXTENSIONS)
    {
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(fakeWindowSystem.glExtensions);
}
} // namespace

#ifdef _WIN32
// The registry calls opengl32's glGetString through its import slot, so the fake fills that slot.
extern "C"
{
    const GLubyte*(APIENTRY* __imp_glGetString)(GLenum) = fakeGlGetString;
}
#else
const GLubyte* glGetString(GLenum name)
{
    return fakeGlGetString(name);
}
#endif

bool glPlatform::hasCurrentContext()
{
    return fakeWindowSystem.glExtensions != nullptr;
}

EntryPointAddress glPlatform::lookUpEntryPoint(const char* name)
{
    fakeWindowSystem.lookedUp.emplace_back(name);
    return fakeWindowSystem.missingEntryPoints.count(name) ? nullptr : offeredAddress();
}

const char* glPlatform::windowSystemExtensions()
{
    return fakeWindowSystem.windowSystemExtensions;
}
