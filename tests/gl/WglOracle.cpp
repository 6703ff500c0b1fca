// The oracle on WGL.
#include "WindowSystemOracle.h"

#include <GL/gl.h>
#include <GL/wglext.h>
#include <windows.h>

// Asks WGL directly, which needs a current context. The function that returns the names is itself
// looked up first, and without it the list is empty.
std::vector<std::string> windowSystemNames()
{
    const auto extensionsString = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        windowSystemAddress("wglGetExtensionsStringARB"));
    if (extensionsString == nullptr)
    {
        return {};
    }
    return namesIn(extensionsString(wglGetCurrentDC()));
}

EntryPointAddress windowSystemAddress(const std::string& name)
{
    return reinterpret_cast<EntryPointAddress>(wglGetProcAddress(name.c_str()));
}
