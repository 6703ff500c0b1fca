// A GL and window system whose extension strings and entry points each test chooses.
#pragma once

#include "gl/glPlatform.h"

#include <set>
#include <string>
#include <vector>

struct FakeWindowSystem
{
    // What glGetString(GL_EXTENSIONS) returns; null stands for "no current context".
    const char* glExtensions = nullptr;
    // What the window system lists; null when it lists nothing.
    const char* windowSystemExtensions = nullptr;
    // Names the lookup answers with null; every other name gets offeredAddress.
    std::set<std::string> missingEntryPoints;
    // Every name looked up, in order.
    std::vector<std::string> lookedUp;
};

// The one fake the linked glGetString and glPlatform operations answer from.
extern FakeWindowSystem fakeWindowSystem;

// The address the fake hands out for every name it offers.
EntryPointAddress offeredAddress();
