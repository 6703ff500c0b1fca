// Where OUT really is, the temporary file beside it, block writes, fsync and rename.
#include "mesh/OutputFile.h"

#include "mesh/Errors.h"
#include "mesh/PendingFile.h"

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

OutputFile::OutputFile(std::string path)
    : path(std::move(path)), target(followLinks(this->path)), buffer(new char[blockSize])
{
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
    {
        if (S_ISDIR(existing.st_mode))
        {
            failOn(this->path, EISDIR);
        }
        if (!S_ISFIFO(existing.st_mode) && !S_ISCHR(existing.st_mode))
        {
            throw IoError("cannot write " + this->path +
                          ": not a regular file, a FIFO or a character device");
        }
        // A FIFO waits here for its reader.
        fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
        {
            failOn(this->path, errno);
        }
        return;
    }
    temporary = temporaryFor(target);
    fd = createPending(temporary);
    if (fd < 0)
    {
        const int error = errno;
        throw IoError("cannot create a file in " + folderOf(target) + ": " + std::strerror(error));
    }
}

OutputFile::~OutputFile()
{
    if (fd >= 0)
    {
        ::close(fd);
    }
    if (!committed && !temporary.empty())
    {
        removePending();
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
    failOn(path, errno);
}

void OutputFile::commit()
{
    flush();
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
            failWriting();
        }
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
    {
        failWriting();
    }
    if (temporary.empty())
    {
        committed = true;
        return;
    }
    if (renamePending(target) != 0)
    {
        failWriting();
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
