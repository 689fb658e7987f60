// The heap policy: blocks of the size a software driver bins frames into, freed while small
// allocations made between them stay, go back to the system at once instead of staying in
// the heap. Measured in glibc's own accounting; the sanitizers bring allocators of their own.
#include "platform/heap_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define FOGDEMO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOGDEMO_OWN_ALLOCATOR 1
#endif
#endif

TEST(HeapPolicy, FreedDriverBlocksDoNotStayInTheHeap)
{
#if !defined(__GLIBC__) || defined(FOGDEMO_OWN_ALLOCATOR)
    GTEST_SKIP() << "glibc's allocator only";
#else
    platform::keepLargeBlocksOutOfTheHeap();
    platform::keepLargeBlocksOutOfTheHeap();  // a second call changes nothing
    // 32 MB of 64 KiB blocks, each followed by a small allocation that outlives it.
    const size_t blockBytes = 65552;
    std::vector<void*> blocks, small;
    for (int i = 0; i < 512; ++i) {
        blocks.push_back(std::malloc(blockBytes));
        small.push_back(std::malloc(64));
        static_cast<char*>(blocks.back())[0] = 1;
    }
    const struct mallinfo2 during = mallinfo2();
    for (void* block : blocks)
        std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(during.hblkhd, 512 * blockBytes);  // each block in a mapping of its own
    EXPECT_LT(after.fordblks, size_t(4) << 20);  // no freed space kept between the small ones
    for (void* p : small)
        std::free(p);
#endif
}
