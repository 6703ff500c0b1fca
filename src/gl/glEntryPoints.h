// The process-wide GL entry-point pointers, one per entry point, named "p" plus its name.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// Null until the registry's construction loads the groups the context lists. GLX hands out an
// address for any name, so a non-null pointer is no proof of support: ask the registry as well.
#define ENTRY_POINT(extension, name, type) extern type p##name;
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT
