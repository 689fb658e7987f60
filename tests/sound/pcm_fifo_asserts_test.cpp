// Debug builds stop a decoder that commits more than the space it was given, and a reader
// that takes more than is buffered, before either touches memory outside the blocks.
// Release builds compile the asserts out; there only the rightful uses at the edges run.
#include <gtest/gtest.h>

#include <vector>

#include "sound/pcm_fifo.h"

namespace {

#ifdef NDEBUG

TEST(PcmFifoDeathTest, OnlyInDebugBuilds) { GTEST_SKIP() << "asserts are compiled out (NDEBUG)"; }

#else

TEST(PcmFifoDeathTest, SizesPastWhatIsThereStop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PcmFifo fifo;
            uint32_t space = 0;
            fifo.fillSpace(&space);
            fifo.commit(space + 1);
        },
        "Assertion");
    EXPECT_DEATH(
        {
            PcmFifo fifo;
            uint32_t space = 0;
            fifo.fillSpace(&space);
            fifo.commit(10);
            uint8_t out[11];
            fifo.take(out, 11);
        },
        "Assertion");
}

#endif

TEST(PcmFifo, WholeBlocksAndExactTakesPass)
{
    PcmFifo fifo;
    uint32_t space = 0;
    uint8_t* block = fifo.fillSpace(&space);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(space, PcmFifo::blockSize);
    for (uint32_t i = 0; i < space; ++i)
        block[i] = static_cast<uint8_t>(i);
    fifo.commit(space);  // the block exactly full
    block = fifo.fillSpace(&space);
    block[0] = 7;
    fifo.commit(1);
    std::vector<uint8_t> out(fifo.buffered);
    fifo.take(out.data(), fifo.buffered);
    EXPECT_EQ(out[PcmFifo::blockSize - 1], static_cast<uint8_t>(PcmFifo::blockSize - 1));
    EXPECT_EQ(out.back(), 7);
    EXPECT_EQ(fifo.buffered, 0u);
}

}  // namespace
