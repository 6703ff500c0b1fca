// The oracle on GLX.
#include "WindowSystemOracle.h"

#include <GL/glx.h>

// Answers come straight from GLX, so a context must be current; a non-null address does not prove
// support.
std::vector<std::string> windowSystemNames()
{
    Display* display = glXGetCurrentDisplay();
    return namesIn(glXQueryExtensionsString(display, DefaultScreen(display)));
}

EntryPointAddress windowSystemAddress(const std::string& name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name.c_str()));
}
