// Builds the flat and the lit GLSL program and gives the lit one its light and material.
#include "app/Shaders.h"

#include "app/AppState.h"
#include "app/Platform.h"
#include "gl/glExtension.h"

#include <iostream>
#include <string>

namespace app
{

namespace
{

// The GL cuts a longer log to 2047 characters and a terminating zero.
constexpr GLsizei logBufferSize = 2048;

// The shader names stay beside the program because compile status and compile log are asked of
// each shader, link status and link log of the program.
struct ProgramObjects
{
    GLuint vertexShader;
    GLuint fragmentShader;
    GLuint program;
};

// One row of a lookup table: lookUpLocations asks the linked program for name and writes the
// answer through location. The name has to match the GLSL text letter for letter; one the program
// lacks gives -1, and the GL silently ignores a uniform set at -1.
struct NamedLocation
{
    GLint* location;
    const char* name;
};

// Spelled as in vsSource2 and fsSource2. The locations hold for the lit program alone, even where
// the flat one has a uniform of the same name.
const NamedLocation uniformLocations[] = {
    {&uniformMatrixModelView, "matrixModelView"},
    {&uniformMatrixModelViewProjection, "matrixModelViewProjection"},
    {&uniformMatrixNormal, "matrixNormal"},
    {&uniformLightPosition, "lightPosition"},
    {&uniformLightAmbient, "lightAmbient"},
    {&uniformLightDiffuse, "lightDiffuse"},
    {&uniformLightSpecular, "lightSpecular"},
    {&uniformMaterialAmbient, "materialAmbient"},
    {&uniformMaterialDiffuse, "materialDiffuse"},
    {&uniformMaterialSpecular, "materialSpecular"},
    {&uniformMaterialShininess, "materialShininess"},
    {&uniformMap0, "map0"},
    {&uniformTextureUsed, "textureUsed"},
};

const NamedLocation attribLocations[] = {
    {&attribVertexPosition, "vertexPosition"},
    {&attribVertexNormal, "vertexNormal"},
    {&attribVertexTexCoord, "vertexTexCoord"},
};

// A uniform of the lit program and the four floats setConstantUniforms gives it.
struct Vec4Constant
{
    // A pointer, not the location itself: the table is set up before any program is linked, so the
    // number is read only when the uniform is set.
    const GLint* location;
    GLfloat value[4];
};

// The light is white with a grey ambient part; the material is yellow, highlights included.
// clang-format off
const Vec4Constant vec4Constants[] = {
    {&uniformLightPosition, {0, 0, 1, 0}}, // w = 0: directional, along +z of eye space
    {&uniformLightAmbient, {0.3f, 0.3f, 0.3f, 1}},
    {&uniformLightDiffuse, {0.7f, 0.7f, 0.7f, 1}},
    {&uniformLightSpecular, {1, 1, 1, 1}},
    {&uniformMaterialAmbient, {0.3f, 0.3f, 0.3f, 1}},
    {&uniformMaterialDiffuse, {1, 1, 0, 1}}, // its alpha is the fragment's
    {&uniformMaterialSpecular, {1, 1, 0, 1}}, // blue 0: yellow highlights, not white
};
// clang-format on

constexpr GLfloat materialShininess = 16;

// Leaves the program linked and current; nothing is checked until both programs exist.
ProgramObjects buildProgram(const char* vertexSource, const char* fragmentSource)
{
    ProgramObjects objects{};
    objects.vertexShader = pglCreateShader(GL_VERTEX_SHADER);
    objects.fragmentShader = pglCreateShader(GL_FRAGMENT_SHADER);
    objects.program = pglCreateProgram();
    // Both strings have to outlive the pglShaderSource calls, since the pointers below lead into
    // them; the GL copies the text during the call.
    const std::string vertexText = shaderText(vertexSource, GL_VERTEX_SHADER);
    const std::string fragmentText = shaderText(fragmentSource, GL_FRAGMENT_SHADER);
    const char* vertexPointer = vertexText.c_str();
    const char* fragmentPointer = fragmentText.c_str();
    // Null lengths mean that the text ends at its terminating zero.
    pglShaderSource(objects.vertexShader, 1, &vertexPointer, nullptr);
    pglShaderSource(objects.fragmentShader, 1, &fragmentPointer, nullptr);
    pglCompileShader(objects.vertexShader);
    pglCompileShader(objects.fragmentShader);
    pglAttachShader(objects.program, objects.vertexShader);
    pglAttachShader(objects.program, objects.fragmentShader);
    // A shader that failed to compile makes the link fail too, which is how initGLSL's result
    // comes to cover compile errors.
    pglLinkProgram(objects.program);
    pglUseProgram(objects.program);
    return objects;
}

// Shaders and programs answer through different entry points of the same shape.
template <typename GetParameter> bool isSet(GLuint object, GLenum flag, GetParameter getParameter)
{
    // Keeps GL_FALSE if the query itself fails and writes nothing, so an invalid object counts as
    // not set.
    GLint value = GL_FALSE;
    getParameter(object, flag, &value);
    return value != GL_FALSE;
}

template <typename GetLog> void printLog(const char* header, GLuint object, GetLog getLog)
{
    // Zeroed, so that an empty text is printed if the GL writes no log.
    GLchar log[logBufferSize] = {};
    getLog(object, logBufferSize, nullptr, log);
    std::cout << header << log << std::endl;
}

// Only prints: initGLSL goes on after a failed compile and takes its result from the link status.
void reportCompileStatus(GLuint shader, const char* header)
{
    if (!isSet(shader, GL_COMPILE_STATUS, pglGetShaderiv))
    {
        printLog(header, shader, pglGetShaderInfoLog);
    }
}

// Needs a linked program, because linking is what assigns the locations.
void lookUpLocations(GLuint program)
{
    for (const NamedLocation& uniform : uniformLocations)
    {
        *uniform.location = pglGetUniformLocation(program, uniform.name);
    }
    for (const NamedLocation& attrib : attribLocations)
    {
        *attrib.location = pglGetAttribLocation(program, attrib.name);
    }
}

// Set once: nothing changes the light or the material afterwards.
void setConstantUniforms()
{
    // Writes to whichever program is current, so the lit one has to be in use and its locations
    // looked up before this runs.
    for (const Vec4Constant& constant : vec4Constants)
    {
        pglUniform4fv(*constant.location, 1, constant.value);
    }
    pglUniform1f(uniformMaterialShininess, materialShininess);
    pglUniform1i(uniformMap0, 0);
    pglUniform1i(uniformTextureUsed, 0);
}

} // namespace

bool initGLSL()
{
    // The flat program's locations are not looked up here; only its name is kept.
    const ProgramObjects flat = buildProgram(vsSource1, fsSource1);
    progId1 = flat.program;
    reportCompileStatus(flat.vertexShader, "===== Vertex Shader Log #1 =====\n");
    reportCompileStatus(flat.fragmentShader, "===== Fragment Shader Log #1 =====\n");

    const ProgramObjects lit = buildProgram(vsSource2, fsSource2);
    progId2 = lit.program;
    // buildProgram has left the lit program current, as setConstantUniforms needs; the lookup
    // comes first because the constants are set through the locations it stores.
    lookUpLocations(progId2);
    setConstantUniforms();
    reportCompileStatus(lit.vertexShader, "===== Vertex Shader Log #2 =====\n");
    reportCompileStatus(lit.fragmentShader, "===== Fragment Shader Log #2 =====\n");
    pglUseProgram(0);

    // Both link results are read before either is acted on, but the first failure returns: if both
    // links fail, only log #1 is printed. One failed program is enough for false, even when the
    // other linked.
    const bool flatLinked = isSet(progId1, GL_LINK_STATUS, pglGetProgramiv);
    const bool litLinked = isSet(progId2, GL_LINK_STATUS, pglGetProgramiv);
    if (!flatLinked)
    {
        printLog("===== GLSL Program Log #1 =====\n", progId1, pglGetProgramInfoLog);
        return false;
    }
    if (!litLinked)
    {
        printLog("===== GLSL Program Log #2 =====\n", progId2, pglGetProgramInfoLog);
        return false;
    }
    return true;
}

// Tests the function pointers for null. A GL call added to initGLSL or its helpers belongs in this
// list too, or it could be called through a null pointer.
bool shaderEntryPointsLoaded()
{
    return pglCreateShader && pglShaderSource && pglCompileShader && pglCreateProgram &&
           pglAttachShader && pglLinkProgram && pglUseProgram && pglGetShaderiv &&
           pglGetShaderInfoLog && pglGetProgramiv && pglGetProgramInfoLog &&
           pglGetUniformLocation && pglUniform4fv && pglUniform1f && pglUniform1i &&
           pglGetAttribLocation;
}

} // namespace app
