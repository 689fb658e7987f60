// GrowArray: capacities 0, 32, 64 …, order-keeping removal, resize.
#include <gtest/gtest.h>

#include "framework/grow_array.h"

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
