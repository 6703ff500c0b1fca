// Running the programs the peers tests open the tool's files with.
#pragma once

#include "ToolRun.h"

#include <string>

namespace meshtool
{

bool installed(const std::string& program);

// A command run in `scratch` with no display and `scratch` as HOME, so it reads and leaves
// nothing of the developer's; what it writes on both streams.
std::string headless(const Scratch& scratch, const std::string& command);

} // namespace meshtool
