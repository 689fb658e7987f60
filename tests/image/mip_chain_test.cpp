// ImageData::buildMipChain: 2x2 box averages for the 8-bit, float and 5-6-5 formats,
// single-pixel sides, reuse of a reserved buffer, and the block formats it refuses.
#include <climits>

#include "tests/image/image_test_util.h"

using namespace imagetest;

TEST(MipChain, EightBitAveragesRoundAndThinLevelsTakePixelsTwice)
{
    // 4x1 RGB: level 1 pairs (p0, p1) and (p2, p3), each pair counted twice vertically.
    ImageData row;
    setImage(row, 4, 1, PIXEL_RGB8, {10, 0, 255, 20, 1, 254, 7, 3, 0, 8, 4, 1});
    ASSERT_TRUE(row.buildMipChain());
    ASSERT_EQ(row.levelCount, 3);
    EXPECT_EQ(levelBytes(row, 1), (Bytes{15, 1, 255, 8, 4, 1}));  // (10+20+10+20+2)>>2 = 15
    EXPECT_EQ(levelBytes(row, 2), (Bytes{12, 3, 128}));
    EXPECT_EQ(levelBytes(row, 0), (Bytes{10, 0, 255, 20, 1, 254, 7, 3, 0, 8, 4, 1}));

    // 1x4 grey: the column pairs rows (0, 1) and (2, 3).
    ImageData column;
    setImage(column, 1, 4, PIXEL_I8, {1, 2, 200, 201});
    ASSERT_TRUE(column.buildMipChain());
    EXPECT_EQ(levelBytes(column, 1), (Bytes{2, 201}));  // (1+2+1+2+2)>>2, (200+201+200+201+2)>>2
    EXPECT_EQ(levelBytes(column, 2), (Bytes{102}));

    // 2x2 RGBA: every channel of the four pixels, alpha included.
    ImageData square;
    setImage(square, 2, 2, PIXEL_RGBA8, {0, 1, 255, 9, 1, 1, 255, 9, 1, 2, 254, 9, 1, 2, 0, 10});
    ASSERT_TRUE(square.buildMipChain());
    EXPECT_EQ(levelBytes(square, 1), (Bytes{1, 2, 191, 9}));
}

TEST(MipChain, FloatAndPackedFormats)
{
    ImageData floats;
    const float values[4] = {1.0f, 2.0f, 3.0f, 4.5f};
    Bytes bytes(16);
    std::memcpy(bytes.data(), values, 16);
    setImage(floats, 2, 2, PIXEL_I32F, bytes);
    ASSERT_TRUE(floats.buildMipChain());
    float average;
    std::memcpy(&average, floats.getPixels(1), 4);
    EXPECT_FLOAT_EQ(average, 2.625f);

    // 5-6-5 fields are averaged apart and truncated: red 31,31,31,30 -> 30, green 63,0,0,0 -> 15,
    // blue 1,1,1,0 -> 0.
    ImageData packed;
    Bytes words(8);
    put16(words, 0, (31u << 11) | (63u << 5) | 1u);
    put16(words, 2, (31u << 11) | 1u);
    put16(words, 4, (31u << 11) | 1u);
    put16(words, 6, 30u << 11);
    setImage(packed, 2, 2, PIXEL_RGB565, words);
    ASSERT_TRUE(packed.buildMipChain());
    EXPECT_EQ(le16(levelBytes(packed, 1), 0), (30u << 11) | (15u << 5) | 0u);
}

TEST(MipChain, FillsAReservedChainInPlace)
{
    // A buffer that already holds all levels is not reallocated; its later levels are overwritten.
    ImageData image;
    uint8_t* buffer = new uint8_t[4 * 4 + 2 * 2 + 1];
    std::memset(buffer, 0xEE, 21);
    for (int i = 0; i < 16; ++i)
        buffer[i] = static_cast<uint8_t>(i * 16);
    image.setPixels(buffer, 4, 4, PIXEL_I8, true, true);
    ASSERT_EQ(image.levelCount, 3);
    ASSERT_TRUE(image.buildMipChain());
    EXPECT_EQ(image.pixels, buffer);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{40, 72, 168, 200}));
    EXPECT_EQ(levelBytes(image, 2), (Bytes{120}));
}

TEST(MipChain, OneLevelGrowsToTheFullChain)
{
    ImageData image;
    setImage(image, 16, 4, PIXEL_RGB8, Bytes(16 * 4 * 3, 77));
    ASSERT_TRUE(image.buildMipChain());
    EXPECT_EQ(image.levelCount, 5);
    EXPECT_EQ(allPixels(image), Bytes(3 * (64 + 16 + 4 + 2 + 1), 77));
}

TEST(MipChain, BlockFormatsAreRefusedUntouched)
{
    for (int format : {PIXEL_DXT1, PIXEL_DXT3, PIXEL_DXT5}) {
        ImageData image;
        const Bytes block = pattern(getBytesPerBlock(format));
        setImage(image, 4, 4, format, block);
        uint8_t* before = image.pixels;
        EXPECT_FALSE(image.buildMipChain());
        EXPECT_EQ(image.pixels, before);
        EXPECT_EQ(image.levelCount, 1);
        EXPECT_EQ(levelBytes(image, 0), block);
    }
    ImageData empty;
    EXPECT_FALSE(empty.buildMipChain());
}
