// initGLSL on Mesa: both programs build silently; broken texts print the GL's logs in order.
#define GL_GLEXT_PROTOTYPES
#include "app/Shaders.h"

#include "LitPipeWindow.h"
#include "app/AppState.h"
#include "gl/glExtension.h"

#include <gmock/gmock.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using testing::ElementsAreArray;

// The name is never declared, so the shader itself fails to compile and the program it belongs to
// then cannot link. Cases using this text therefore expect a shader log and a program log.
constexpr const char* undeclaredVertex = "#version 110\n"
                                         "void main() { gl_Position = undeclaredPosition; }\n";
constexpr const char* undeclaredFragment = "#version 110\n"
                                           "void main() { gl_FragColor = undeclaredColour; }\n";
// Compiles, but a program needs a main in its vertex stage to link.
constexpr const char* vertexWithoutMain = "#version 110\nattribute vec3 vertexPosition;\n";

// Header lines of the logs, "===== Vertex Shader Log #1 =====" and the like.
std::vector<std::string> logHeaders(const std::string& output)
{
    std::vector<std::string> headers;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test: equals signs further along a log line do not count.
        if (line.rfind("===== ", 0) == 0)
        {
            headers.push_back(line);
        }
    }
    return headers;
}

// The text printed between a header and the end of the line before the next header.
std::string logAfter(const std::string& output, const std::string& header)
{
    const size_t start = output.find(header + "\n");
    if (start == std::string::npos)
    {
        // A header that was not printed gives empty text, so callers compare the list of headers
        // separately.
        return {};
    }
    const size_t textStart = start + header.size() + 1;
    const size_t next = output.find("\n=====", textStart);
    // The newline before the next header is left out of the text. After the last header there is
    // no next one, and the text runs to the end of the output, final newline included.
    return output.substr(textStart,
                         next == std::string::npos ? std::string::npos : next - textStart);
}

// Points the four source pointers elsewhere for one test and back afterwards.
class ShaderProgramsTest : public AppWindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone; the wrapper
        // stops this one too, before it goes on to the entry points.
        ASSERT_NO_FATAL_FAILURE(AppWindowTest::SetUp());
        glExtension::getInstance();
        ASSERT_TRUE(app::shaderEntryPointsLoaded());
    }
    // GoogleTest runs this after a failed body as well, so a broken source cannot leak into the
    // next test. It also replaces a pointer into a string that was local to the test body.
    void TearDown() override
    {
        app::vsSource1 = sources[0];
        app::fsSource1 = sources[1];
        app::vsSource2 = sources[2];
        app::fsSource2 = sources[3];
    }

    // initGLSL's result, and its output in output.
    bool build()
    {
        StdoutCapture capture;
        const bool linked = app::initGLSL();
        // The text is taken while the capture is still alive, and kept in a member so that the
        // test can examine it after build returns. Each build overwrites the last one's output.
        output = capture.text();
        return linked;
    }

    std::string output;

private:
    // Filled when the fixture is constructed, before SetUp and the body can change the pointers.
    // GoogleTest makes a new fixture for each test. The pointers are saved, not the texts they
    // point to.
    const char* const sources[4] = {app::vsSource1, app::fsSource1, app::vsSource2, app::fsSource2};
};

GLint programParameter(GLuint program, GLenum name)
{
    // A query that the GL rejects leaves the value untouched, and -1 matches neither GL_TRUE nor a
    // count of attached shaders.
    GLint value = -1;
    glGetProgramiv(program, name, &value);
    return value;
}

GLint currentProgram()
{
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

TEST_F(ShaderProgramsTest, BothProgramsLinkOnMesaAndNothingIsPrinted)
{
    EXPECT_TRUE(build());
    EXPECT_EQ(output, "");
    EXPECT_NE(app::progId1, app::progId2);
    EXPECT_EQ(programParameter(app::progId1, GL_LINK_STATUS), GL_TRUE);
    EXPECT_EQ(programParameter(app::progId2, GL_LINK_STATUS), GL_TRUE);
    EXPECT_EQ(programParameter(app::progId1, GL_ATTACHED_SHADERS), 2);
    EXPECT_EQ(programParameter(app::progId2, GL_ATTACHED_SHADERS), 2);
    EXPECT_EQ(currentProgram(), 0) << "a program was left current";
}

// A null source leaves the app's own text in place. The headers are listed in the order they are
// expected in the output.
struct BrokenSources
{
    const char* name;
    const char* vertex1;
    const char* fragment1;
    const char* vertex2;
    const char* fragment2;
    std::vector<std::string> headers;
};

// GoogleTest prints the parameter through this in its messages; without it, it would fall back to
// dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BrokenSources& sources)
{
    return os << sources.name;
}

const BrokenSources brokenSources[] = {
    {"FirstVertexShader",
     undeclaredVertex,
     nullptr,
     nullptr,
     nullptr,
     {"===== Vertex Shader Log #1 =====", "===== GLSL Program Log #1 ====="}},
    {"FirstFragmentShader",
     nullptr,
     undeclaredFragment,
     nullptr,
     nullptr,
     {"===== Fragment Shader Log #1 =====", "===== GLSL Program Log #1 ====="}},
    {"FirstProgramLinkOnly",
     vertexWithoutMain,
     nullptr,
     nullptr,
     nullptr,
     {"===== GLSL Program Log #1 ====="}},
    {"SecondVertexShader",
     nullptr,
     nullptr,
     undeclaredVertex,
     nullptr,
     {"===== Vertex Shader Log #2 =====", "===== GLSL Program Log #2 ====="}},
    {"SecondFragmentShader",
     nullptr,
     nullptr,
     nullptr,
     undeclaredFragment,
     {"===== Fragment Shader Log #2 =====", "===== GLSL Program Log #2 ====="}},
    // Both compile logs, but the link log of the first failing program alone.
    {"BothPrograms",
     undeclaredVertex,
     nullptr,
     nullptr,
     undeclaredFragment,
     {"===== Vertex Shader Log #1 =====", "===== Fragment Shader Log #2 =====",
      "===== GLSL Program Log #1 ====="}},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class BrokenShaderTest : public ShaderProgramsTest,
                         public testing::WithParamInterface<BrokenSources>
{
};

TEST_P(BrokenShaderTest, PrintsEachFailureWithItsHeaderAndLogAndReportsFailure)
{
    const BrokenSources& broken = GetParam();
    // Each pair holds the address of one of the app's pointers, so assigning through it redirects
    // what initGLSL compiles. Naming the type of the first pair is enough for the braced ones to
    // convert to it.
    for (auto [source, replacement] : {std::pair{&app::vsSource1, broken.vertex1},
                                       {&app::fsSource1, broken.fragment1},
                                       {&app::vsSource2, broken.vertex2},
                                       {&app::fsSource2, broken.fragment2}})
    {
        if (replacement != nullptr)
        {
            *source = replacement;
        }
    }

    EXPECT_FALSE(build());
    // The match covers order and count, so an extra log fails the test as surely as a missing one.
    EXPECT_THAT(logHeaders(output), ElementsAreArray(broken.headers)) << output;
    for (const std::string& header : broken.headers)
    {
        EXPECT_NE(logAfter(output, header), "\n") << "no log after " << header;
    }
    EXPECT_EQ(output.back(), '\n');
    EXPECT_EQ(currentProgram(), 0) << "a program was left current";
}

INSTANTIATE_TEST_SUITE_P(Sources, BrokenShaderTest, testing::ValuesIn(brokenSources),
                         [](const testing::TestParamInfo<BrokenSources>& info)
                         { return std::string(info.param.name); });

TEST_F(ShaderProgramsTest, ALogLongerThanTheBufferIsPrintedCutTo2047Characters)
{
    std::string manyErrors = "#version 110\nvoid main()\n{\n";
    for (int i = 0; i < 200; ++i)
    {
        // Numbering makes every name different, so one error cannot stand for all. The 200 names
        // alone come to 4090 characters, well past 2047 if the log mentions each.
        manyErrors += "    gl_Position = undeclaredPosition" + std::to_string(i) + ";\n";
    }
    manyErrors += "}\n";
    // The pointer borrows the string's buffer, so manyErrors must stay alive and unchanged until
    // build returns.
    app::vsSource1 = manyErrors.c_str();

    EXPECT_FALSE(build());
    // The failed link prints another header after this log, so the newline between them is not
    // counted in the 2047.
    EXPECT_EQ(logAfter(output, "===== Vertex Shader Log #1 =====").size(), 2047u) << output;
}

// The location is a pointer because the table is filled before initGLSL assigns the value. The
// length of expected must equal the uniform's component count, since the GL writes that many
// floats into a buffer of that length.
struct UniformValue
{
    const char* name;
    const GLint* location;
    std::vector<float> expected;
};

const UniformValue constantUniforms[] = {
    {"lightPosition", &app::uniformLightPosition, {0, 0, 1, 0}},
    {"lightAmbient", &app::uniformLightAmbient, {0.3f, 0.3f, 0.3f, 1}},
    {"lightDiffuse", &app::uniformLightDiffuse, {0.7f, 0.7f, 0.7f, 1}},
    {"lightSpecular", &app::uniformLightSpecular, {1, 1, 1, 1}},
    {"materialAmbient", &app::uniformMaterialAmbient, {0.3f, 0.3f, 0.3f, 1}},
    {"materialDiffuse", &app::uniformMaterialDiffuse, {1, 1, 0, 1}},
    {"materialSpecular", &app::uniformMaterialSpecular, {1, 1, 0, 1}},
    {"materialShininess", &app::uniformMaterialShininess, {16}},
    {"map0", &app::uniformMap0, {0}},
    {"textureUsed", &app::uniformTextureUsed, {0}},
};

TEST_F(ShaderProgramsTest, TheLitProgramHoldsTheLightAndMaterialAtTheLocationsItReports)
{
    ASSERT_TRUE(build());
    for (const UniformValue& uniform : constantUniforms)
    {
        SCOPED_TRACE(uniform.name);
        ASSERT_EQ(*uniform.location, glGetUniformLocation(app::progId2, uniform.name));
        // The GL answers -1 for a name that is not an active uniform, and two -1s would pass the
        // comparison above.
        ASSERT_GE(*uniform.location, 0);
        std::vector<float> value(uniform.expected.size(), -1);
        glGetUniformfv(app::progId2, *uniform.location, value.data());
        EXPECT_EQ(value, uniform.expected);
    }
}

// Uniform and attribute lookups share a signature, so one loop can serve both kinds through
// lookUp.
struct ReportedLocation
{
    const char* name;
    const GLint* location;
    GLint (*lookUp)(GLuint program, const GLchar* name);
};

const ReportedLocation matricesAndAttributes[] = {
    {"matrixModelView", &app::uniformMatrixModelView, glGetUniformLocation},
    {"matrixModelViewProjection", &app::uniformMatrixModelViewProjection, glGetUniformLocation},
    {"matrixNormal", &app::uniformMatrixNormal, glGetUniformLocation},
    {"vertexPosition", &app::attribVertexPosition, glGetAttribLocation},
    {"vertexNormal", &app::attribVertexNormal, glGetAttribLocation},
    {"vertexTexCoord", &app::attribVertexTexCoord, glGetAttribLocation},
};

TEST_F(ShaderProgramsTest, TheLitProgramReportsWhereItTakesMatricesAndVertexAttributes)
{
    ASSERT_TRUE(build());
    for (const ReportedLocation& reported : matricesAndAttributes)
    {
        EXPECT_EQ(*reported.location, reported.lookUp(app::progId2, reported.name))
            << reported.name;
        // An attribute or uniform the linker dropped also reports -1, which the equality check
        // alone would accept. EXPECT lets the loop go on to name every bad entry.
        EXPECT_GE(*reported.location, 0) << reported.name;
    }
}

} // namespace
