// GrowArray: capacities 0, 32, 64 …, order-keeping removal, resize, running out of memory.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "framework/grow_array.h"
#include "tests/support/test_support.h"

// Checks growth, removal and resizing by reading count, capacity and data right after the calls.
// An empty array owns no buffer; the first add() makes room for 32, and the 33rd element doubles
// that to 64.
TEST(GrowArray, CapacityDoublesFromThirtyTwo)
{
    GrowArray<int> a;
    EXPECT_EQ(a.capacity, 0u);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.add(7), 0);
    EXPECT_EQ(a.capacity, 32u);
    for (int i = 1; i < 32; ++i)
        a.add(i);
    EXPECT_EQ(a.capacity, 32u);
    EXPECT_EQ(a.add(99), 32);
    EXPECT_EQ(a.capacity, 64u);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[32], 99);
}

TEST(GrowArray, RemoveAtKeepsOrderAndIgnoresIndicesPastTheEnd)
{
    GrowArray<int> a;
    for (int i = 0; i < 5; ++i)
        a.add(i * 10);
    // The count, 5, is the first index past the end.
    a.removeAt(a.count);  // nothing
    a.removeAt(-1);
    EXPECT_EQ(a.count, 5);
    // Taking out 10 moves the later elements down, so 40 goes from index 4 to 3.
    a.removeAt(1);
    ASSERT_EQ(a.count, 4);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 20);
    EXPECT_EQ(a[3], 40);
    // Clearing keeps the buffer for reuse.
    a.clear();
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 32u);
}

TEST(GrowArray, ResizeSetsCapacityAndCountAndKeepsContents)
{
    struct Record {
        int a;
        float b[36];  // a large element, like a display-mode record
    };
    GrowArray<Record> a;
    Record r{};
    r.a = 5;
    a.add(r);
    // Capacity shrinks from 32 to 3 while count rises from 1 to 3.
    a.resize(3);
    EXPECT_EQ(a.capacity, 3u);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a[0].a, 5);
    a.add(r);  // full: doubles to 6
    EXPECT_EQ(a.capacity, 6u);
}

// When memory runs out the array says so and keeps what it holds: add gives −1 with the
// elements as they were, resize gives false and an empty array (nobody writes past it).
// Run under an address-space limit in a child process; AddressSanitizer reserves far more
// address space than any such limit allows, so its build leaves this out.
TEST(GrowArray, RunningOutOfMemoryLosesNoElement)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's reservations do not fit under an address-space limit";
#else
    struct Block {
        char bytes[64 * 1024];
    };
    const int status = testsupport::runInChildProcess([] {
        GrowArray<int> numbers;
        for (int i = 0; i < 100; ++i)
            numbers.add(i);
        // Room for some blocks more than now, not for ever more.
        const rlimit limit{512ull << 20, 512ull << 20};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 10;
        GrowArray<Block> blocks;
        Block block;
        int added = 0;
        for (;;) {
            block.bytes[0] = static_cast<char>(added);
            if (blocks.add(block) < 0)
                break;
            if (++added > 1 << 20)
                return 11;  // the limit did not hold
        }
        if (blocks.count != added || added == 0 || blocks[added - 1].bytes[0] != static_cast<char>(added - 1))
            return 12;
        const int32_t before = numbers.count;
        if (numbers.resize(1u << 30) || numbers.count != 0 || numbers.data != nullptr)
            return 13;
        return before == 100 ? 0 : 14;
    });
    EXPECT_EQ(status, 0);
#endif
}
