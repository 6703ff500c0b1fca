// Rewrites the desktop's GLSL into GLSL ES 1.00 by one rule, so the texts are never copied.
#include "app/EsShaderText.h"

#include <GL/glext.h>

namespace app
{

namespace
{

constexpr char versionDirective[] = "#version";
constexpr char esHeader[] = "#version 100\n"
                            "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
                            "precision highp float;\n"
                            "#else\n"
                            "precision mediump float;\n"
                            "#endif\n";
constexpr char pointSizeUniform[] = "uniform float pointSize;\n";
constexpr char pointSizeWrite[] = "    gl_PointSize = pointSize;\n";

// The start of the line that holds the version directive, or npos.
std::size_t versionLineStart(const std::string& text)
{
    for (std::size_t at = text.find(versionDirective); at != std::string::npos;
         at = text.find(versionDirective, at + 1))
    {
        if (at == 0 || text[at - 1] == '\n')
        {
            return at;
        }
    }
    return std::string::npos;
}

} // namespace

std::string esShaderText(const std::string& desktopText, GLenum shaderType)
{
    const bool vertex = shaderType == GL_VERTEX_SHADER;
    const std::string header = std::string(esHeader) + (vertex ? pointSizeUniform : "");
    std::string text = desktopText;
    const std::size_t lineStart = versionLineStart(text);
    if (lineStart == std::string::npos)
    {
        text.insert(0, header);
    }
    else
    {
        const std::size_t lineEnd = text.find('\n', lineStart);
        const std::size_t end = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
        text.replace(lineStart, end - lineStart, header);
    }
    // The last closing brace of a shader is the end of its main.
    const std::size_t mainEnd = text.rfind('}');
    if (vertex && mainEnd != std::string::npos)
    {
        text.insert(mainEnd, pointSizeWrite);
    }
    return text;
}

} // namespace app
