// Large objects: whole and writable memory from a large allocation, plain
// memory below the large size, and an allocation that cannot be served
// reported as std::bad_alloc rather than a null object.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "platform/LargeBuffer.h"

namespace tarvo {
namespace {

struct Big : LargeAllocated {
    unsigned char bytes[3 << 20];
};

TEST(LargeBuffer, ObjectsOfEverySizeAreWholeAndWritable) {
    for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 20, std::size_t{5} << 20}) {
        void* p = AllocateLarge(size);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xA5, size);
        EXPECT_EQ(static_cast<unsigned char*>(p)[size - 1], 0xA5);
        FreeLarge(p);
    }
    auto big = std::make_unique<Big>();
    big->bytes[sizeof big->bytes - 1] = 7;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big.get()) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(big->bytes[sizeof big->bytes - 1], 7);
}

TEST(LargeBuffer, AnImpossibleSizeThrows) {
    EXPECT_THROW(AllocateLarge(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    EXPECT_THROW(AllocateLarge(std::numeric_limits<std::size_t>::max()), std::bad_alloc);
}

}  // namespace
}  // namespace tarvo
