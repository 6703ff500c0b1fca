// The block buffer in front of the platform's destination file.
#include "mesh/OutputFile.h"

#include <cstring>

OutputFile::OutputFile(std::string path)
    : path(std::move(path)), destination(this->path), buffer(new char[blockSize])
{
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
    destination.write(buffer.get(), used);
    used = 0;
}

void OutputFile::commit()
{
    flush();
    destination.commit();
}
