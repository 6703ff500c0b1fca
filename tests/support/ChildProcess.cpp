// fork and exec; between the two the child only redirects, so a failure there ends it at once.
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

// Runs a child process from its start to its collected exit status. The constructor makes the
// pipes and forks; the child sets its folder, signals, descriptors and environment before execvp,
// while the parent keeps only its own pipe ends. Both waits store the decoded result in status,
// and once that is set the pid is no longer signalled or waited for, as the system may have given
// it to another process.
constexpr std::chrono::milliseconds pollInterval{10};

// Reads errno, so call it straight after the call that failed.
[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void enterAsFromShell()
{
    // An ignored signal stays ignored across exec, so each is reset here; SIGKILL and SIGSTOP
    // refuse the change, which does no harm.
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

void openOn(int fd, const std::filesystem::path& file)
{
    const int flags = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    const int opened = ::open(file.c_str(), flags, 0644);
    if (opened < 0)
    {
        ::_exit(126);
    }
    ::dup2(opened, fd);
    ::close(opened);
}

// An exit with 3 gives code 3 and signal 0; a death by SIGKILL gives code -1 and signal 9.
ExitStatus fromRaw(int raw)
{
    return {true, WIFEXITED(raw) != 0, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
            WIFSIGNALED(raw) ? WTERMSIG(raw) : 0};
}

} // namespace

std::ostream& operator<<(std::ostream& os, const ExitStatus& status)
{
    if (!status.ended)
    {
        return os << "still running";
    }
    if (status.exited)
    {
        return os << "exited with status " << status.code;
    }
    return os << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

ChildProcess::ChildProcess(Options options)
{
    // The child's ends, each with the descriptor it is to become.
    std::vector<std::pair<int, int>> childEnds;
    for (const ChildStream& stream : options.streams)
    {
        if (stream.kind == ChildStream::Kind::pipe)
        {
            int ends[2];
            // Close-on-exec keeps the test's ends out of the program: holding the write end of its
            // own input, it would never see that input end.
            if (::pipe2(ends, O_CLOEXEC) != 0)
            {
                fail("pipe2");
            }
            const bool intoChild = stream.fd == STDIN_FILENO;
            pipes.emplace_back(stream.fd, intoChild ? ends[1] : ends[0]);
            childEnds.emplace_back(stream.fd, intoChild ? ends[0] : ends[1]);
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : options.argv)
    {
        // These point into options.argv, which must stay unchanged until exec.
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid = ::fork();
    if (pid < 0)
    {
        fail("fork");
    }
    if (pid == 0)
    {
        // Comes before the files are opened, so relative stream paths are resolved in this folder.
        if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0)
        {
            ::_exit(126);
        }
        if (options.asFromShell)
        {
            enterAsFromShell();
        }
        for (const auto& [fd, end] : childEnds)
        {
            // dup2 onto itself would leave close-on-exec set.
            if (end == fd)
            {
                ::fcntl(fd, F_SETFD, 0);
            }
            else
            {
                ::dup2(end, fd);
            }
        }
        for (const ChildStream& stream : options.streams)
        {
            if (stream.kind == ChildStream::Kind::file)
            {
                openOn(stream.fd, stream.file);
            }
        }
        // Set before execvp, so a PATH given here also decides where the program is looked up.
        for (const auto& [name, value] : options.environment)
        {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        for (const std::string& name : options.removedEnvironment)
        {
            ::unsetenv(name.c_str());
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // While the parent held a copy of the child's write end, reading that pipe would never reach
    // its end.
    for (const auto& [fd, end] : childEnds)
    {
        ::close(end);
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid(std::exchange(other.pid, -1)), pipes(std::move(other.pipes)),
      status(std::move(other.status))
{
    // With no pipes and a pid of -1, the moved-from object's destructor closes and kills nothing.
    other.pipes.clear();
}

ChildProcess::~ChildProcess()
{
    for (const auto& [fd, end] : pipes)
    {
        if (end >= 0)
        {
            ::close(end);
        }
    }
    // The waitpid after the kill reaps the child, so no zombie is left.
    if (pid > 0 && !status)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

int ChildProcess::pipe(int fd) const
{
    for (const auto& [childFd, end] : pipes)
    {
        if (childFd == fd)
        {
            return end;
        }
    }
    return -1;
}

void ChildProcess::closePipe(int fd)
{
    for (auto& [childFd, end] : pipes)
    {
        if (childFd == fd && end >= 0)
        {
            ::close(end);
            // Marks the end as closed, so the destructor does not close a descriptor number that
            // may have been reused.
            end = -1;
        }
    }
}

void ChildProcess::signal(int number) const
{
    if (!status)
    {
        ::kill(pid, number);
    }
}

ExitStatus ChildProcess::wait()
{
    // A child can be reaped only once, so later calls return the stored status.
    if (!status)
    {
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        status = fromRaw(raw);
    }
    return *status;
}

ExitStatus ChildProcess::wait(Timeout timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Looks before checking the deadline, so a zero timeout still notices a child that has ended.
    // A timeout of 25 ms looks at about 0, 10, 20 and 30 ms, then returns a status with ended
    // false.
    while (!status)
    {
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid)
        {
            status = fromRaw(raw);
        }
        else if (std::chrono::steady_clock::now() >= deadline)
        {
            return {};
        }
        else
        {
            std::this_thread::sleep_for(pollInterval);
        }
    }
    return *status;
}
