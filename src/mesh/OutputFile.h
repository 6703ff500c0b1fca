// The mesh file, written whole or not at all: a temporary file beside OUT, written in large
// blocks (each on a thread of its own while the next one fills), flushed to disk and moved over
// OUT only once complete. A FIFO or a device is written
// straight into, since nothing can be moved over it (platformFiles::Destination).
#pragma once

#include "mesh/PlatformFiles.h"

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Where the blocks of a mesh held in memory go as they fill: a path's chunk of a file of several.
class BlockSink
{
public:
    virtual ~BlockSink() = default;
    virtual void take(const char* data, std::size_t bytes) = 0;
};

class OutputFile
{
public:
    // Creates the temporary file (exclusively, never through a link) beside OUT or, where OUT
    // is a POSIX symbolic link, beside the file it leads to; throws IoError. Going uncommitted,
    // it removes the temporary file.
    explicit OutputFile(std::string path);
    // A part of OUT held in memory, each block handed to `sink` as it fills and at commit();
    // `path` only names OUT in messages. It takes no writeAt().
    OutputFile(std::string path, BlockSink& sink);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    static constexpr std::size_t blockSize = std::size_t(4) << 20;

    // Room for `bytes` (at most blockSize) at the end of the buffer; advance() takes what was used.
    // Throws IoError where writing a block before failed.
    char* reserve(std::size_t bytes)
    {
        if (used + bytes > blockSize)
        {
            handOver();
        }
        return buffer.get() + used;
    }
    void advance(std::size_t bytes) { used += bytes; }
    void advanceTo(const char* end) { used = static_cast<std::size_t>(end - buffer.get()); }
    void write(std::string_view text);
    // Over bytes already written at `offset` (after what is buffered goes out): for a header
    // that is known only at the end. Throws IoError.
    void writeAt(std::uint64_t offset, std::string_view bytes);

    // From here on the bytes of several writers go straight to their offsets, from threads of
    // their own (placeAt()), while this file's own writes wait; returns the offset the first
    // goes at, once what is buffered is written. Throws IoError.
    std::uint64_t startPlacing();
    // How many threads placeAt() is quickest on.
    unsigned placingThreads() const { return destination->placingThreads(); }
    // `bytes` at `offset`, past every byte written before startPlacing(), on up to
    // placingThreads() threads at once, until endPlacing(). Throws IoError.
    void placeAt(std::uint64_t offset, const char* data, std::size_t bytes)
    {
        destination->place(offset, data, bytes);
    }
    // This file's own writes go on at `end`, past every placed byte. Throws IoError.
    void endPlacing(std::uint64_t end);

    // OUT, as messages name it.
    const std::string& name() const { return path; }
    // Whether writeAt() can reach back: not into a FIFO or a device, nor a part in memory.
    bool canWriteAt() const { return destination && !destination->straightInto(); }

    // Everything to disk, then the move over OUT, whose POSIX permission bits the new file
    // keeps; throws IoError.
    void commit();

private:
    // The full buffer written while the other one fills; a part in memory hands it on at once.
    void handOver();
    // The block being written finished (its failure thrown), then the buffer written.
    void flush();
    void finishWriting();

    std::string path;
    std::optional<platformFiles::Destination> destination; // none for a part in memory
    BlockSink* sink = nullptr;
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<char[]> writing; // the block being written, made at the first hand-over
    std::size_t used = 0;
    std::uint64_t handed = 0; // bytes given to the destination in order, where writes go on
    // Last, so that it goes first: waits for the write before the file and its block go.
    std::future<void> written;
};
