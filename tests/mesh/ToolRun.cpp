// fork and exec with plain files for the streams: nothing can fill a pipe and stall the program.
#include "ToolRun.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace meshtool
{

fs::path Scratch::file(const std::string& name, const std::string& text) const
{
    const fs::path path = scratch.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::vector<std::string> Scratch::names() const
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
    {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

namespace
{

[[noreturn]] void execMesh(const std::vector<std::string>& args, const std::string& shellPrefix)
{
    std::vector<std::string> line;
    if (!shellPrefix.empty())
    {
        // The program's path and arguments as the shell's own "$@".
        line = {"/bin/sh", "-c", shellPrefix + " exec \"$0\" \"$@\"", TUBESWEEP_MESH_PROGRAM};
    }
    else
    {
        line = {TUBESWEEP_MESH_PROGRAM};
    }
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : line)
    {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

void redirect(int fd, const fs::path& path, int flags)
{
    const int opened = ::open(path.c_str(), flags, 0644);
    if (opened < 0)
    {
        ::_exit(126);
    }
    ::dup2(opened, fd);
    ::close(opened);
}

} // namespace

Started::Started(const std::vector<std::string>& args, const fs::path& dir,
                 const std::string& input, const std::string& shellPrefix)
    : dir(dir)
{
    pid = ::fork();
    if (pid == 0)
    {
        ::chdir(dir.c_str());
        redirect(STDIN_FILENO, input, O_RDONLY);
        redirect(STDOUT_FILENO, dir / ".stdout", O_WRONLY | O_CREAT | O_TRUNC);
        redirect(STDERR_FILENO, dir / ".stderr", O_WRONLY | O_CREAT | O_TRUNC);
        execMesh(args, shellPrefix);
    }
}

Started Started::waitingForInput(const std::vector<std::string>& args, const fs::path& dir)
{
    int ends[2];
    if (::pipe(ends) != 0)
    {
        throw std::runtime_error("pipe failed");
    }
    Started started;
    started.dir = dir;
    started.pid = ::fork();
    if (started.pid == 0)
    {
        ::chdir(dir.c_str());
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        redirect(STDOUT_FILENO, dir / ".stdout", O_WRONLY | O_CREAT | O_TRUNC);
        redirect(STDERR_FILENO, dir / ".stderr", O_WRONLY | O_CREAT | O_TRUNC);
        execMesh(args, "");
    }
    ::close(ends[0]);
    started.inputPipe = ends[1];
    return started;
}

Started::Started(Started&& other) noexcept
    : pid(std::exchange(other.pid, -1)), inputPipe(std::exchange(other.inputPipe, -1)),
      dir(other.dir)
{
}

Started::~Started()
{
    if (inputPipe >= 0)
    {
        ::close(inputPipe);
    }
    if (pid > 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

void Started::signal(int number) const
{
    ::kill(pid, number);
}

Finished Started::wait()
{
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    pid = -1;
    Finished finished;
    if (WIFEXITED(raw))
    {
        finished.status = WEXITSTATUS(raw);
    }
    else if (WIFSIGNALED(raw))
    {
        finished.signal = WTERMSIG(raw);
    }
    finished.out = readFile(dir / ".stdout");
    finished.err = readFile(dir / ".stderr");
    fs::remove(dir / ".stdout");
    fs::remove(dir / ".stderr");
    return finished;
}

Finished runMesh(const std::vector<std::string>& args, const fs::path& dir,
                 const std::string& input)
{
    return Started(args, dir, input).wait();
}

std::string commandOutput(const std::string& command)
{
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
    {
        return output;
    }
    std::array<char, 4096> block;
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), pipe))
    {
        output.append(block.data(), got);
    }
    ::pclose(pipe);
    return output;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace meshtool
