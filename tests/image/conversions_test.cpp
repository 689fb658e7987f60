// The pixel conversions: grey weights, normal maps from height maps, alpha by mip level,
// and the debug tint of mip levels (including S3TC end points and their colour mode).
#include "image/pixel_conversion.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;

// With 8-bit weights and the rounding shown below, the expected greys fit 77 for red, 151 for
// green and 28 for blue. These add up to 256, so white gives (256*255 + 128) >> 8 = 255 and cannot
// overflow a byte.
TEST(ConvertToGrey, WeightsFollowTheChannelOrder)
{
    struct Case {
        Bytes pixel;
        bool rgbOrder;
        uint8_t grey;
    };
    const Case cases[] = {
        {{255, 0, 0}, true, 77},   // red
        {{255, 0, 0}, false, 28},  // the same bytes read blue first: (28*255 + 128) >> 8
        {{0, 255, 0}, true, 150}, {{255, 255, 255}, true, 255}, {{0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        ImageData image;
        setImage(image, 1, 1, PIXEL_RGB8, c.pixel);
        ASSERT_TRUE(image.convertToGrey(c.rgbOrder, false));
        EXPECT_EQ(image.format, PIXEL_I8);
        EXPECT_EQ(image.pixels[0], c.grey) << int(c.pixel[0]) << "," << int(c.pixel[1]) << "," << int(c.pixel[2]);
    }
}

TEST(ConvertToGrey, PacksEveryLevelInPlaceAndShrinksOnRequest)
{
    // A 2x1 RGBA image with its 1x1 level: alpha is dropped, all three pixels converted.
    const Bytes rgba{255, 0, 0, 9, 0, 0, 255, 9, 0, 255, 0, 9};
    // Without shrinking, the grey bytes are packed at the front of the caller's buffer and the
    // pointer stays; with it, the pixels move to another buffer. The three grey values are the
    // same either way.
    for (bool shrink : {false, true}) {
        ImageData image;
        uint8_t* buffer = new uint8_t[12];
        std::memcpy(buffer, rgba.data(), 12);
        image.setPixels(buffer, 2, 1, PIXEL_RGBA8, true, true);
        ASSERT_TRUE(image.convertToGrey(true, shrink));
        EXPECT_EQ(image.levelCount, 2);
        EXPECT_EQ(allPixels(image), (Bytes{77, 28, 150}));
        EXPECT_EQ(image.pixels == buffer, !shrink);
    }
    ImageData grey;
    setImage(grey, 1, 1, PIXEL_I8, {5});
    // An image that is grey already is refused, even when shrinking is asked for, and its pixel is
    // left alone.
    EXPECT_FALSE(grey.convertToGrey(true, true));
    EXPECT_EQ(grey.pixels[0], 5);
}

// Components are stored as 127 + 127 * n, so the upright normal (0, 0, 1) becomes 127, 127, 254.
TEST(HeightToNormalMap, FlatMapPointsStraightUp)
{
    ImageData image;
    setImage(image, 8, 4, PIXEL_I8, Bytes(32, 90));
    ASSERT_TRUE(image.heightToNormalMap(true));
    EXPECT_EQ(image.format, PIXEL_RGB8);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(Bytes(image.pixels + 3 * i, image.pixels + 3 * i + 3), (Bytes{127, 127, 254})) << i;
}

TEST(HeightToNormalMap, SlopesWrapAroundTheEdges)
{
    // A bump in the last column is the left neighbour of column 0.
    ImageData row;
    setImage(row, 4, 1, PIXEL_I8, {0, 0, 0, 64});
    ASSERT_TRUE(row.heightToNormalMap(true));
    // Each normal comes from the difference of its two neighbours, not from its own height. Column
    // 0 sees 64 on the left and 0 on the right, which tilts it by 45 degrees: 127 + 127 * 0.707 is
    // 217 for x and z. Column 2 sees the reverse, so x is 37. Column 3 holds the bump but has 0 on
    // both sides and stays flat. The single row is its own neighbour above and below, hence y at
    // 127.
    EXPECT_EQ(levelBytes(row, 0), (Bytes{217, 127, 217, 127, 127, 254, 37, 127, 217, 127, 127, 254}));

    // The same bump in the last row is the row above row 0; blue first swaps x and z.
    ImageData column;
    setImage(column, 1, 4, PIXEL_I8, {0, 0, 0, 64});
    ASSERT_TRUE(column.heightToNormalMap(false));
    EXPECT_EQ(levelBytes(column, 0), (Bytes{217, 217, 127, 254, 127, 127, 217, 37, 127, 254, 127, 127}));
}

TEST(HeightToNormalMap, ConvertsEveryLevelAndOnlyGrey)
{
    ImageData image;
    // Four heights for the 2x2 level and one for the 1x1 level, which wraps onto itself and so
    // must come out flat whatever its height.
    uint8_t* buffer = new uint8_t[4 + 1]{50, 50, 50, 50, 0};
    image.setPixels(buffer, 2, 2, PIXEL_I8, true, true);
    ASSERT_TRUE(image.heightToNormalMap(true));
    EXPECT_EQ(image.levelCount, 2);
    EXPECT_EQ(levelBytes(image, 1), (Bytes{127, 127, 254}));

    ImageData rgb;
    setImage(rgb, 1, 1, PIXEL_RGB8, {1, 2, 3});
    EXPECT_FALSE(rgb.heightToNormalMap(true));
    EXPECT_EQ(rgb.format, PIXEL_RGB8);
}

TEST(AlphaFromLevel, FadesFromOpaqueToClearOverTheLevels)
{
    // 256x1 has 9 levels: alpha 255 - trunc(i * 255 / 8).
    ImageData image;
    // Never gets pixels: width, height and format are enough for getSize to work out byte counts.
    // getSize(0, n) is the size of the first n levels and so also the offset of level n.
    ImageData sizer;
    sizer.width = 256;
    sizer.height = 1;
    sizer.format = PIXEL_RGBA8;
    const size_t bytes = sizer.getSize(0, 9);
    uint8_t* buffer = new uint8_t[bytes];
    for (size_t i = 0; i < bytes; ++i)
        buffer[i] = static_cast<uint8_t>(i % 4 == 3 ? 77 : i);
    image.setPixels(buffer, 256, 1, PIXEL_RGBA8, true, true);
    ASSERT_EQ(image.levelCount, 9);
    const Bytes before = allPixels(image);
    ASSERT_TRUE(image.alphaFromLevel());
    EXPECT_EQ(image.format, PIXEL_RGBA8);
    // Level 1, for example: 255 / 8 is 31.875, cut to 31, and 255 - 31 = 224.
    const uint8_t expected[9] = {255, 224, 192, 160, 128, 96, 64, 32, 0};
    for (int level = 0; level < 9; ++level) {
        const uint8_t* p = image.getPixels(level);
        const uint8_t* old = before.data() + sizer.getSize(0, level);
        for (int x = 0; x < image.getWidth(level); ++x) {
            ASSERT_EQ(p[4 * x + 3], expected[level]) << "level " << level;
            ASSERT_EQ(Bytes(p + 4 * x, p + 4 * x + 3), Bytes(old + 4 * x, old + 4 * x + 3));
        }
    }
}

// With two levels the fade has only its ends, 255 and 0. A single level is refused, since the step
// divides by the number of levels less one. RGB pixels grow from 3 to 4 bytes, so the result no
// longer fits the size of the old data.
TEST(AlphaFromLevel, RgbGainsAlphaAndOneLevelIsRefused)
{
    ImageData image;
    uint8_t* buffer = new uint8_t[9]{1, 2, 3, 4, 5, 6, 7, 8, 9};  // 1x2 and its 1x1 level
    image.setPixels(buffer, 1, 2, PIXEL_RGB8, true, true);
    ASSERT_TRUE(image.alphaFromLevel());
    EXPECT_EQ(allPixels(image), (Bytes{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 0}));

    ImageData single;
    setImage(single, 2, 2, PIXEL_RGB8, Bytes(12, 1));
    EXPECT_FALSE(single.alphaFromLevel());
    EXPECT_EQ(single.format, PIXEL_RGB8);
}

// A tint keeps the channels of its colour and clears the others, in the order red, green, blue,
// yellow, magenta, cyan. Level 0 keeps its colours. For the rest the colour is (level - 1) % 6, so
// level 7 gives 0, red.
TEST(TintMipMaps, CyclesSixColoursFromLevelOne)
{
    // 128x1 RGBA has 8 levels; level 7 comes round to red again, alpha stays.
    ImageData image;
    ImageData sizer;
    sizer.width = 128;
    sizer.height = 1;
    sizer.format = PIXEL_RGBA8;
    image.setPixels(new uint8_t[sizer.getSize(0, 8)], 128, 1, PIXEL_RGBA8, true, true);
    std::memset(image.pixels, 0xAB, sizer.getSize(0, 8));
    ASSERT_TRUE(image.tintMipMaps());
    const Bytes expected[8] = {{0xAB, 0xAB, 0xAB, 0xAB}, {0xAB, 0, 0, 0xAB},    {0, 0xAB, 0, 0xAB},
                               {0, 0, 0xAB, 0xAB},       {0xAB, 0xAB, 0, 0xAB}, {0xAB, 0, 0xAB, 0xAB},
                               {0, 0xAB, 0xAB, 0xAB},    {0xAB, 0, 0, 0xAB}};
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(Bytes(image.getPixels(level), image.getPixels(level) + 4), expected[level]) << level;

    // The 2x1 level takes bytes 0 to 3, so the 1x1 level is the word at byte 4. White masked with
    // the five red bits leaves 0xF800.
    ImageData packed;
    packed.setPixels(new uint8_t[2 * 3]{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 2, 1, PIXEL_RGB565, true, true);
    ASSERT_TRUE(packed.tintMipMaps());
    EXPECT_EQ(le16(allPixels(packed), 0), 0xFFFF);
    EXPECT_EQ(le16(allPixels(packed), 4), 0xF800);
}

// In DXT1 the order of the end points selects the mode: c0 > c1 means four colours, otherwise
// three. Masking the end points can reverse or level that order, so the tint has to restore it or
// the texels would be decoded in the other mode.
TEST(TintMipMaps, BlockEndPointsKeepTheirColourMode)
{
    struct Case {
        int level;  // 1 red (F800), 2 green (07E0)
        uint16_t c0, c1;
        // End points expected after the tint, in the order they are stored.
        uint16_t n0, n1;
        bool indicesFlipped;
    };
    // Third row traced: 0x0801 > 0x07FF is a four-colour block, but masked with 0x07E0 the pair
    // becomes 0 and 0x07E0. Swapping restores c0 > c1, and the indices must then follow their
    // colours.
    const Case cases[] = {
        {1, 0xFFFF, 0x0000, 0xF800, 0x0000, false},  // order kept
        {1, 0x07E0, 0x001F, 0x0001, 0x0000, true},   // both 0: swapped, c0 + 1 keeps four colours
        {2, 0x0801, 0x07FF, 0x07E0, 0x0000, true},   // order reversed: swapped, indices exchanged
        {2, 0x07FF, 0x0800, 0x0000, 0x07E0, false},  // three-colour block stays three-colour
        {1, 0x0800, 0x0FFF, 0x0800, 0x0800, false},  // three-colour block becomes equal
        {1, 0x001F, 0xF800, 0x0000, 0xF800, false},
    };
    for (int format : {PIXEL_DXT1, PIXEL_DXT5}) {
        const int blockBytes = getBytesPerBlock(format);
        for (const Case& c : cases) {
            // 4x4: levels 4x4, 2x2, 1x1, one block each; the case goes into c.level.
            Bytes data(3 * blockBytes, 0x33);
            // The colour half is the last 8 bytes of a block: all of a DXT1 block, the second half
            // of a DXT5 one. Level 2 in DXT5 gives 2 * 16 + 16 - 8 = 40.
            const size_t at = static_cast<size_t>(c.level) * blockBytes + blockBytes - 8;
            put16(data, at, c.c0);
            put16(data, at + 2, c.c1);
            put32(data, at + 4, 0x1B1B1B1B);
            ImageData image;
            uint8_t* buffer = new uint8_t[data.size()];
            std::memcpy(buffer, data.data(), data.size());
            image.setPixels(buffer, 4, 4, format, true, true);
            ASSERT_TRUE(image.tintMipMaps());
            const Bytes out = allPixels(image);
            EXPECT_EQ(le16(out, at), c.n0) << format << " " << std::hex << c.c0 << "/" << c.c1;
            EXPECT_EQ(le16(out, at + 2), c.n1) << format << " " << std::hex << c.c0 << "/" << c.c1;
            // Exchanging indices 0 with 1 and 2 with 3 flips the low bit of each two-bit code:
            // 0x1B ^ 0x55 = 0x4E in every row.
            EXPECT_EQ(le32(out, at + 4), c.indicesFlipped ? 0x4E4E4E4Eu : 0x1B1B1B1Bu);
            // Level 0 must come through byte for byte, as the tint starts at level 1.
            EXPECT_EQ(Bytes(out.begin(), out.begin() + blockBytes), Bytes(data.begin(), data.begin() + blockBytes));
            if (format == PIXEL_DXT5) {  // the alpha half is not touched
                EXPECT_EQ(out[c.level * blockBytes], 0x33);
            }
        }
    }
}

// Grey and float images have no colour channels to mask, and a single level leaves nothing to
// tint. The grey bytes are compared too, since a refusal must not change them.
TEST(TintMipMaps, RefusesGreyAndSingleLevels)
{
    ImageData grey;
    grey.setPixels(new uint8_t[3]{1, 2, 3}, 2, 1, PIXEL_I8, true, true);
    EXPECT_FALSE(grey.tintMipMaps());
    EXPECT_EQ(allPixels(grey), (Bytes{1, 2, 3}));
    ImageData floats;
    floats.setPixels(new uint8_t[12](), 2, 1, PIXEL_I32F, true, true);
    EXPECT_FALSE(floats.tintMipMaps());
    ImageData single;
    setImage(single, 2, 2, PIXEL_RGB8, Bytes(12, 0xFF));
    EXPECT_FALSE(single.tintMipMaps());
}

TEST(ConvertPixelFormat, EveryStoredLevelBecomesEightBitColourInTheOrderTheImageHolds)
{
    struct Case {
        int from;
        Bytes pixels;  // a 2x1 level 0 and its 1x1 level 1
        // Matters here only where packed words are unpacked. Eight-bit colour keeps its byte
        // order, as the RGB8 row with false shows: 1, 2, 3 stays 1, 2, 3 and just gains an alpha
        // of 255.
        bool rgbOrder;
        int to;
        Bytes expected;
    } cases[] = {
        {PIXEL_I8, {0, 128, 255}, true, PIXEL_RGB8, {0, 0, 0, 128, 128, 128, 255, 255, 255}},
        {PIXEL_I8, {7, 8, 9}, true, PIXEL_RGBA8, {7, 7, 7, 255, 8, 8, 8, 255, 9, 9, 9, 255}},
        {PIXEL_RGB8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, false, PIXEL_RGBA8, {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}},
        {PIXEL_RGBA8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, PIXEL_RGB8, {1, 2, 3, 5, 6, 7, 9, 10, 11}},
        // 5-6-5 words: red, then green and blue at full strength, then a dark grey (1, 2, 1).
        {PIXEL_RGB565, {0x00, 0xF8, 0xFF, 0x07, 0x41, 0x08}, true, PIXEL_RGB8, {255, 0, 0, 0, 255, 255, 8, 8, 8}},
        {PIXEL_RGB565,
         {0x00, 0xF8, 0xFF, 0x07, 0x41, 0x08},
         false,
         PIXEL_RGBA8,
         {0, 0, 255, 255, 255, 255, 0, 255, 8, 8, 8, 255}},
    };
    // The last 5-6-5 word traced: bytes 0x41, 0x08 are the word 0x0841, so red 1, green 2, blue 1.
    // Repeating the top bits below gives (1 << 3) | (1 >> 2) = 8 and (2 << 2) | (2 >> 4) = 8, an
    // even grey in either channel order.
    for (const Case& c : cases) {
        ImageData image;
        uint8_t* buffer = new uint8_t[c.pixels.size()];
        std::memcpy(buffer, c.pixels.data(), c.pixels.size());
        image.setPixels(buffer, 2, 1, c.from, true, true);
        ASSERT_TRUE(convertPixelFormat(image, c.to, c.rgbOrder)) << getPixelFormatName(c.from);
        EXPECT_EQ(image.format, c.to);
        EXPECT_EQ(image.levelCount, 2);
        EXPECT_EQ(allPixels(image), c.expected) << getPixelFormatName(c.from) << " to " << getPixelFormatName(c.to);
    }
}

TEST(ConvertPixelFormat, BlocksAreDecompressedAndAPartialChainKeepsItsLevels)
{
    // A DDS-like 8x8 DXT1 picture that stores two of its four levels, every block red.
    ImageData image;
    // Four blocks for the 8x8 level and one for the 4x4 level.
    const size_t blocks = 4 + 1;
    uint8_t* buffer = new uint8_t[blocks * 8];
    for (size_t b = 0; b < blocks; ++b) {
        // Both end points are 0xF800 and all indices are 0, so each texel takes the first colour.
        const uint8_t red[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
        std::memcpy(buffer + 8 * b, red, 8);
    }
    image.setPixels(buffer, 8, 8, PIXEL_DXT1, true, false);
    // Set by hand after setPixels was told of no mip levels: a full chain would go on to 2x2 and
    // 1x1, for which the buffer has no blocks. The conversion must go by this count and not by the
    // picture's size.
    image.levelCount = 2;
    ASSERT_TRUE(convertPixelFormat(image, PIXEL_RGBA8, true));
    EXPECT_EQ(image.format, PIXEL_RGBA8);
    EXPECT_EQ(image.levelCount, 2);
    // The last texel of the 4x4 level, number 15, at byte 60; it is right only if the whole second
    // level was decompressed and converted.
    const uint8_t* last = image.getPixels(1) + (4 * 4 - 1) * 4;
    EXPECT_EQ(Bytes(last, last + 4), (Bytes{255, 0, 0, 255}));  // the decompressor's 5-bit red, widened
}

TEST(ConvertPixelFormat, OtherFormatsAndEmptyImagesAreRefusedUnchanged)
{
    ImageData floats;
    float* values = new float[3]{0.5f, 0.5f, 0.5f};
    // The image only borrows this array, so the test deletes it itself, after clear() has made the
    // image let go of it.
    floats.setPixels(reinterpret_cast<uint8_t*>(values), 1, 1, PIXEL_RGB32F, false, false);
    EXPECT_FALSE(convertPixelFormat(floats, PIXEL_RGB8, true));
    EXPECT_EQ(floats.format, PIXEL_RGB32F);
    // The same pointer as before: a refused conversion must not replace the pixels.
    EXPECT_EQ(floats.pixels, reinterpret_cast<uint8_t*>(values));
    floats.clear();
    delete[] values;

    ImageData grey;
    setImage(grey, 1, 1, PIXEL_I8, Bytes{5});
    EXPECT_FALSE(convertPixelFormat(grey, PIXEL_I8, true));  // to grey is convertToGrey's
    EXPECT_FALSE(convertPixelFormat(grey, PIXEL_RGB565, true));
    ImageData empty;
    // An image without pixels is refused even though the target format is a supported one.
    EXPECT_FALSE(convertPixelFormat(empty, PIXEL_RGB8, true));
}
