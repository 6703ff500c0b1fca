// Memory for an array of many megabytes, left untouched until it is written.
#pragma once

#include <cstddef>

class LargeBuffer
{
public:
    // On Linux a mapping of its own in huge pages where the kernel gives them, so that threads
    // filling neighbouring parts take a page fault every 2 MB, not every 4 kB, and do not queue
    // on one lock for them; elsewhere from the heap. Throws std::bad_alloc.
    explicit LargeBuffer(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    template <typename T> T* as() const { return static_cast<T*>(memory); }

private:
    void* memory = nullptr;
    std::size_t length = 0; // of the mapping
};
