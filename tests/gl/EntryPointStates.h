// What every entry-point pointer holds right now, read through the same list the product loads.
#pragma once

#include "gl/glEntryPoints.h"
#include "gl/glPlatform.h"

#include <string>
#include <vector>

struct EntryPointState
{
    std::string extension;
    std::string name;
    EntryPointAddress address;
};

inline std::vector<EntryPointState> entryPointStates()
{
    return {
#define ENTRY_POINT(extension, name, type)                                                         \
    {extension, #name, reinterpret_cast<EntryPointAddress>(p##name)},
#include "gl/glEntryPoints.inc"
#undef ENTRY_POINT
    };
}
