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
#include <sys/resource.h>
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

// The program, after the launcher that starts it where there is one.
std::vector<std::string> programLine()
{
    if (*TUBESWEEP_MESH_LAUNCHER)
    {
        return {TUBESWEEP_MESH_LAUNCHER, TUBESWEEP_MESH_PROGRAM};
    }
    return {TUBESWEEP_MESH_PROGRAM};
}

[[noreturn]] void execMesh(const std::vector<std::string>& args, const std::string& shellPrefix)
{
    std::vector<std::string> line;
    if (!shellPrefix.empty())
    {
        // The program's path and arguments as the shell's own "$0" and "$@".
        line = {"/bin/sh", "-c", shellPrefix + " exec \"$0\" \"$@\""};
    }
    const std::vector<std::string> program = programLine();
    line.insert(line.end(), program.begin(), program.end());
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

// What the program inherits besides its streams: the folder, signals as a shell would leave
// them for a program it starts in the foreground, and no core files in the scratch folder.
void enterChild(const fs::path& dir)
{
    ::chdir(dir.c_str());
    for (int number = 1; number <= SIGRTMAX; ++number)
    {
        ::signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// A Windows program's text as LF text.
std::string withLineFeeds(std::string text)
{
    if (!onWindows)
    {
        return text;
    }
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos)
    {
        text.erase(at, 1);
        ++at;
    }
    return text;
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
        enterChild(dir);
        redirect(STDIN_FILENO, input, O_RDONLY);
        redirect(STDOUT_FILENO, dir / ".stdout", O_WRONLY | O_CREAT | O_TRUNC);
        redirect(STDERR_FILENO, dir / ".stderr", O_WRONLY | O_CREAT | O_TRUNC);
        execMesh(args, shellPrefix);
    }
}

Started Started::talking(const std::vector<std::string>& args, const fs::path& dir,
                         const std::string& shellPrefix)
{
    // A write to a program that has ended fails instead of ending the tests.
    ::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int errors[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0)
    {
        throw std::runtime_error("pipe failed");
    }
    Started started;
    started.dir = dir;
    started.errorsPiped = true;
    started.pid = ::fork();
    if (started.pid == 0)
    {
        enterChild(dir);
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        redirect(STDOUT_FILENO, dir / ".stdout", O_WRONLY | O_CREAT | O_TRUNC);
        execMesh(args, shellPrefix);
    }
    ::close(input[0]);
    ::close(errors[1]);
    started.inputPipe = input[1];
    started.errorPipe = errors[0];
    return started;
}

Started::Started(Started&& other) noexcept
    : pid(std::exchange(other.pid, -1)), inputPipe(std::exchange(other.inputPipe, -1)),
      errorPipe(std::exchange(other.errorPipe, -1)), errorsPiped(other.errorsPiped),
      errorsRead(std::move(other.errorsRead)), dir(other.dir)
{
}

Started::~Started()
{
    for (int pipe : {inputPipe, errorPipe})
    {
        if (pipe >= 0)
        {
            ::close(pipe);
        }
    }
    if (pid > 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

void Started::send(const std::string& text) const
{
    std::size_t sent = 0;
    while (sent < text.size())
    {
        const ssize_t written = ::write(inputPipe, text.data() + sent, text.size() - sent);
        if (written <= 0)
        {
            return;
        }
        sent += static_cast<std::size_t>(written);
    }
}

std::string Started::errorLine()
{
    std::string line;
    char c = 0;
    while (errorPipe >= 0 && ::read(errorPipe, &c, 1) == 1)
    {
        line += c;
        if (c == '\n')
        {
            break;
        }
    }
    line = withLineFeeds(line);
    errorsRead += line;
    return line;
}

void Started::stopReadingErrors()
{
    ::close(errorPipe);
    errorPipe = -1;
}

void Started::signal(int number) const
{
    ::kill(pid, number);
}

Finished Started::wait()
{
    if (inputPipe >= 0)
    {
        ::close(inputPipe);
        inputPipe = -1;
    }
    return waitWithInputOpen();
}

Finished Started::waitWithInputOpen()
{
    // Read to its end before waiting, so a program with more to say never stalls on the pipe.
    while (!errorLine().empty())
    {
    }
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
    finished.out = withLineFeeds(readFile(dir / ".stdout"));
    finished.err = errorsPiped ? errorsRead : withLineFeeds(readFile(dir / ".stderr"));
    fs::remove(dir / ".stdout");
    fs::remove(dir / ".stderr");
    return finished;
}

FifoReader::FifoReader(fs::path fifo)
    : fifo(std::move(fifo)), reader(
                                 [this]
                                 {
                                     std::ifstream in(this->fifo, std::ios::binary);
                                     std::ostringstream all;
                                     all << in.rdbuf();
                                     text = all.str();
                                 })
{
}

FifoReader::~FifoReader()
{
    finish();
}

std::string FifoReader::finish()
{
    if (reader.joinable())
    {
        // The reader waits in open until a writer comes: one that opens and closes again lets
        // it go, and finds no reader once it has gone (ENXIO), which is as good.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
        {
            ::close(writer);
        }
        reader.join();
    }
    return text;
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
