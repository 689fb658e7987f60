// ImageData::decompress: DXT1/DXT3/DXT5 colour and alpha rules, blocks at the edges of
// levels that are not a whole number of blocks, and every stored level.
#include "tests/image/image_test_util.h"

using namespace imagetest;

namespace {
// A colour block: end points and one index byte per texel row.
Bytes colourBlock(uint16_t c0, uint16_t c1, const uint8_t (&rows)[4])
{
    Bytes b(8);
    put16(b, 0, c0);
    put16(b, 2, c1);
    for (int r = 0; r < 4; ++r)
        b[4 + r] = rows[r];
    return b;
}

// A DXT5 alpha block from its end points and 16 three-bit codes.
Bytes alphaBlock(uint8_t a0, uint8_t a1, const int (&codes)[16])
{
    uint64_t bits = 0;
    for (int t = 15; t >= 0; --t)
        bits = (bits << 3) | static_cast<uint64_t>(codes[t]);
    Bytes b{a0, a1};
    for (int i = 0; i < 6; ++i)
        b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return b;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Texel (x, y) of level 0 after decompression.
Bytes texel(const ImageData& image, int x, int y)
{
    const int c = getChannelCount(image.format);
    const uint8_t* p = image.getPixels(0) + (static_cast<size_t>(y) * image.width + x) * c;
    return Bytes(p, p + c);
}

const uint8_t INDICES_0123[4] = {0xE4, 0xE4, 0xE4, 0xE4};  // texels 0..3 use colours 0..3
}  // namespace

TEST(Decompress, Dxt1FourColourBlockExpandsAsTheHardwareDoes)
{
    // Red (0xF800) over blue (0x001F): c0 > c1, so colours 2 and 3 are the thirds.
    ImageData image;
    setImage(image, 4, 4, PIXEL_DXT1, colourBlock(0xF800, 0x001F, INDICES_0123));
    ASSERT_TRUE(image.decompress());
    EXPECT_EQ(image.format, PIXEL_RGB8);
    EXPECT_EQ(image.levelCount, 1);
    EXPECT_EQ(texel(image, 0, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(texel(image, 1, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(texel(image, 2, 0), (Bytes{170, 0, 85}));  // (2*255 + 0 + 1) / 3, (0 + 255 + 1) / 3
    EXPECT_EQ(texel(image, 3, 3), (Bytes{85, 0, 170}));

    // The top bits repeat in the low ones: white stays white, and 5-6-5 (16, 32, 16) — the
    // middle of each range — is 132, 130, 132.
    ImageData white;
    setImage(white, 4, 4, PIXEL_DXT1, colourBlock(0xFFFF, 0x8410, INDICES_0123));
    ASSERT_TRUE(white.decompress());
    EXPECT_EQ(texel(white, 0, 2), (Bytes{255, 255, 255}));
    EXPECT_EQ(texel(white, 1, 2), (Bytes{132, 130, 132}));
    EXPECT_EQ(texel(white, 2, 2), (Bytes{214, 213, 214}));  // (2*255 + 132 + 1) / 3, (2*255 + 130 + 1) / 3
}

TEST(Decompress, ThreeColourModeOnlyInDxt1)
{
    // c0 <= c1: in DXT1 colour 2 is the rounded half and colour 3 black ...
    const Bytes colour = colourBlock(0x001F, 0xF800, INDICES_0123);
    ImageData dxt1;
    setImage(dxt1, 4, 4, PIXEL_DXT1, colour);
    ASSERT_TRUE(dxt1.decompress());
    EXPECT_EQ(texel(dxt1, 2, 1), (Bytes{128, 0, 128}));  // (255 + 0 + 1) >> 1
    EXPECT_EQ(texel(dxt1, 3, 1), (Bytes{0, 0, 0}));

    // ... while DXT3 always has four colours: colour 3 = (c0 + 2*c1 + 1) / 3.
    ImageData dxt3;
    setImage(dxt3, 4, 4, PIXEL_DXT3, concat(Bytes(8, 0xFF), colour));
    ASSERT_TRUE(dxt3.decompress());
    EXPECT_EQ(dxt3.format, PIXEL_RGBA8);
    EXPECT_EQ(texel(dxt3, 2, 1), (Bytes{85, 0, 170, 240}));
    EXPECT_EQ(texel(dxt3, 3, 1), (Bytes{170, 0, 85, 240}));

    // Equal end points are three-colour mode too.
    ImageData equal;
    setImage(equal, 4, 4, PIXEL_DXT1, colourBlock(0x07E0, 0x07E0, INDICES_0123));
    ASSERT_TRUE(equal.decompress());
    EXPECT_EQ(texel(equal, 3, 0), (Bytes{0, 0, 0}));
}

TEST(Decompress, Dxt3AlphaNibbles)
{
    // Row 0: nibbles 0, 1, 2, 3; the last byte 0xFF gives texels 14 and 15 alpha 240.
    Bytes alpha{0x10, 0x32, 0, 0, 0, 0, 0, 0xFF};
    ImageData image;
    setImage(image, 4, 4, PIXEL_DXT3, concat(alpha, colourBlock(0xFFFF, 0, INDICES_0123)));
    ASSERT_TRUE(image.decompress());
    EXPECT_EQ(texel(image, 0, 0)[3], 0);
    EXPECT_EQ(texel(image, 1, 0)[3], 16);
    EXPECT_EQ(texel(image, 2, 0)[3], 32);
    EXPECT_EQ(texel(image, 3, 0)[3], 48);
    EXPECT_EQ(texel(image, 1, 2)[3], 0);
    EXPECT_EQ(texel(image, 2, 3)[3], 240);
    EXPECT_EQ(texel(image, 3, 3)[3], 240);
}

TEST(Decompress, Dxt5AlphaBothModes)
{
    const int codes[16] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    struct Case {
        uint8_t a0, a1;
        uint8_t expected[8];  // alpha of codes 0..7
    };
    const Case cases[] = {
        // a0 > a1: six interpolated steps, ((8 - code) a0 + (code - 1) a1) / 7 truncated.
        {200, 100, {200, 100, 185, 171, 157, 142, 128, 114}},
        // a0 <= a1: four steps by fifths, then 0 and 255.
        {100, 200, {100, 200, 120, 140, 160, 180, 0, 255}},
        {7, 7, {7, 7, 7, 7, 7, 7, 0, 255}},
    };
    for (const Case& c : cases) {
        ImageData image;
        setImage(image, 4, 4, PIXEL_DXT5, concat(alphaBlock(c.a0, c.a1, codes), colourBlock(0, 0, INDICES_0123)));
        ASSERT_TRUE(image.decompress());
        for (int t = 0; t < 16; ++t)
            EXPECT_EQ(texel(image, t % 4, t / 4)[3], c.expected[codes[t]])
                << int(c.a0) << "/" << int(c.a1) << " texel " << t;
    }
}

TEST(Decompress, PartialBlocksWriteOnlyTexelsInsideTheLevel)
{
    // 6x2 DXT1: the second block covers columns 4-5 and rows 0-1 only.
    const uint8_t rows[4] = {0x04, 0x01, 0xFF, 0xFF};  // row 0: colours 0,1; row 1: 1,0
    ImageData image;
    setImage(image, 6, 2, PIXEL_DXT1,
             concat(colourBlock(0xF800, 0x001F, INDICES_0123), colourBlock(0x07E0, 0xF800, rows)));
    ASSERT_TRUE(image.decompress());
    EXPECT_EQ(image.getSize(0, 1), 6u * 2u * 3u);
    EXPECT_EQ(texel(image, 3, 1), (Bytes{85, 0, 170}));
    EXPECT_EQ(texel(image, 4, 0), (Bytes{0, 255, 0}));
    EXPECT_EQ(texel(image, 5, 0), (Bytes{255, 0, 0}));
    EXPECT_EQ(texel(image, 4, 1), (Bytes{255, 0, 0}));
    EXPECT_EQ(texel(image, 5, 1), (Bytes{0, 255, 0}));
}

TEST(Decompress, EveryStoredLevel)
{
    // 8x8 DXT5 with its 4 levels: 4 blocks, then one block each for 4x4, 2x2 and 1x1.
    Bytes data;
    const int codes[16] = {};
    for (int b = 0; b < 7; ++b)
        data = concat(data, concat(alphaBlock(static_cast<uint8_t>(10 * b), 0, codes),
                                   colourBlock(static_cast<uint16_t>(b << 11), 0, INDICES_0123)));
    ImageData image;
    uint8_t* buffer = new uint8_t[data.size()];
    std::memcpy(buffer, data.data(), data.size());
    image.setPixels(buffer, 8, 8, PIXEL_DXT5, true, true);
    ASSERT_EQ(image.levelCount, 4);
    ASSERT_TRUE(image.decompress());
    EXPECT_EQ(image.levelCount, 4);
    EXPECT_EQ(image.getSize(0, 4), 4u * (64 + 16 + 4 + 1));
    // Red 6, 5 and 4 of 31: 49, 41 and 33.
    EXPECT_EQ(levelBytes(image, 3), (Bytes{49, 0, 0, 60}));  // the 1x1 level's texel 0
    EXPECT_EQ(Bytes(image.getPixels(2), image.getPixels(2) + 4), (Bytes{41, 0, 0, 50}));
    EXPECT_EQ(Bytes(image.getPixels(1), image.getPixels(1) + 4), (Bytes{33, 0, 0, 40}));
}

TEST(Decompress, OtherFormatsStayAsTheyAre)
{
    ImageData image;
    setImage(image, 2, 1, PIXEL_RGB565, {1, 2, 3, 4});
    uint8_t* before = image.pixels;
    EXPECT_TRUE(image.decompress());
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.format, PIXEL_RGB565);
}
