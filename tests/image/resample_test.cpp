// ImageData::resample: nearest and 8-bit fixed-point bilinear positions (including the
// last-row rule), targets of one pixel, the cubic filter, and refused formats.
#include "tests/image/image_test_util.h"

using namespace imagetest;

TEST(Resample, NearestSpreadsFirstToLast)
{
    ImageData image;
    setImage(image, 3, 1, PIXEL_I8, {10, 20, 30});
    ASSERT_TRUE(image.resample(5, 1, FILTER_NEAREST));
    EXPECT_EQ(levelBytes(image, 0), (Bytes{10, 10, 20, 20, 30}));  // x * 2 / 4

    ImageData rgb;
    setImage(rgb, 2, 2, PIXEL_RGB8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(rgb.resample(1, 3, FILTER_NEAREST));
    EXPECT_EQ(levelBytes(rgb, 0), (Bytes{1, 2, 3, 1, 2, 3, 7, 8, 9}));  // y * 1 / 2
}

TEST(Resample, BilinearColumnsInEighthBitSteps)
{
    // 3x1 to 4x1: source positions x * 2 * 256 / 3 = 0, 170, 341, 512; the single row is
    // its own lower neighbour.
    ImageData image;
    setImage(image, 3, 1, PIXEL_I8, {0, 90, 180});
    ASSERT_TRUE(image.resample(4, 1, FILTER_BILINEAR));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 1);
    // (170 * 90) / 256 = 59.8 and (171 * 90 + 85 * 180) / 256 = 119.9, both truncated.
    EXPECT_EQ(levelBytes(image, 0), (Bytes{0, 59, 119, 180}));
}

TEST(Resample, BilinearLastRowLeansOnTheRowAbove)
{
    // 1x2 to 1x3: rows at 0, 128 and (256 - 1); the last row takes 1/256 of the first.
    ImageData image;
    setImage(image, 1, 2, PIXEL_I8, {0, 200});
    ASSERT_TRUE(image.resample(1, 3, FILTER_BILINEAR));
    EXPECT_EQ(levelBytes(image, 0), (Bytes{0, 100, 199}));

    // A target of one row maps to source row 0 with no reduction.
    ImageData flat;
    setImage(flat, 2, 2, PIXEL_RGB8, {9, 8, 7, 6, 5, 4, 200, 200, 200, 100, 100, 100});
    ASSERT_TRUE(flat.resample(2, 1, FILTER_BILINEAR));
    EXPECT_EQ(levelBytes(flat, 0), (Bytes{9, 8, 7, 6, 5, 4}));
}

TEST(Resample, ReplacesTheBufferAndDropsLevels)
{
    uint8_t caller[2 * 2 * 4 + 4] = {};
    ImageData image;
    image.setPixels(caller, 2, 2, PIXEL_RGBA8, false, true);
    ASSERT_EQ(image.levelCount, 2);
    ASSERT_TRUE(image.resample(4, 4, FILTER_BILINEAR));
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_NE(image.pixels, caller);
    EXPECT_EQ(image.levelCount, 1);
    EXPECT_EQ(image.format, PIXEL_RGBA8);
}

TEST(Resample, CubicKeepsFlatAreasAndStaysInRange)
{
    ImageData flat;
    setImage(flat, 4, 4, PIXEL_RGB8, Bytes(48, 200));
    ASSERT_TRUE(flat.resample(7, 5, FILTER_CUBIC));
    EXPECT_EQ(levelBytes(flat, 0), Bytes(7 * 5 * 3, 200));

    // A hard edge overshoots in a cubic filter; the result is clamped, never wrapped.
    ImageData edge;
    setImage(edge, 4, 1, PIXEL_I8, {0, 0, 255, 255});
    ASSERT_TRUE(edge.resample(13, 1, FILTER_CUBIC));
    const Bytes out = levelBytes(edge, 0);
    EXPECT_EQ(out.front(), 0);
    EXPECT_EQ(out.back(), 255);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_GE(out[i] + 1, out[i - 1]) << "an edge must not ring into wrapped values at " << i;
}

TEST(Resample, RefusesOtherFormatsAndBadArguments)
{
    for (int format : {PIXEL_I32F, PIXEL_RGB565, PIXEL_DXT1}) {
        ImageData image;
        image.setPixels(new uint8_t[256], 4, 4, format, true, false);
        uint8_t* before = image.pixels;
        EXPECT_FALSE(image.resample(8, 8, FILTER_BILINEAR)) << format;
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.width, 4);
    }
    ImageData image;
    setImage(image, 2, 2, PIXEL_I8, {1, 2, 3, 4});
    EXPECT_FALSE(image.resample(0, 2, FILTER_NEAREST));
    EXPECT_FALSE(image.resample(2, -1, FILTER_NEAREST));
    EXPECT_FALSE(image.resample(2, 2, 3));
    EXPECT_EQ(levelBytes(image, 0), (Bytes{1, 2, 3, 4}));
}
