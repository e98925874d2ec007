#pragma once
// Memory for the program's large objects: a record with its samples (about
// 2 MB) and the analysis curves (about 9 MB). A short-lived process such as
// tarvo-cli touches all of it once, and on small pages every first touch is a
// page fault; asking for large pages where the system offers them turns
// thousands of faults into a handful. Nothing else changes: the contents are
// what the owner writes, as with plain new.
#include <cstddef>

namespace tarvo {

// Throws std::bad_alloc when no memory is left.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p) noexcept;

// A base for a large class whose objects are made one at a time: new and
// delete of the class go through AllocateLarge.
class LargeAllocated {
public:
    static void* operator new(std::size_t bytes) { return AllocateLarge(bytes); }
    static void operator delete(void* p) noexcept { FreeLarge(p); }
};

}  // namespace tarvo
