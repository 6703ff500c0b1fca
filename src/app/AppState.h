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

// Plain globals in sections, defined in this order in AppState.cpp with their initial values;
// initSharedMem gives the working ones.

// ---- Scene and animation -------------------------------------------------------------------
extern Timer t1; // updateVbo's two uploads, timed once per growth cycle
extern Timer t2;
extern std::vector<Vector3> path;   // the spiral the pipe grows along
extern std::vector<Vector3> circle; // the pipe's cross-section
extern Pipe pipe;
extern int currIndex; // index in path of the newest point the pipe holds
extern bool animating;

// ---- Camera and mouse ----------------------------------------------------------------------
extern float cameraAngleX; // degrees
extern float cameraAngleY; // degrees
extern float cameraDistance;
extern Matrix4 matrixModelView; // the camera of the last frame drawPipe drew
extern float mouseX;
extern float mouseY;
extern bool mouseLeftDown;
extern bool mouseRightDown;

// ---- Window --------------------------------------------------------------------------------
extern int screenWidth;
extern int screenHeight;
extern Matrix4 matrixProjection; // follows the window's size
extern int drawMode;             // 0 fill, 1 wireframe, 2 points
extern void* font;               // freeglut bitmap font handle

// ---- Capabilities and GL names -------------------------------------------------------------
extern bool vboSupported;
extern GLuint vboId;
extern GLuint iboId;
extern bool glslSupported;
extern bool uniformLocationSupported;
extern GLuint progId1;
extern GLuint progId2;

// ---- Shader locations ----------------------------------------------------------------------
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

// ---- Shader sources ------------------------------------------------------------------------
// Plain pointers, so a test can hand initGLSL a broken text; defined in ShaderSources.cpp.
extern const char* vsSource1;
extern const char* fsSource1;
extern const char* vsSource2;
extern const char* fsSource2;

} // namespace app
