// The demo's side of the platform seam: the GL it draws with and how it ends. One file per kind:
// DesktopPlatform.cpp (the fixed function, freeglut) and BrowserPlatform.cpp (WebGL, a page).
#pragma once

#include "app/PipeBuffers.h"

#include <GL/gl.h>
#include <string>

namespace app
{

// Puts matrixProjection in force, once the viewport follows the window.
void loadProjection();
// How the pipe's polygons are drawn from now on: GL_FILL, GL_LINE or GL_POINT.
void setPolygonMode(GLenum mode);
// The frame between the clear and the swap: the path, the pipe while glslSupported, the overlay.
void drawScene();
// The pipe's strip from its bound buffers with the lit program in use, as the polygon mode says.
void drawPipeElements(const PipeBufferLayout& layout);
// The text the GL compiles for a shader written for the desktop.
std::string shaderText(const char* desktopText, GLenum shaderType);
// Escape: the end of the program, its exit handlers run.
[[noreturn]] void endProgram();

} // namespace app
