// Running tubesweep-mesh and the mesh tools that check its files, each in a scratch folder.
#pragma once

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace meshtool
{

struct Finished
{
    int status = -1; // the exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string out;
    std::string err;
};

// A folder of its own for one test, removed with everything in it.
class Scratch
{
public:
    const std::filesystem::path& dir() const { return scratch.path(); }
    std::filesystem::path file(const std::string& name, const std::string& text) const;
    std::filesystem::path operator/(const std::string& name) const { return dir() / name; }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    TemporaryFolder scratch{"tubesweep-mesh-test"};
};

// The program started with its standard input from `input` and its output to files in `dir`;
// `shellPrefix` (e.g. "ulimit -f 1;") runs in a shell that then execs the program.
class Started
{
public:
    Started(const std::vector<std::string>& args, const std::filesystem::path& dir,
            const std::string& input = "/dev/null", const std::string& shellPrefix = "");
    // With standard input a pipe left open, so the program waits for more.
    static Started waitingForInput(const std::vector<std::string>& args,
                                   const std::filesystem::path& dir);
    Started(Started&& other) noexcept;
    ~Started();

    void signal(int number) const;
    Finished wait();

private:
    Started() = default;
    pid_t pid = -1;
    int inputPipe = -1;
    std::filesystem::path dir;
};

Finished runMesh(const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const std::string& input = "/dev/null");
// A command's standard output, through a shell.
std::string commandOutput(const std::string& command);
std::string readFile(const std::filesystem::path& path);

} // namespace meshtool
