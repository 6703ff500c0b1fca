#include "mesh/PlacedWrites.h"

#include <stdexcept>
#include <utility>

PlacedWrites::PlacedWrites(OutputFile& out, std::size_t mostHeld) : out(out), mostHeld(mostHeld)
{
    for (unsigned i = 0; i < out.placingThreads(); ++i)
    {
        writers.emplace_back([this] { writeAll(); });
    }
}

PlacedWrites::~PlacedWrites()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    blockCame.notify_all();
    for (std::thread& writer : writers)
    {
        writer.join();
    }
}

void PlacedWrites::put(std::uint64_t offset, std::string block)
{
    {
        std::unique_lock<std::mutex> lock(mutex);
        roomMade.wait(lock,
                      [&] { return failure || held == 0 || held + block.size() <= mostHeld; });
        if (failure)
        {
            std::rethrow_exception(failure);
        }
        held += block.size();
        blocks.push_back({offset, std::move(block)});
    }
    blockCame.notify_one();
}

void PlacedWrites::finish()
{
    std::unique_lock<std::mutex> lock(mutex);
    roomMade.wait(lock, [&] { return failure || held == 0; });
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

void PlacedWrites::writeAll()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        blockCame.wait(lock, [&] { return stopping || !blocks.empty(); });
        if (stopping)
        {
            return;
        }
        Block block = std::move(blocks.front());
        blocks.pop_front();
        // After a failure the file is lost: the rest is dropped.
        if (!failure)
        {
            lock.unlock();
            std::exception_ptr failed;
            try
            {
                out.placeAt(block.offset, block.bytes.data(), block.bytes.size());
            }
            catch (...)
            {
                failed = std::current_exception();
            }
            lock.lock();
            // Another thread's failure, while this one wrote, stays the one thrown.
            if (failed)
            {
                failure = failed;
            }
        }
        const bool wasOverHalf = held > mostHeld / 2;
        held -= block.bytes.size();
        // Threads that wait for room are woken together once half of it is free, not one block
        // at a time: waking a thread costs more than a short path's block takes to write.
        if (failure || held == 0 || (wasOverHalf && held <= mostHeld / 2))
        {
            roomMade.notify_all();
        }
    }
}

void PlacedPart::take(const char* data, std::size_t bytes)
{
    if (bytes > end - offset)
    {
        throw std::logic_error("a part of " + writes.name() +
                               " outgrew the bytes its layout fixed");
    }
    if (now)
    {
        writes.writeNow(offset, data, bytes);
    }
    else
    {
        writes.put(offset, std::string(data, bytes));
    }
    offset += bytes;
}

void PlacedPart::checkFull() const
{
    if (offset != end)
    {
        throw std::logic_error("a part of " + writes.name() +
                               " fell short of the bytes its layout fixed");
    }
}
