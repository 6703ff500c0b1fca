// Initial values of the demo's shared state; initSharedMem gives the working ones.
#include "app/AppState.h"

#include <GL/freeglut.h>

namespace app
{

// ---- Scene and animation -------------------------------------------------------------------
// The timers first: built before path, circle and pipe, and destroyed after them.
Timer t1;
Timer t2;
std::vector<Vector3> path;
std::vector<Vector3> circle;
Pipe pipe;
int currIndex = 0;
bool animating = true;

// ---- Camera and mouse ----------------------------------------------------------------------
float cameraAngleX = 0;
float cameraAngleY = 0;
float cameraDistance = 15.0f;
Matrix4 matrixModelView;
float mouseX = 0;
float mouseY = 0;
bool mouseLeftDown = false;
bool mouseRightDown = false;

// ---- Window --------------------------------------------------------------------------------
int screenWidth = 0;
int screenHeight = 0;
Matrix4 matrixProjection;
int drawMode = 0;
void* font = GLUT_BITMAP_8_BY_13;

// ---- Capabilities and GL names -------------------------------------------------------------
bool vboSupported = false;
GLuint vboId = 0;
GLuint iboId = 0;
bool glslSupported = false;
bool uniformLocationSupported = false;
GLuint progId1 = 0;
GLuint progId2 = 0;

// ---- Shader locations ----------------------------------------------------------------------
GLint uniformMatrixModelView = 0;
GLint uniformMatrixModelViewProjection = 0;
GLint uniformMatrixNormal = 0;
GLint uniformLightPosition = 0;
GLint uniformLightAmbient = 0;
GLint uniformLightDiffuse = 0;
GLint uniformLightSpecular = 0;
GLint uniformMaterialAmbient = 0;
GLint uniformMaterialDiffuse = 0;
GLint uniformMaterialSpecular = 0;
GLint uniformMaterialShininess = 0;
GLint uniformMap0 = 0;
GLint uniformTextureUsed = 0;
GLint attribVertexPosition = 0;
GLint attribVertexNormal = 0;
GLint attribVertexTexCoord = 0;

// ---- Shader sources: in ShaderSources.cpp --------------------------------------------------

} // namespace app
