// The LD_PRELOAD value that loads a module of this build into the program, wherever the
// checkout is.
#pragma once

#include <string>

// The sanitizer's runtime first when the build has one to preload, then module. ld.so splits
// LD_PRELOAD at spaces and colons and knows no escape, so both are named through links in a
// private folder whose path holds neither; the folder goes when the test binary ends.
std::string preloadValue(const std::string& module);
