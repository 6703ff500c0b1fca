// The one registry of the extensions the current GL context and window system offer.
#pragma once

#include "gl/glEntryPoints.h"

#include <string>
#include <vector>

class glExtension
{
public:
    // The first call reads the names and loads the entry points, so it needs a current context.
    static glExtension& getInstance();

    glExtension(const glExtension&) = delete;
    glExtension& operator=(const glExtension&) = delete;
    ~glExtension() = default;

    // Whole names, without regard to letter case.
    bool isSupported(const std::string& name) const;
    // Reads the names again while the list is empty; never loads entry points again.
    const std::vector<std::string>& getExtensions();

private:
    glExtension();

    void getExtensionStrings();
    // Defined in glEntryPoints.cpp, beside the list of entry points it loads.
    void getFunctionPointers() const;
    static std::string toLower(const std::string& text);

    // Sorted byte-wise; duplicate and empty names are kept as the strings spell them.
    std::vector<std::string> extensions;

    // Builds registries over crafted extension strings; the product only has getInstance.
    friend class glExtensionTestAccess;
};
