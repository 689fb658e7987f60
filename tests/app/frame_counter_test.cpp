// The frame-rate counter shows the median of the last 15 frame rates, rounded: it does not
// jump for one slow frame, shows a steady rate (every frame under vsync or a fixed step), and
// shows 0 until enough frames were counted.
#include <gtest/gtest.h>

#include <cstring>

#include "app/frame_counter.h"

namespace {

void addRates(FrameCounter& c, std::initializer_list<float> rates)
{
    for (float r : rates)
        c.addFrame(1.0f / r);
}

}  // namespace

TEST(FrameCounter, ShowsTheMedianOfTheLastFifteenRates)
{
    const struct {
        const char* what;
        std::initializer_list<float> rates;
        int shown;
    } cases[] = {
        {"fifteen different rates", {64, 50, 63, 51, 62, 52, 61, 53, 60, 54, 59, 55, 58, 56, 57}, 57},
        {"one slow frame moves it by one place", {5, 50, 63, 51, 62, 52, 61, 53, 60, 54, 59, 55, 58, 56, 57}, 56},
        {"a steady rate", {60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}, 60},
        {"mostly repeated rates", {30, 30, 30, 60, 60, 60, 60, 60, 60, 60, 60, 120, 120, 120, 120}, 60},
        {"rounds down below a half",
         {60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f, 60.24f,
          60.24f, 60.24f},
         60},
        {"rounds up from a half",
         {59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f, 59.6f},
         60},
    };
    for (const auto& c : cases) {
        FrameCounter counter;
        addRates(counter, c.rates);
        EXPECT_EQ(counter.shownValue(), c.shown) << c.what;
    }
}

TEST(FrameCounter, ShowsZeroUntilEightFramesWereCountedAndTheRingKeepsOnlyFifteen)
{
    FrameCounter counter;
    char text[16];
    counter.format(text, sizeof text);
    EXPECT_STREQ(text, "0");
    for (int frame = 1; frame <= 7; ++frame) {
        counter.addFrame(0.02f);
        EXPECT_EQ(counter.shownValue(), 0) << "frame " << frame;
    }
    counter.addFrame(0.02f);
    counter.format(text, sizeof text);
    EXPECT_STREQ(text, "50");

    // Fifteen more frames at 25 fps replace every earlier sample.
    for (int i = 0; i < 15; ++i)
        counter.addFrame(0.04f);
    EXPECT_EQ(counter.shownValue(), 25);
    EXPECT_EQ(counter.nextIndex(), 8);  // 23 frames into a ring of 15
}

TEST(FrameCounter, FramesOfNoMeasurableLengthDoNotBreakTheText)
{
    FrameCounter counter;
    for (int i = 0; i < 15; ++i)
        counter.addFrame(i % 2 ? 0.0f : 1e-30f);  // no time, or a rate beyond any integer
    char text[16];
    counter.format(text, sizeof text);
    EXPECT_GT(std::strlen(text), 0u);
    EXPECT_GE(counter.shownValue(), 0);
}
