// The block buffer in front of the platform's destination file.
#include "mesh/OutputFile.h"

#include <cstring>
#include <stdexcept>
#include <utility>

// Gathers text in a 4 MiB buffer and passes it on when the next piece does not fit: to the sink at
// once, or to the destination through a second buffer and an asynchronous write. At most one such
// write is outstanding, and its exception surfaces at the next hand-over or flush. Positioned
// writes, startPlacing() and commit() flush first, so they follow everything buffered.
OutputFile::OutputFile(std::string path)
    : path(std::move(path)), destination(std::in_place, this->path), buffer(new char[blockSize])
{
}

OutputFile::OutputFile(std::string path, BlockSink& sink)
    : path(std::move(path)), sink(&sink), buffer(new char[blockSize])
{
}

void OutputFile::write(std::string_view text)
{
    while (!text.empty())
    {
        // A partly filled buffer is not topped up: with 1 MiB used, a 10 MiB text first sends that
        // 1 MiB off as a short block, then goes in pieces of 4, 4 and 2 MiB.
        const std::size_t part = text.size() < blockSize ? text.size() : blockSize;
        std::memcpy(reserve(part), text.data(), part);
        advance(part);
        text.remove_prefix(part);
    }
}

void OutputFile::handOver()
{
    if (sink)
    {
        flush();
        return;
    }
    // Before the swap, since the earlier write still reads from the block about to be refilled.
    finishWriting();
    if (!writing)
    {
        writing.reset(new char[blockSize]);
    }
    std::swap(buffer, writing);
    const std::size_t bytes = used;
    handed += bytes;
    used = 0;
    // Deferred where no thread can be had: then written as the next block is handed over.
    written = std::async(std::launch::async | std::launch::deferred,
                         [this, bytes] { destination->write(writing.get(), bytes); });
}

void OutputFile::finishWriting()
{
    if (written.valid())
    {
        // get() rethrows the write's exception and empties the future, so one failure is thrown
        // once; a deferred write runs here.
        written.get();
    }
}

void OutputFile::flush()
{
    finishWriting();
    if (sink)
    {
        if (used > 0)
        {
            sink->take(buffer.get(), used);
        }
    }
    else
    {
        destination->write(buffer.get(), used);
        handed += used;
    }
    used = 0;
}

void OutputFile::writeAt(std::uint64_t offset, std::string_view bytes)
{
    if (!destination)
    {
        throw std::logic_error("a part of " + path + " held in memory takes no writeAt");
    }
    flush();
    destination->writeAt(offset, bytes.data(), bytes.size());
}

std::uint64_t OutputFile::startPlacing()
{
    flush();
    destination->startPlacing();
    return handed;
}

void OutputFile::endPlacing(std::uint64_t end)
{
    destination->finishPlacing(end);
    handed = end;
}

void OutputFile::commit()
{
    flush();
    if (destination)
    {
        destination->commit();
    }
}
