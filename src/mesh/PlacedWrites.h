// Blocks of a file written at their offsets by threads of their own, as many as the file is
// quickest with (OutputFile::placingThreads()), in the order they come: the threads that make
// the blocks go on at once, and never queue for the file.
#pragma once

#include "mesh/OutputFile.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PlacedWrites
{
public:
    // Into `out`, between its startPlacing() and endPlacing(); at most `mostHeld` bytes wait at
    // once, or one block where a block is larger.
    PlacedWrites(OutputFile& out, std::size_t mostHeld);
    // Stops the threads: blocks not yet written are dropped, as the file is with the failed run.
    ~PlacedWrites();
    PlacedWrites(const PlacedWrites&) = delete;
    PlacedWrites& operator=(const PlacedWrites&) = delete;

    // On any thread: waits while too much is held, then hands the block over. Throws the IoError
    // of a write that failed before.
    void put(std::uint64_t offset, std::string block);
    // Waits until every block is written; throws the IoError of one that failed.
    void finish();
    // The block written on this thread, for a caller that is one of no more than
    // OutputFile::placingThreads() that place at once, with none of this queue's. Throws IoError.
    void writeNow(std::uint64_t offset, const char* data, std::size_t bytes)
    {
        out.placeAt(offset, data, bytes);
    }
    // OUT, as messages name it.
    const std::string& name() const { return out.name(); }

private:
    struct Block
    {
        std::uint64_t offset;
        std::string bytes;
    };

    void writeAll();

    OutputFile& out;
    const std::size_t mostHeld;
    std::mutex mutex;
    std::condition_variable blockCame;
    std::condition_variable roomMade; // and the last block written, or a failure
    std::deque<Block> blocks;
    std::size_t held = 0; // bytes waiting and being written
    std::exception_ptr failure;
    bool stopping = false;
    std::vector<std::thread> writers; // last: start once the rest is made
};

// A part of the file `bytes` long from `offset`, handed to the writes as it fills, or written
// `now` on the thread that fills it: the sink of a part's OutputFile.
class PlacedPart : public BlockSink
{
public:
    PlacedPart(PlacedWrites& writes, std::uint64_t offset, std::uint64_t bytes, bool now = false)
        : writes(writes), offset(offset), end(offset + bytes), now(now)
    {
    }

    // Throws std::logic_error past the part's end: a writer wrote more than it said it would.
    void take(const char* data, std::size_t bytes) override;
    // Throws std::logic_error where the part is not full.
    void checkFull() const;

private:
    PlacedWrites& writes;
    std::uint64_t offset; // of the next block
    std::uint64_t end;
    bool now;
};
