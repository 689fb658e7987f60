// Debug builds stop a caller that would make the shared types write or read outside their
// buffers: an index past the array's count, a text whose length no longer fits its buffer,
// a tokenizer cursor moved below the text, a frame stage that does not exist. Release
// builds compile the asserts out; there only the rightful uses at the edges run.
#include <gtest/gtest.h>

#include <functional>

#include "framework/frame_stats.h"
#include "framework/grow_array.h"
#include "framework/text_string.h"
#include "framework/text_tokenizer.h"

namespace {

#ifdef NDEBUG

TEST(DebugAssertsDeathTest, OnlyInDebugBuilds) { GTEST_SKIP() << "asserts are compiled out (NDEBUG)"; }

#else

TEST(DebugAssertsDeathTest, BrokenCallersStopBeforeTheBufferIsOverrun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void()> misuse;
    } cases[] = {
        {"an index at the count",
         [] {
             GrowArray<int> a;
             a.add(1);
             a[1] = 2;  // inside the capacity of 32, past the elements
         }},
        {"a negative index",
         [] {
             GrowArray<int> a;
             a.add(1);
             a[-1] = 2;
         }},
        {"a count past the capacity",
         [] {
             GrowArray<int> a;
             a.add(1);
             a.count = 40;
             a.add(2);
         }},
        {"a length that fills the text's buffer",
         [] {
             TextString s;
             s.length = static_cast<int32_t>(s.capacity);
             s.append("x");
         }},
        {"a negative length",
         [] {
             TextString s;
             s.length = -4;
             s.trimRight(" ");
         }},
        {"a cursor below the text",
         [] {
             TextTokenizer t;
             t.setText("set x 1");
             t.position = -3;
             t.nextToken(nullptr, 0, IsNameChar);
         }},
        {"a stage past the last",
         [] {
             FrameStats stats;
             stats.begin(STAGE_COUNT);
         }},
    };
    for (const Case& c : cases)
        EXPECT_DEATH(c.misuse(), "Assertion") << c.what;
}

#endif

TEST(DebugAsserts, RightfulUseAtTheEdgesPasses)
{
    GrowArray<int> a;
    for (int i = 0; i < 32; ++i)
        a.add(i);
    EXPECT_EQ(a[31], 31);  // the last element of a full buffer
    TextString s(1);
    s.append("");  // an empty text in a one-byte buffer
    EXPECT_EQ(s.length, 0);
    TextTokenizer t;
    EXPECT_FALSE(t.nextToken(nullptr, 0, IsNameChar));  // no text at all
    FrameStats stats;
    stats.begin(STAGE_SWAP);
    stats.end(STAGE_SWAP);
}

}  // namespace
