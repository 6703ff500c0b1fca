// The real program with a capability taken away or a shader broken: it says so and goes on.
#include "DemoPicture.h"
#include "PipeColour.h"
#include "Preload.h"
#include "RunningProgram.h"
#include "TemporaryFolder.h"

#include <X11/keysym.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using demopicture::sceneBounds;
using demopicture::whiteOverlayPixels;
using testing::Contains;
using testing::ElementsAreArray;

constexpr const char* lastCapabilityLine[] = {
    "Video card supports GL_ARB_explicit_uniform_location.",
    "[WARNING] Video card does NOT support GL_ARB_explicit_uniform_location.",
};

int pipePixels(const Screenshot& shot)
{
    return shot.countPixels([](int, int, Rgb colour) { return isPipeColour(colour); });
}

// The console lines up to the last capability line, or all there were when it never came.
std::vector<std::string> linesThroughTheProbe(RunningProgram& program)
{
    std::vector<std::string> lines;
    while (const auto line = program.readLine())
    {
        lines.push_back(*line);
        if (*line == lastCapabilityLine[0] || *line == lastCapabilityLine[1])
        {
            break;
        }
    }
    return lines;
}

// The path grows and the overlay is there, with the lit pipe or without it; Escape ends it all.
void expectTheProgramToGoOnUntilEscape(RunningProgram& program, bool pipeDrawn)
{
    ASSERT_NE(program.findWindow(), 0u) << program.errorOutput();
    program.focus();
    const Screenshot shot = program.waitForScreenshot(
        [&](const Screenshot& s)
        {
            return whiteOverlayPixels(s) > 200 && sceneBounds(s).width() > 200 &&
                   (!pipeDrawn || pipePixels(s) > 5000);
        });
    EXPECT_GT(whiteOverlayPixels(shot), 200) << "no overlay";
    EXPECT_GT(sceneBounds(shot).width(), 200) << "the scene never grew";
    if (pipeDrawn)
    {
        EXPECT_GT(pipePixels(shot), 5000) << "no lit pipe";
    }
    else
    {
        EXPECT_EQ(pipePixels(shot), 0) << "a pipe was drawn";
    }

    program.pressKey(XK_Escape);
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
}

struct MissingCapability
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> removal; // the environment that takes it away
    const char* warning;
    bool pipeDrawn;
};

std::ostream& operator<<(std::ostream& os, const MissingCapability& capability)
{
    return os << capability.name;
}

// Mesa's override of the buffer extension takes GL_ARB_shader_objects away with it, so that
// one is hidden by the preloaded filter instead: the shaders still build, the buffers are gone.
// wine reaches the GL's glGetString through the library's own handle, past any preloaded one.
const MissingCapability missingCapabilities[] = {
#ifndef TUBESWEEP_LAUNCHER
    {"VertexBufferObject",
     {{"LD_PRELOAD", preloadValue(TUBESWEEP_EXTENSION_FILTER)},
      {"TUBESWEEP_HIDDEN_EXTENSIONS", "GL_ARB_vertex_buffer_object"}},
     "[WARNING] Video card does NOT support GL_ARB_vertex_buffer_object.",
     false},
#endif
    {"VertexProgram",
     {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_vertex_program"}},
     "[WARNING] Video card does NOT support GLSL.",
     false},
    {"FragmentProgram",
     {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_fragment_program"}},
     "[WARNING] Video card does NOT support GLSL.",
     false},
    {"ExplicitUniformLocation",
     {{"MESA_EXTENSION_OVERRIDE", "-GL_ARB_explicit_uniform_location"}},
     "[WARNING] Video card does NOT support GL_ARB_explicit_uniform_location.",
     true},
};

class MissingCapabilityTest : public testing::TestWithParam<MissingCapability>
{
};

TEST_P(MissingCapabilityTest, IsReportedWithAWarningAndTheProgramGoesOn)
{
    RunningProgram program{TUBESWEEP_PROGRAM, {{}, GetParam().removal}};
    const std::vector<std::string> lines = linesThroughTheProbe(program);
    EXPECT_THAT(lines, Contains(GetParam().warning)) << program.errorOutput();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            { return line.rfind("[WARNING] ", 0) == 0; }),
              1)
        << "only the capability taken away is missing";
    expectTheProgramToGoOnUntilEscape(program, GetParam().pipeDrawn);
}

INSTANTIATE_TEST_SUITE_P(Capabilities, MissingCapabilityTest,
                         testing::ValuesIn(missingCapabilities),
                         [](const testing::TestParamInfo<MissingCapability>& info)
                         { return std::string(info.param.name); });

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Mesa names a dumped shader after the SHA-1 of its text; a replacement must carry that name.
// The name of the shader whose text holds marker, after a run of the program that dumps them all.
fs::path dumpedShaderName(const fs::path& folder, const std::string& marker)
{
    RunningProgram program{TUBESWEEP_PROGRAM, {{}, {{"MESA_SHADER_DUMP_PATH", folder.string()}}}};
    linesThroughTheProbe(program);
    program.findWindow();
    program.focus();
    program.pressKey(XK_Escape);
    program.waitForExit();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        if (contentsOf(entry.path()).find(marker) != std::string::npos)
        {
            return entry.path().filename();
        }
    }
    return {};
}

struct BrokenShader
{
    const char* name;
    const char* marker; // a line that only this one of the four texts holds
    const char* replacement;
    std::vector<std::string> logHeaders;
};

std::ostream& operator<<(std::ostream& os, const BrokenShader& shader)
{
    return os << shader.name;
}

const BrokenShader brokenShaders[] = {
    {"LitFragmentShaderThatDoesNotCompile",
     "uniform vec4 lightPosition;",
     "#version 110\nvoid main() { gl_FragColor = undeclaredColour; }\n",
     {"===== Fragment Shader Log #2 =====", "===== GLSL Program Log #2 ====="}},
    {"FlatVertexShaderThatDoesNotLink",
     "// vertex attribs (inputs)",
     "#version 110\nattribute vec3 vertexPosition;\n",
     {"===== GLSL Program Log #1 ====="}},
};

class ReplacedShaderTest : public testing::TestWithParam<BrokenShader>
{
};

TEST_P(ReplacedShaderTest, PrintsTheLogsAndTheProgramGoesOnWithoutThePipe)
{
    const TemporaryFolder dumped("tubesweep-shaders");
    const TemporaryFolder replacements("tubesweep-shaders");
    const fs::path name = dumpedShaderName(dumped.path(), GetParam().marker);
    ASSERT_FALSE(name.empty()) << "Mesa dumped no shader holding " << GetParam().marker;
    std::ofstream(replacements.path() / name) << GetParam().replacement;

    RunningProgram program{TUBESWEEP_PROGRAM,
                           {{}, {{"MESA_SHADER_READ_PATH", replacements.path().string()}}}};
    const std::vector<std::string> lines = linesThroughTheProbe(program);
    std::vector<std::string> headers;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(headers),
                 [](const std::string& line) { return line.rfind("===== ", 0) == 0; });
    EXPECT_THAT(headers, ElementsAreArray(GetParam().logHeaders)) << program.errorOutput();
    ASSERT_THAT(lines, Contains("Video card supports GLSL."));
    EXPECT_EQ(lines.back(), lastCapabilityLine[0]);
    expectTheProgramToGoOnUntilEscape(program, false);
}

INSTANTIATE_TEST_SUITE_P(Shaders, ReplacedShaderTest, testing::ValuesIn(brokenShaders),
                         [](const testing::TestParamInfo<BrokenShader>& info)
                         { return std::string(info.param.name); });

} // namespace
