// The window-system operations on GLX.
#include "gl/glPlatform.h"

#include <GL/glx.h>

bool glPlatform::hasCurrentContext()
{
    return glXGetCurrentContext() != nullptr;
}

EntryPointAddress glPlatform::lookUpEntryPoint(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

const char* glPlatform::windowSystemExtensions()
{
    Display* display = glXGetCurrentDisplay();
    // No current context means no display. The check has to come before DefaultScreen, a macro
    // that reads through the pointer and would crash on null.
    if (display == nullptr)
    {
        return nullptr;
    }
    return glXQueryExtensionsString(display, DefaultScreen(display));
}
