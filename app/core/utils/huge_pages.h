#pragma once

#include <cstddef>

// A list of a long history is one block of tens of megabytes. On this kind of machine the first
// write to each 4 KiB page of a fresh block costs a page fault, and for such a block the faults
// cost more than reading the rows from SQLite. Asking the kernel to back the block with 2 MiB
// pages (where transparent huge pages are offered on request) makes them hundreds of times
// fewer. The hint never changes what the memory holds; where it is not offered it does nothing.
class HugePages {
public:
    // Smaller blocks are left alone: they live among other allocations of the heap.
    static constexpr std::size_t minimumBlockSize = std::size_t(8) << 20;

    // Advises the whole 2 MiB pages inside [start, start + size). Call before the block is written.
    static void advise(const void *start, std::size_t size);
};
