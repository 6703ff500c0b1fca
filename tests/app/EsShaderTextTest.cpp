// The ES form of the demo's four shader texts: the one rule changes the version line, adds the
// precision and, in vertex shaders, the point size, and keeps every other byte.
#include "app/EsShaderText.h"

#include "app/AppState.h"

#include <GL/glext.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct ShaderCase
{
    const char* name;
    const char* const* text;
    GLenum type;
};

const ShaderCase shaderCases[] = {
    {"flat vertex", &app::vsSource1, GL_VERTEX_SHADER},
    {"flat fragment", &app::fsSource1, GL_FRAGMENT_SHADER},
    {"lit vertex", &app::vsSource2, GL_VERTEX_SHADER},
    {"lit fragment", &app::fsSource2, GL_FRAGMENT_SHADER},
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

// The lines of `text` other than those in `dropped`, in order.
std::vector<std::string> without(const std::string& text, const std::vector<std::string>& dropped)
{
    std::vector<std::string> kept;
    for (const std::string& line : linesOf(text))
    {
        if (std::find(dropped.begin(), dropped.end(), line) == dropped.end())
        {
            kept.push_back(line);
        }
    }
    return kept;
}

const std::vector<std::string> esLines = {
    "#version 100",
    "#ifdef GL_FRAGMENT_PRECISION_HIGH",
    "precision highp float;",
    "#else",
    "precision mediump float;",
    "#endif",
    "uniform float pointSize;",
    "    gl_PointSize = pointSize;",
};

TEST(EsShaderText, ChangesOnlyTheVersionPrecisionAndPointSizeOfEachDemoShader)
{
    for (const ShaderCase& shader : shaderCases)
    {
        SCOPED_TRACE(shader.name);
        const std::string desktop = *shader.text;
        const std::string es = app::esShaderText(desktop, shader.type);
        EXPECT_EQ(without(es, esLines), without(desktop, {"#version 110"}));
        EXPECT_EQ(es.find("#version 110"), std::string::npos);
        // The version directive may follow comments only, and the precision comes before any
        // declaration that needs it.
        const std::size_t version = es.find("#version 100\n");
        ASSERT_NE(version, std::string::npos);
        EXPECT_EQ(es.find("uniform"), es.find("uniform", version));
        const bool vertex = shader.type == GL_VERTEX_SHADER;
        EXPECT_EQ(es.find("uniform float pointSize;") != std::string::npos, vertex);
        if (vertex)
        {
            const std::size_t write = es.find("    gl_PointSize = pointSize;\n}");
            ASSERT_NE(write, std::string::npos);
            EXPECT_EQ(es.find('}', write), es.rfind('}'));
        }
    }
}

TEST(EsShaderText, PutsTheVersionFirstInATextWithoutOne)
{
    const std::string es = app::esShaderText("void main() {}\n", GL_FRAGMENT_SHADER);
    EXPECT_EQ(es.rfind("#version 100\n", 0), 0u);
    EXPECT_NE(es.find("#endif\nvoid main() {}\n"), std::string::npos);
}

} // namespace
