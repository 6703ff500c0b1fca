/* freeglut's header in the browser: Emscripten's GLUT is freeglut's standard part alone. */
#pragma once
#include <GL/freeglut_std.h>
