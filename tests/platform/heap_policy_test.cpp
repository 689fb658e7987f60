// Returning the heap's free memory: 32 MB of blocks of the size a software driver bins a
// frame into, freed while small allocations made between them stay, remain resident in the
// heap until returnFreeHeapMemory gives them back. Measured with glibc's allocator; the
// sanitizers bring allocators of their own.
#include "platform/heap_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/process_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define FOGDEMO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOGDEMO_OWN_ALLOCATOR 1
#endif
#endif

TEST(HeapPolicy, FreedDriverBlocksGoBackToTheSystem)
{
#if !defined(__GLIBC__) || defined(FOGDEMO_OWN_ALLOCATOR)
    GTEST_SKIP() << "glibc's allocator only";
#else
    const size_t blockBytes = 65552;
    std::vector<void*> blocks, small;
    for (int i = 0; i < 512; ++i) {
        blocks.push_back(std::malloc(blockBytes));
        small.push_back(std::malloc(64));
        std::memset(blocks.back(), 1, blockBytes);
    }
    for (void* block : blocks)
        std::free(block);
    const long kept = testsupport::residentKb(getpid());
    platform::returnFreeHeapMemory();
    const long returned = testsupport::residentKb(getpid());
    EXPECT_GT(kept - returned, 24 * 1024) << kept << " KB before, " << returned << " KB after";
    for (void* p : small)
        std::free(p);
#endif
}

TEST(HeapPolicy, AFramesBlocksAtTheTopOfTheHeapStayMappedForTheNextFrame)
{
#if !defined(__GLIBC__) || defined(FOGDEMO_OWN_ALLOCATOR)
    GTEST_SKIP() << "glibc's allocator only";
#else
    // Four frames of 4 MB in driver-sized blocks, taken and freed at the heap's top: with the
    // top kept, the later frames find their pages mapped and fault (almost) none in.
    platform::keepHeapTopBetweenFrames(8 << 20);
    const auto frame = []() {
        const size_t blockBytes = 65552;
        std::vector<void*> blocks;
        for (int i = 0; i < 64; ++i) {
            blocks.push_back(std::malloc(blockBytes));
            std::memset(blocks.back(), 1, blockBytes);
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
    };
    const auto minorFaults = []() {
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    frame();
    const long before = minorFaults();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_LT(minorFaults() - before, 100) << "a frame's 4 MB is 1,024 pages";
#endif
}
