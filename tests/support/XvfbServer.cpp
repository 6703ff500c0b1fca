// Starts Xvfb with -displayfd so the server itself picks a free display and says when it is ready.
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr int readyTimeoutMs = 10000;
constexpr int stopTimeoutMs = 5000;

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
    int fds[2];
    if (pipe(fds) != 0)
    {
        return std::string("pipe: ") + std::strerror(errno);
    }
    serverPid = fork();
    if (serverPid < 0)
    {
        return std::string("fork: ") + std::strerror(errno);
    }
    if (serverPid == 0)
    {
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        // The screen is larger than the window so that resized windows are never clipped.
        // -noreset: the server would otherwise reset, refusing connections for a moment,
        // whenever its last client leaves, as a program under test does when it ends.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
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
    if (serverPid <= 0)
    {
        return;
    }
    kill(serverPid, SIGTERM);
    // A server that takes SIGTERM but never ends (seen once under load) must not hang the test.
    for (int waitedMs = 0; waitpid(serverPid, nullptr, WNOHANG) == 0; waitedMs += 10)
    {
        if (waitedMs >= stopTimeoutMs)
        {
            kill(serverPid, SIGKILL);
            waitpid(serverPid, nullptr, 0);
            break;
        }
        usleep(10000);
    }
    serverPid = -1;
}
