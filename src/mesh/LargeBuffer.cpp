// The mapping ends where the array does, to the small page: a huge page at its end would be
// resident whole for a few bytes of the array.
#include "mesh/LargeBuffer.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>

namespace
{

constexpr std::size_t smallPage = std::size_t(1) << 12;
constexpr std::size_t hugePage = std::size_t(1) << 21;

std::uintptr_t roundedUp(std::uintptr_t value, std::uintptr_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) : length(roundedUp(bytes > 0 ? bytes : 1, smallPage))
{
    // Mapped a huge page longer, then trimmed to start on a huge page's boundary.
    void* mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
    {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundedUp(start, hugePage);
    if (aligned > start)
    {
        munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = aligned + length;
    if (start + length + hugePage > end)
    {
        munmap(reinterpret_cast<void*>(end), start + length + hugePage - end);
    }
    memory = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the mapping works as well, if slower to fill.
    madvise(memory, length, MADV_HUGEPAGE);
}

LargeBuffer::~LargeBuffer()
{
    munmap(memory, length);
}

#else

LargeBuffer::LargeBuffer(std::size_t bytes)
    : memory(::operator new(bytes > 0 ? bytes : 1)), length(bytes)
{
}

LargeBuffer::~LargeBuffer()
{
    ::operator delete(memory);
}

#endif
