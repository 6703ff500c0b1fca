// Starts Xvfb with -displayfd so the server itself picks a free display and says when it is ready.
#include "XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace
{

constexpr int readyTimeoutMs = 10000;
constexpr std::chrono::milliseconds stopTimeout{5000};
// The descriptor Xvfb writes its display number on.
constexpr int displayFd = 3;

// Reads the display number Xvfb writes once it accepts connections; empty on timeout or exit.
std::string readDisplayNumber(int fd)
{
    std::string number;
    pollfd pfd{fd, POLLIN, 0};
    while (poll(&pfd, 1, readyTimeoutMs) > 0)
    {
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n')
        {
            break;
        }
        number += c;
    }
    return number;
}

} // namespace

std::string XvfbServer::start()
{
    // The screen is larger than the window so that resized windows are never clipped.
    // -noreset: the server would otherwise reset, refusing connections for a moment,
    // whenever its last client leaves, as a program under test does when it ends.
    ChildProcess::Options options;
    options.argv = {"Xvfb",      "-displayfd", std::to_string(displayFd),
                    "-screen",   "0",          "1280x1024x24",
                    "-nolisten", "tcp",        "-noreset"};
    options.streams = {ChildStream::toFile(STDOUT_FILENO, "/dev/null"),
                       ChildStream::toFile(STDERR_FILENO, "/dev/null"),
                       ChildStream::piped(displayFd)};
    try
    {
        server.emplace(std::move(options));
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    const std::string number = readDisplayNumber(server->pipe(displayFd));
    server->closePipe(displayFd);
    if (number.empty())
    {
        return "Xvfb did not start (is the xvfb package installed?)";
    }
    displayName = ":" + number;
    setenv("DISPLAY", displayName.c_str(), 1);
    // Keeps Mesa from writing a shader cache into the home folder.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return {};
}

void XvfbServer::stop()
{
    if (!server)
    {
        return;
    }
    server->signal(SIGTERM);
    // A server that takes SIGTERM but never ends (seen once under load) must not hang the test;
    // the kill comes with the ChildProcess's end.
    server->wait(stopTimeout);
    server.reset();
}
