// The platform's calls for the mesh tool's files and streams, each platform's in one file behind
// this seam (PosixFiles.cpp, WindowsFiles.cpp), as the demo does for its window system. Names
// are UTF-8 on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platformFiles
{
// The command line's arguments, the program's name first, as UTF-8: argv itself on POSIX; on
// Windows the wide command line, since argv there is in the ANSI code page.
std::vector<std::string> arguments(int argc, char** argv);

// Before the run opens any file. POSIX: each of descriptors 0 to 2 the caller closed gets
// /dev/null opened the other way round (for writing on 0, for reading on 1 and 2), so that no
// file the run opens becomes a standard stream, and reading "-" or writing the help still fails
// with "Bad file descriptor". Windows: standard input is read as bytes, with no CR or Ctrl+Z
// translation; files are handles there and never take a stream's place. Throws IoError.
void prepareStandardStreams();

// Whether standard error is a terminal (a console on Windows), for the progress bar.
bool standardErrorIsTerminal();

// The descriptor of standard input.
constexpr int standardInput = 0;
// The named file opened for reading, in binary, not inherited; -1 with errno.
int openForReading(const std::string& name);
void closeFile(int fd);
// Up to `bytes` from the descriptor, retried when a signal interrupts; 0 at the end, -1 with
// errno.
std::ptrdiff_t readSome(int fd, char* data, std::size_t bytes);

// What --help says of how OUT is replaced and what a stop leaves, after naming the temporary
// file: the platform's own devices, links and stops.
std::string howOutIsReplaced();

// OUT as the platform writes it: a temporary file beside it (.NAME.XXXXXX), which a stop from
// outside removes (POSIX: a signal; Windows: Ctrl+C, Ctrl+Break, the console closing) and
// commit() moves over OUT once it is on disk; or OUT itself, where nothing can be moved over it
// (POSIX: a FIFO or a character device; Windows: a device such as NUL, or a pipe). Every failure
// throws IoError naming OUT.
class Destination
{
public:
    explicit Destination(std::string out);
    // Removes the temporary file unless commit() succeeded.
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    void write(const char* data, std::size_t bytes);
    // Over bytes written before, at `offset`; later writes still go to the end. A FIFO or a pipe
    // cannot take it.
    void writeAt(std::uint64_t offset, const char* data, std::size_t bytes);

    // From here on, bytes go past every byte written so far at offsets of their own, through
    // place() on up to placingThreads() threads at once while no write() runs, until
    // finishPlacing(). Where OUT's file system is held in memory (Linux's tmpfs), the file grows
    // through a mapping whose pages several threads make side by side: making them is what
    // writing there costs. Elsewhere one thread writes, since the system takes one file's writes
    // one at a time.
    void startPlacing();
    unsigned placingThreads() const;
    void place(std::uint64_t offset, const char* data, std::size_t bytes);
    // Every placed byte in the file, which ends at `end`; later writes go on there.
    void finishPlacing(std::uint64_t end);
    // Everything to disk, then the move over OUT.
    void commit();
    // Whether OUT is written straight into, where writeAt() may not reach back.
    bool straightInto() const { return temporary.empty(); }

private:
    std::string out;
    std::string target;    // where the file goes: OUT, with POSIX symbolic links followed
    std::string temporary; // empty when writing straight into target
    std::intptr_t handle;  // a descriptor on POSIX, a HANDLE on Windows
    int pendingSlot = -1;  // the temporary file's, among those a stop removes
    bool committed = false;
    struct Mapping; // of a file that grows through a mapping, while placing
    std::unique_ptr<Mapping> mapping;
};
} // namespace platformFiles
