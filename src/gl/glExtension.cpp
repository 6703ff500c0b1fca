// Reads, splits and sorts the extension names, and answers which ones are offered.
#include "gl/glExtension.h"

#include "gl/glPlatform.h"

#include <algorithm>

namespace
{

// Every space ends a name, so a leading or doubled space yields an empty name, which is kept.
void appendNames(const char* spaceSeparated, std::vector<std::string>& names)
{
    std::string pending;
    for (const char* c = spaceSeparated; *c != '\0'; ++c)
    {
        if (*c == ' ')
        {
            names.push_back(pending);
            pending.clear();
        }
        else
        {
            pending += *c;
        }
    }
    if (!pending.empty())
    {
        names.push_back(pending);
    }
}

} // namespace

glExtension& glExtension::getInstance()
{
    static glExtension instance;
    return instance;
}

glExtension::glExtension()
{
    getExtensionStrings();
    getFunctionPointers();
}

bool glExtension::isSupported(const std::string& name) const
{
    const std::string wanted = toLower(name);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&wanted](const std::string& listed) { return toLower(listed) == wanted; });
}

const std::vector<std::string>& glExtension::getExtensions()
{
    if (extensions.empty())
    {
        getExtensionStrings();
    }
    return extensions;
}

void glExtension::getExtensionStrings()
{
    // Null means no current context; the window system is then not asked either.
    const GLubyte* glNames = glGetString(GL_EXTENSIONS);
    if (glNames == nullptr)
    {
        return;
    }
    appendNames(reinterpret_cast<const char*>(glNames), extensions);
    if (const char* windowSystemNames = glPlatform::windowSystemExtensions())
    {
        appendNames(windowSystemNames, extensions);
    }
    // std::string compares its chars as unsigned bytes, so this is a byte-wise order.
    std::sort(extensions.begin(), extensions.end());
}

// Only A to Z change, whatever locale the program may have set: extension names are ASCII.
std::string glExtension::toLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}
