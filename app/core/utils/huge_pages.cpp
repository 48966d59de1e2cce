#include "core/utils/huge_pages.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void HugePages::advise(const void *start, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size < minimumBlockSize) {
        return;
    }
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t end = (begin + size) & ~(hugePage - 1);
    if (first < end) {
        // A refusal (no transparent huge pages here) only leaves the block as it was.
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    }
#else
    (void)start;
    (void)size;
#endif
}
