// The window-system operations on WGL.
#include "gl/glEntryPoints.h"
#include "gl/glPlatform.h"

#include <windows.h>

bool glPlatform::hasCurrentContext()
{
    return wglGetCurrentContext() != nullptr;
}

// wglGetProcAddress answers null for a name the context does not offer, and for the GL 1.1
// functions, which opengl32 exports itself.
EntryPointAddress glPlatform::lookUpEntryPoint(const char* name)
{
    // A PROC is a function pointer of another type; converting it to void (*)() is the one
    // conversion -Wcast-function-type accepts.
    return reinterpret_cast<EntryPointAddress>(wglGetProcAddress(name));
}

const char* glPlatform::windowSystemExtensions()
{
    const HDC deviceContext = wglGetCurrentDC();
    pwglGetExtensionsStringARB = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        lookUpEntryPoint("wglGetExtensionsStringARB"));
    if (pwglGetExtensionsStringARB == nullptr || deviceContext == nullptr)
    {
        return nullptr;
    }
    return pwglGetExtensionsStringARB(deviceContext);
}
