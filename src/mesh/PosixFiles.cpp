// The mesh tool's file calls on POSIX: descriptors, where OUT really is, the temporary file
// beside it, fsync and rename.
#include "mesh/Errors.h"
#include "mesh/PendingFile.h"
#include "mesh/PlatformFiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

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

[[noreturn]] void failOn(const std::string& path, int error)
{
    throw IoError("cannot write " + path + ": " + std::strerror(error));
}

// OUT with every symbolic link followed, as far as the path exists: the file a user means when
// OUT links to it, which is then replaced while the link stays.
std::string followLinks(const std::string& path)
{
    std::string target = path;
    // As many as the kernel follows before it gives up with ELOOP.
    for (int links = 0; links < 40; ++links)
    {
        struct stat status;
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        {
            return target;
        }
        std::string linked(PATH_MAX, '\0');
        const ssize_t size = ::readlink(target.c_str(), linked.data(), linked.size());
        if (size < 0)
        {
            failOn(path, errno);
        }
        linked.resize(static_cast<std::size_t>(size));
        target = linked[0] == '/' ? linked : folderOf(target) + "/" + linked;
    }
    failOn(path, ELOOP);
}

// ".NAME.XXXXXX" beside NAME, its stem shortened where NAME is too long to take 8 bytes more.
std::string temporaryFor(const std::string& target)
{
    constexpr std::size_t added = 8; // the dot before, ".XXXXXX" after
    std::string stem = nameOf(target);
    if (stem.size() > NAME_MAX - added)
    {
        // Cut before a byte that starts a UTF-8 character, so the name still shows as text.
        std::size_t cut = NAME_MAX - added;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xc0) == 0x80)
        {
            --cut;
        }
        stem.resize(cut);
    }
    return folderOf(target) + "/." + stem + ".XXXXXX";
}

} // namespace

namespace platformFiles
{

std::vector<std::string> arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void prepareStandardStreams()
{
    for (int number = STDIN_FILENO; number <= STDERR_FILENO; ++number)
    {
        if (::fcntl(number, F_GETFD) >= 0 || errno != EBADF)
        {
            continue;
        }
        // open takes the lowest free number, which is this one: those below are open by now.
        const int opened = ::open("/dev/null", number == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened < 0)
        {
            const int error = errno;
            throw IoError(std::string("cannot open /dev/null: ") + std::strerror(error));
        }
    }
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

int openForReading(const std::string& name)
{
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

void closeFile(int fd)
{
    ::close(fd);
}

std::ptrdiff_t readSome(int fd, char* data, std::size_t bytes)
{
    for (;;)
    {
        const ssize_t got = ::read(fd, data, bytes);
        if (got >= 0 || errno != EINTR)
        {
            return got;
        }
    }
}

std::string howOutIsReplaced()
{
    return R"(It replaces OUT only once
complete, as a new file with OUT's permission bits (other hard links to OUT keep the old
file); where OUT is a symbolic link, the file it leads to is replaced. A FIFO or a character
device is written straight into. A signal that ends the run removes the temporary file; one
that cannot be caught (SIGKILL) or a crash leaves it: remove it once no run writes OUT.)";
}

Destination::Destination(std::string out)
    : out(std::move(out)), target(followLinks(this->out)), handle(-1)
{
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    {
        if (S_ISDIR(existing.st_mode))
        {
            failOn(this->out, EISDIR);
        }
        if (!S_ISFIFO(existing.st_mode) && !S_ISCHR(existing.st_mode))
        {
            throw IoError("cannot write " + this->out +
                          ": not a regular file, a FIFO or a character device");
        }
        // A FIFO waits here for its reader.
        handle = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (handle < 0)
        {
            failOn(this->out, errno);
        }
        return;
    }
    temporary = temporaryFor(target);
    handle = createPending(temporary, pendingSlot);
    if (handle < 0)
    {
        const int error = errno;
        throw IoError("cannot create a file in " + folderOf(target) + ": " + std::strerror(error));
    }
}

Destination::~Destination()
{
    if (handle >= 0)
    {
        ::close(static_cast<int>(handle));
    }
    if (!committed && !temporary.empty())
    {
        removePending(pendingSlot);
    }
}

namespace
{

// All of data, through writeSome(data, bytes, done) that writes a part and says how much, as
// write(2) and pwrite(2) do.
template <typename WriteSome>
void writeAll(const std::string& out, const char* data, std::size_t bytes, WriteSome writeSome)
{
    std::size_t done = 0;
    while (done < bytes)
    {
        const ssize_t written = writeSome(data + done, bytes - done, done);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            failOn(out, errno);
        }
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

void Destination::write(const char* data, std::size_t bytes)
{
    const int fd = static_cast<int>(handle);
    writeAll(out, data, bytes,
             [fd](const char* part, std::size_t size, std::size_t)
             { return ::write(fd, part, size); });
}

void Destination::writeAt(std::uint64_t offset, const char* data, std::size_t bytes)
{
    const int fd = static_cast<int>(handle);
    writeAll(out, data, bytes,
             [fd, offset](const char* part, std::size_t size, std::size_t done)
             { return ::pwrite(fd, part, size, static_cast<off_t>(offset + done)); });
}

void Destination::moveTo(std::uint64_t offset)
{
    if (::lseek(static_cast<int>(handle), static_cast<off_t>(offset), SEEK_SET) < 0)
    {
        failOn(out, errno);
    }
}

void Destination::commit()
{
    const int fd = static_cast<int>(handle);
    if (!temporary.empty())
    {
        // mkstemp makes the file private: it gets OUT's permission bits, or those of any new
        // file.
        struct stat existing;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const mode_t mode =
            ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 0777 : 0666 & ~mask;
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        {
            failOn(out, errno);
        }
    }
    handle = -1;
    if (::close(fd) != 0)
    {
        failOn(out, errno);
    }
    if (temporary.empty())
    {
        committed = true;
        return;
    }
    if (renamePending(pendingSlot, target) != 0)
    {
        failOn(out, errno);
    }
    committed = true;
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace platformFiles
