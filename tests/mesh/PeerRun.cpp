// Through a shell, as the peers are programs found on PATH.
#include "PeerRun.h"

namespace meshtool
{

bool installed(const std::string& program)
{
    return !commandOutput("command -v '" + program + "' 2>/dev/null").empty();
}

std::string headless(const Scratch& scratch, const std::string& command)
{
    return commandOutput("cd '" + scratch.dir().string() +
                         "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + scratch.dir().string() +
                         "' " + command + " 2>&1");
}

} // namespace meshtool
