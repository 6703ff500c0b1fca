// One-colour drawing with the flat program in the browser: the path and the overlay's pixels.
#pragma once

#include "math/Matrices.h"
#include "math/Vectors.h"

#include <GL/gl.h>
#include <vector>

namespace app
{

// The buffer the points are uploaded to, made with the GL state and deleted at Escape.
void createFlatBuffer();
void destroyFlatBuffer();
// Draws the points as primitive in colour (RGBA), points pointSize pixels wide; nothing when the
// flat program was not built.
void drawFlat(GLenum primitive, const std::vector<Vector3>& points,
              const Matrix4& modelViewProjection, const GLfloat colour[4], GLfloat pointSize);

} // namespace app
