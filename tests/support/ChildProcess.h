// Starting a program from a test, its descriptors redirected or piped, and waiting for its end.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// How a process ended, or that it had not ended when the wait gave up.
struct ExitStatus
{
    bool ended = false;
    bool exited = false; // by exit() or a return from main
    int code = -1;       // when exited
    int signal = 0;      // when killed by a signal
};

std::ostream& operator<<(std::ostream& os, const ExitStatus& status);

// What one of the child's descriptors is: the test's own, a file, or a pipe to the test.
struct ChildStream
{
    enum class Kind
    {
        file,
        pipe,
    };
    int fd;
    Kind kind;
    // A file is read from on standard input, and created or emptied on any other descriptor.
    std::filesystem::path file{};

    static ChildStream toFile(int fd, std::filesystem::path file)
    {
        return {fd, Kind::file, std::move(file)};
    }
    static ChildStream piped(int fd) { return {fd, Kind::pipe}; }
};

class ChildProcess
{
public:
    using Timeout = std::chrono::milliseconds;

    struct Options
    {
        // argv[0] is a path, or a name looked up in PATH.
        std::vector<std::string> argv{};
        std::vector<std::pair<std::string, std::string>> environment{}; // added to the test's own
        std::vector<std::string> removedEnvironment{}; // names taken out of the test's own
        std::vector<ChildStream> streams{};            // the others are the test's own
        std::filesystem::path folder{};                // empty: the test's
        // Signals as a shell leaves them for a program it starts in the foreground, whatever the
        // test inherited, and no core file.
        bool asFromShell = false;
    };

    // Throws std::runtime_error when no pipe or process can be made; a program that cannot be
    // started ends with status 127, a file that cannot be opened with 126.
    explicit ChildProcess(Options options);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    // Kills the program if it is still running.
    ~ChildProcess();

    pid_t id() const { return pid; }
    // The test's end of the pipe on the child's descriptor fd; -1 when there is none (any more).
    int pipe(int fd) const;
    void closePipe(int fd);

    void signal(int number) const;
    // Waits for the end, at most timeout; a zero timeout only looks.
    ExitStatus wait();
    ExitStatus wait(Timeout timeout);

private:
    pid_t pid = -1;
    std::vector<std::pair<int, int>> pipes; // the child's descriptor, the test's end
    std::optional<ExitStatus> status;
};
