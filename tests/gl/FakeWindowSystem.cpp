// Stands in for glGetString and the GLX operations, so the registry's rules run without a display.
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

const GLubyte* glGetString(GLenum name)
{
    if (name != GL_EXTENSIONS)
    {
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(fakeWindowSystem.glExtensions);
}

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
