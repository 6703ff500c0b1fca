// Reading a file whole, a block at a time.
#include "mesh/FileForReading.h"

#include <vector>

// Gathers blocks of up to 1 MiB into one string until a read returns 0.
std::string readWhole(int fd, const std::string& name)
{
    std::string text;
    std::vector<char> block(std::size_t(1) << 20);
    for (;;)
    {
        const std::ptrdiff_t got = platformFiles::readSome(fd, block.data(), block.size());
        if (got < 0)
        {
            // Saved first: building the message allocates, which may change errno.
            const int error = errno;
            throw IoError("cannot read " + name + ": " + std::strerror(error));
        }
        if (got == 0)
        {
            return text;
        }
        // After a short read, the bytes past got are left from earlier.
        text.append(block.data(), static_cast<std::size_t>(got));
    }
}
