// Plain files for the program's output: nothing can fill a pipe and stall it.
#include "ToolRun.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

// The program's line, through a shell that runs shellPrefix first where there is one, with
// the standard streams given and what the program inherits besides them.
ChildProcess::Options meshOptions(const std::vector<std::string>& args, const fs::path& dir,
                                  const std::string& shellPrefix, std::vector<ChildStream> streams)
{
    ChildProcess::Options options;
    if (!shellPrefix.empty())
    {
        // The program's path and arguments as the shell's own "$0" and "$@".
        options.argv = {"/bin/sh", "-c", shellPrefix + " exec \"$0\" \"$@\""};
    }
    const std::vector<std::string> program = programLine();
    options.argv.insert(options.argv.end(), program.begin(), program.end());
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    options.streams = std::move(streams);
    options.streams.push_back(ChildStream::toFile(STDOUT_FILENO, dir / ".stdout"));
    options.folder = dir;
    options.asFromShell = true;
    return options;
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

} // namespace

Started::Started(ChildProcess child, const fs::path& dir, bool errorsPiped)
    : child(std::move(child)), errorsPiped(errorsPiped), dir(dir)
{
}

Started::Started(const std::vector<std::string>& args, const fs::path& dir,
                 const std::string& input, const std::string& shellPrefix)
    : Started(ChildProcess(meshOptions(args, dir, shellPrefix,
                                       {ChildStream::toFile(STDIN_FILENO, input),
                                        ChildStream::toFile(STDERR_FILENO, dir / ".stderr")})),
              dir, false)
{
}

Started Started::talking(const std::vector<std::string>& args, const fs::path& dir,
                         const std::string& shellPrefix)
{
    // A write to a program that has ended fails instead of ending the tests.
    ::signal(SIGPIPE, SIG_IGN);
    return Started(ChildProcess(meshOptions(
                       args, dir, shellPrefix,
                       {ChildStream::piped(STDIN_FILENO), ChildStream::piped(STDERR_FILENO)})),
                   dir, true);
}

void Started::send(const std::string& text) const
{
    std::size_t sent = 0;
    while (sent < text.size())
    {
        const ssize_t written =
            ::write(child.pipe(STDIN_FILENO), text.data() + sent, text.size() - sent);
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
    while (child.pipe(STDERR_FILENO) >= 0 && ::read(child.pipe(STDERR_FILENO), &c, 1) == 1)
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
    child.closePipe(STDERR_FILENO);
}

void Started::signal(int number) const
{
    child.signal(number);
}

Finished Started::wait()
{
    child.closePipe(STDIN_FILENO);
    return waitWithInputOpen();
}

Finished Started::waitWithInputOpen()
{
    // Read to its end before waiting, so a program with more to say never stalls on the pipe.
    while (!errorLine().empty())
    {
    }
    Finished finished;
    static_cast<ExitStatus&>(finished) = child.wait();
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
