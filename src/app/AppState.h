// The demo's shared state: every global that the start-up and the callbacks work through.
#pragma once

#include "geometry/Pipe.h"
#include "math/Matrices.h"
#include "math/Vectors.h"
#include "util/Timer.h"

#include <GL/gl.h>
#include <vector>

// A namespace of its own: a global `pipe` at file scope would clash with POSIX pipe().
namespace app
{

// ---- Shared state, in one block; initial values in AppState.cpp ----------------------------
extern std::vector<Vector3> path;   // the spiral the pipe grows along
extern std::vector<Vector3> circle; // the pipe's cross-section
extern Pipe pipe;
extern int currIndex; // index in path of the newest point the pipe holds
extern bool animating;
extern float cameraAngleX; // degrees
extern float cameraAngleY; // degrees
extern float cameraDistance;
extern float mouseX;
extern float mouseY;
extern bool mouseLeftDown;
extern bool mouseRightDown;
extern int screenWidth;
extern int screenHeight;
extern int drawMode; // 0 fill, 1 wireframe, 2 points
extern void* font;   // freeglut bitmap font handle
extern Matrix4 matrixModelView;
extern Matrix4 matrixProjection;
extern Timer t1;
extern Timer t2;
extern bool vboSupported;
extern GLuint vboId;
extern GLuint iboId;
extern bool glslSupported;
extern bool uniformLocationSupported;
extern GLuint progId1;
extern GLuint progId2;
extern GLint uniformMatrixModelView;
extern GLint uniformMatrixModelViewProjection;
extern GLint uniformMatrixNormal;
extern GLint uniformLightPosition;
extern GLint uniformLightAmbient;
extern GLint uniformLightDiffuse;
extern GLint uniformLightSpecular;
extern GLint uniformMaterialAmbient;
extern GLint uniformMaterialDiffuse;
extern GLint uniformMaterialSpecular;
extern GLint uniformMaterialShininess;
extern GLint uniformMap0;
extern GLint uniformTextureUsed;
extern GLint attribVertexPosition;
extern GLint attribVertexNormal;
extern GLint attribVertexTexCoord;
// Plain pointers, so a test can hand initGLSL a broken text; defined in ShaderSources.cpp.
extern const char* vsSource1;
extern const char* fsSource1;
extern const char* vsSource2;
extern const char* fsSource2;
// ---------------------------------------------------------------------------------------------

} // namespace app
