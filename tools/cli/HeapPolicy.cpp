// tarvo-cli lives for one command and touches most of its memory once. The
// analysis makes some twenty curves of 640 KB; taken from fresh mappings, as
// the C library does for blocks that large, each is faulted in 4 KB at a
// time (about 2,000 faults for one ride, more than the arithmetic costs).
// Here, before main, the heap is set to serve them instead: it grows in one
// large step advised for large pages and is never given back during the
// command, so a ride costs a few large faults and freed curves are reused.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace tarvo::cli {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARVO_OWN_ALLOCATOR 1
#endif

struct HeapPolicy {
    HeapPolicy() {
#ifdef TARVO_OWN_ALLOCATOR
        return;  // the sanitizer's allocator keeps its own heap
#endif
        constexpr int kStep = 64 << 20;
        if (!::mallopt(M_MMAP_THRESHOLD, kStep) || !::mallopt(M_TRIM_THRESHOLD, 4 * kStep) ||
            !::mallopt(M_TOP_PAD, kStep))
            return;
        void* first = std::malloc(kStep / 2);  // below the threshold: the heap grows by 1.5 steps at once
        const auto from =
            (reinterpret_cast<std::uintptr_t>(first) + kLargePage - 1) / kLargePage * kLargePage;
        const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0)) / kLargePage * kLargePage;
#ifdef MADV_HUGEPAGE
        // Advice only: without large pages the heap is the same on small ones.
        if (first && to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
        std::free(first);
    }
    static constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
};

const HeapPolicy kHeapPolicy;

}  // namespace
}  // namespace tarvo::cli
