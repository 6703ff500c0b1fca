// The block buffer in front of the platform's destination file.
#include "mesh/OutputFile.h"

#include <cstring>
#include <utility>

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

void OutputFile::handOver()
{
    finishWriting();
    if (!writing)
    {
        writing.reset(new char[blockSize]);
    }
    std::swap(buffer, writing);
    const std::size_t bytes = used;
    used = 0;
    // Deferred where no thread can be had: then written as the next block is handed over.
    written = std::async(std::launch::async | std::launch::deferred,
                         [this, bytes] { destination.write(writing.get(), bytes); });
}

void OutputFile::finishWriting()
{
    if (written.valid())
    {
        written.get();
    }
}

void OutputFile::flush()
{
    finishWriting();
    destination.write(buffer.get(), used);
    used = 0;
}

void OutputFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    flush();
    destination.writeAt(offset, bytes.data(), bytes.size());
}

void OutputFile::commit()
{
    flush();
    destination.commit();
}
