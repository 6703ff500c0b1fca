// The mesh tool's file calls on POSIX: descriptors, where OUT really is, the temporary file
// beside it, fsync and rename.
#include "mesh/Errors.h"
#include "mesh/PendingFile.h"
#include "mesh/PlatformFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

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

// The file in windows of the mapping, each unmapped once every byte of it is placed, so that
// the resident pages stay those of the windows being filled.
struct Destination::Mapping
{
    static constexpr std::uint64_t windowBytes = std::uint64_t(2) << 20;

    struct Window
    {
        char* start;
        std::uint64_t placed; // bytes
    };

    explicit Mapping(const std::string& out)
    {
        startWatchingMappings("tubesweep-mesh: cannot write " + out + ": " + std::strerror(ENOSPC) +
                              "\n");
    }

    ~Mapping()
    {
        for (const auto& [index, window] : windows)
        {
            unwatchMapping(window.start);
            ::munmap(window.start, windowBytes);
        }
        stopWatchingMappings();
    }

    // The window mapped where the file system has room for it and a watch is free; else null,
    // and the file is written from then on.
    char* windowAt(std::uint64_t index, int fd, const std::string& out);
    // `bytes` more of the window placed: unmapped once full.
    void placed(std::uint64_t index, std::uint64_t bytes);

    std::mutex mutex;
    std::map<std::uint64_t, Window> windows; // by index, those mapped
    std::uint64_t fileBytes = 0;             // whole windows, once the first is mapped
    bool written = false;                    // no more windows
};

char* Destination::Mapping::windowAt(std::uint64_t index, int fd, const std::string& out)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = windows.find(index);
    if (found != windows.end())
    {
        return found->second.start;
    }
    // Room for a window and the one after, checked before its pages are made: past that, a
    // store into a page the file system cannot make would raise SIGBUS.
    struct statvfs system;
    written = written || ::fstatvfs(fd, &system) != 0 ||
              std::uint64_t(system.f_bavail) * system.f_frsize < 2 * windowBytes;
    if (written)
    {
        return nullptr;
    }
    const std::uint64_t reaching = (index + 1) * windowBytes;
    if (reaching > fileBytes)
    {
        if (::ftruncate(fd, static_cast<off_t>(reaching)) != 0)
        {
            failOn(out, errno);
        }
        fileBytes = reaching;
    }
    void* start = ::mmap(nullptr, windowBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                         static_cast<off_t>(index * windowBytes));
    if (start == MAP_FAILED)
    {
        failOn(out, errno);
    }
    if (!watchMapping(static_cast<char*>(start), windowBytes))
    {
        ::munmap(start, windowBytes);
        written = true;
        return nullptr;
    }
    windows.emplace(index, Window{static_cast<char*>(start), 0});
    return static_cast<char*>(start);
}

void Destination::Mapping::placed(std::uint64_t index, std::uint64_t bytes)
{
    char* full = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = windows.find(index);
        found->second.placed += bytes;
        if (found->second.placed == windowBytes)
        {
            full = found->second.start;
            unwatchMapping(full);
            windows.erase(found);
        }
    }
    // Unmapped by this thread alone, no store will reach the window again: the other writers
    // go on meanwhile, as unmapping waits on every core that runs one of the run's threads.
    if (full)
    {
        ::munmap(full, windowBytes);
    }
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

namespace
{

// Threads that make the pages of a file in memory side by side before they queue on its page
// cache: more were slower, one half as quick.
constexpr unsigned mappedPlacingThreads = 4;

// Whether the file lives in memory, where writing it is making its pages.
bool inMemory(int fd)
{
#ifdef __linux__
    struct statfs system;
    return ::fstatfs(fd, &system) == 0 &&
           (system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC);
#else
    (void)fd;
    return false;
#endif
}

} // namespace

void Destination::startPlacing()
{
    if (!temporary.empty() && inMemory(static_cast<int>(handle)))
    {
        mapping = std::make_unique<Mapping>(out);
    }
}

unsigned Destination::placingThreads() const
{
    return mapping ? mappedPlacingThreads : 1;
}

void Destination::place(std::uint64_t offset, const char* data, std::size_t bytes)
{
    if (!mapping)
    {
        writeAt(offset, data, bytes);
        return;
    }
    constexpr std::uint64_t windowBytes = Mapping::windowBytes;
    const int fd = static_cast<int>(handle);
    while (bytes > 0)
    {
        const std::uint64_t index = offset / windowBytes;
        const std::uint64_t within = offset % windowBytes;
        const std::size_t part = std::min<std::uint64_t>(bytes, windowBytes - within);
        char* const window = mapping->windowAt(index, fd, out);
        if (window)
        {
            std::memcpy(window + within, data, part);
            mapping->placed(index, part);
        }
        else
        {
            writeAt(offset, data, part);
        }
        offset += part;
        data += part;
        bytes -= part;
    }
}

void Destination::finishPlacing(std::uint64_t end)
{
    const int fd = static_cast<int>(handle);
    if (mapping)
    {
        mapping.reset();
        if (::ftruncate(fd, static_cast<off_t>(end)) != 0)
        {
            failOn(out, errno);
        }
    }
    if (::lseek(fd, static_cast<off_t>(end), SEEK_SET) < 0)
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
