// The window system's own answers for the current context, asked directly, to check the registry.
#pragma once

#include "gl/glPlatform.h"

#include <sstream>
#include <string>
#include <vector>

// The names of the window system's extension string, in its order.
std::vector<std::string> windowSystemNames();

// The address the window system reports for the named entry point.
EntryPointAddress windowSystemAddress(const std::string& name);

// The names of a string in which each space ends a name, empty names included, as the registry
// splits it: wine's GL string holds a double space.
inline std::vector<std::string> namesIn(const char* spaceSeparated)
{
    std::istringstream stream(spaceSeparated);
    std::vector<std::string> names;
    for (std::string name; std::getline(stream, name, ' ');)
    {
        names.push_back(name);
    }
    return names;
}
