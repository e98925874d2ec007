#include "platform/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace tarvo {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// From this size on an object gets whole large pages of its own (a record of
// 1.92 MB then fills one instead of 470 small ones).
constexpr std::size_t kLargeObject = std::size_t{1} << 20;

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    // No object can be larger than half the address space (and the rounding
    // below must not wrap).
    if (bytes > static_cast<std::size_t>(PTRDIFF_MAX) - kLargePage) throw std::bad_alloc();
    if (bytes < kLargeObject) {
        if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
        throw std::bad_alloc();
    }
    const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = nullptr;
    if (::posix_memalign(&p, kLargePage, whole) != 0 || !p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // Advice only: where large pages are off or unavailable the memory is
    // the same, on small pages.
    ::madvise(p, whole, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeLarge(void* p) noexcept {
    std::free(p);
}

}  // namespace tarvo
