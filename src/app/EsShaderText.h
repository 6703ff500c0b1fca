// The GLSL ES 1.00 form of a desktop shader text, as WebGL compiles it.
#pragma once

#include <GL/gl.h>
#include <string>

namespace app
{

// The version line becomes "#version 100" followed by a float precision, the highest the
// fragment stage has; a vertex shader also writes gl_PointSize from a uniform `pointSize`,
// since points have no size of their own there. Everything else is kept byte for byte. A text
// without a version line gets the new lines at its start.
std::string esShaderText(const std::string& desktopText, GLenum shaderType);

} // namespace app
