// A named file open for reading while a function reads it, closed however that ends; and a
// file's whole text, for the formats that need every line before their first result.
#pragma once

#include "mesh/Errors.h"
#include "mesh/PlatformFiles.h"

#include <cerrno>
#include <cstring>
#include <string>

// Everything left to read on `fd`; throws IoError naming `name`.
std::string readWhole(int fd, const std::string& name);

// read(fd)'s result; throws IoError naming the file when it cannot be opened.
template <typename Read> auto readFileNamed(const std::string& name, Read read)
{
    const int fd = platformFiles::openForReading(name);
    if (fd < 0)
    {
        const int error = errno;
        throw IoError("cannot open " + name + ": " + std::strerror(error));
    }
    struct Closer
    {
        int fd;
        ~Closer() { platformFiles::closeFile(fd); }
    } closer{fd};
    return read(fd);
}
