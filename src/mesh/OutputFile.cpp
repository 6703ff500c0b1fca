// Temporary file, block writes, fsync and rename; SIGINT, SIGTERM and SIGHUP (a closed
// terminal) take the temporary file with them.
#include "mesh/OutputFile.h"

#include "mesh/Errors.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The temporary file a signal must remove; only ever one at a time.
char pendingFile[4096];
volatile std::sig_atomic_t pendingSet = 0;

extern "C" void removePendingAndDie(int signal)
{
    if (pendingSet)
    {
        ::unlink(pendingFile);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The signals that end a run from outside.
constexpr int stoppingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Blocks those signals while the pending name changes, so a signal never sees it half made.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigemptyset(&held);
        for (int number : stoppingSignals)
        {
            sigaddset(&held, number);
        }
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t held;
    sigset_t previous;
};

// A signal the caller chose to ignore (as a shell does for background jobs) stays ignored.
void catchSignal(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN)
    {
        std::signal(signal, removePendingAndDie);
    }
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

OutputFile::OutputFile(std::string path) : path(std::move(path)), buffer(new char[blockSize])
{
    const std::string folder = folderOf(this->path);
    temporary = folder + "/." + nameOf(this->path) + ".XXXXXX";
    if (temporary.size() >= sizeof pendingFile)
    {
        throw IoError("cannot write " + this->path + ": the path is too long");
    }
    int error = 0;
    {
        const SignalsHeld held;
        // mkstemp opens with O_CREAT | O_EXCL: never an existing file, never through a link.
        fd = ::mkstemp(temporary.data());
        error = errno;
        if (fd >= 0)
        {
            std::memcpy(pendingFile, temporary.c_str(), temporary.size() + 1);
            pendingSet = 1;
            for (int number : stoppingSignals)
            {
                catchSignal(number);
            }
        }
    }
    if (fd < 0)
    {
        throw IoError("cannot create a file in " + folder + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
    {
        ::close(fd);
    }
    if (!committed)
    {
        const SignalsHeld held;
        ::unlink(temporary.c_str());
        pendingSet = 0;
    }
}

void OutputFile::write(std::string_view text)
{
    while (!text.empty())
    {
        const std::size_t part = text.size() < blockSize ? text.size() : blockSize;
        std::memcpy(reserve(part), text.data(), part);
        advance(part);
        text.remove_prefix(part);
    }
}

void OutputFile::flush()
{
    const char* data = buffer.get();
    std::size_t left = used;
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            failWriting();
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    used = 0;
}

void OutputFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    flush();
    while (!bytes.empty())
    {
        const ssize_t written =
            ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            failWriting();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

void OutputFile::failWriting() const
{
    const int error = errno;
    throw IoError("cannot write " + path + ": " + std::strerror(error));
}

void OutputFile::commit()
{
    flush();
    // mkstemp makes the file private; the mesh gets the permissions a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0)
    {
        failWriting();
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
    {
        failWriting();
    }
    {
        const SignalsHeld held;
        if (::rename(temporary.c_str(), path.c_str()) != 0)
        {
            failWriting();
        }
        committed = true;
        pendingSet = 0;
    }
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
}
