// Running tubesweep-mesh and the mesh tools that check its files, each in a scratch folder.
#pragma once

#include "ChildProcess.h"
#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace meshtool
{

// Whether the program is the cross-built tubesweep-mesh.exe, started under wine. Its standard
// output and error are text there, with CRLF line ends, which the harness reads back as LF.
constexpr bool onWindows = TUBESWEEP_MESH_ON_WINDOWS;

// How the program ended, and all it wrote.
struct Finished : ExitStatus
{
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
// `shellPrefix` (e.g. "ulimit -f 1;") runs in a shell that then execs the program. It starts
// with every signal at its default action and none blocked, however the tests were started,
// and leaves no core file.
class Started
{
public:
    Started(const std::vector<std::string>& args, const std::filesystem::path& dir,
            const std::string& input = "/dev/null", const std::string& shellPrefix = "");
    // With standard input and standard error pipes of the test's: the program waits for what
    // send() gives it, and errorLine() waits for what it says, so a test knows how far it got.
    static Started talking(const std::vector<std::string>& args, const std::filesystem::path& dir,
                           const std::string& shellPrefix = "");

    void send(const std::string& text) const;
    // The next line the program writes on standard error, with its newline; "" at its end.
    std::string errorLine();
    // The program's next write on standard error then meets a closed pipe.
    void stopReadingErrors();

    void signal(int number) const;
    // Ends the program's input, then waits for it to end.
    Finished wait();
    // Waits for the program to end of itself, its input still open: a Windows program handles
    // a stop on a thread of its own, which an input at its end could overtake.
    Finished waitWithInputOpen();

private:
    Started(ChildProcess child, const std::filesystem::path& dir, bool errorsPiped);
    ChildProcess child;
    bool errorsPiped = false;
    std::string errorsRead;
    std::filesystem::path dir;
};

// Reads a FIFO while a program writes into it, in a thread of its own.
class FifoReader
{
public:
    explicit FifoReader(std::filesystem::path fifo);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What came through once the writer has closed it; a writer that never came gives "".
    std::string finish();

private:
    std::filesystem::path fifo;
    std::string text;
    std::thread reader;
};

Finished runMesh(const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const std::string& input = "/dev/null");
// A command's standard output, through a shell.
std::string commandOutput(const std::string& command);
std::string readFile(const std::filesystem::path& path);

} // namespace meshtool
