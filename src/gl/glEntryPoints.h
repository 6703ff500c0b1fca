// The process-wide GL entry-point pointers, one per entry point, named "p" plus its name.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#ifdef _WIN32
#include <GL/wglext.h>
#endif

// Null until the registry's construction loads the groups the context lists. Some window systems
// hand out an address for any name, so a non-null pointer is no proof of support: ask the registry
// as well.
#define ENTRY_POINT(extension, name, type) extern type p##name;
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT

#ifdef _WIN32
// In no group: set, null or not, while the registry reads the window system's names.
extern PFNWGLGETEXTENSIONSSTRINGARBPROC pwglGetExtensionsStringARB;
#endif
