// The PNG reader: every colour type and bit depth brought to 8-bit grey, RGB or RGBA,
// transparency, background compositing, gamma, interlacing, the channel order, palette
// indices past the palette, and broken or truncated files. Fixtures are written in memory
// with libpng.
#include <png.h>

#include "testing/png_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::pngCrc;
using fixtures::PngPicture;
using fixtures::putBE32;

namespace {
// The file libpng writes for the picture, which must not fail.
Bytes png(const PngPicture& picture)
{
    const Bytes file = fixtures::pngFile(picture);
    EXPECT_FALSE(file.empty());
    return file;
}

struct Decoded {
    bool ok = false;
    int format = PIXEL_NONE;
    Bytes pixels;
};

Decoded decode(const Bytes& file, bool rgbOrder = true)
{
    ImageData image;
    Decoded d;
    d.ok = image.decodePNG(file.data(), file.size(), rgbOrder, false);
    d.format = image.format;
    d.pixels = levelBytes(image, 0);
    return d;
}
}  // namespace

TEST(PngReader, ColourTypesBecomeGreyRgbOrRgba)
{
    struct Case {
        const char* what;
        PngPicture fixture;
        int format;
        Bytes pixels;
    };
    auto fixture = [](int type, int depth, int width, Bytes samples) {
        PngPicture s;
        s.colourType = type;
        s.depth = depth;
        s.width = width;
        s.samples = std::move(samples);
        return s;
    };
    PngPicture palette = fixture(PNG_COLOR_TYPE_PALETTE, 4, 3, {0x01, 0x20});  // indices 0, 1, 2
    palette.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    PngPicture paletteAlpha = palette;
    paletteAlpha.transparency = {255, 0};  // entry 1 clear, the rest opaque
    PngPicture greyKey = fixture(PNG_COLOR_TYPE_GRAY, 8, 2, {7, 9});
    greyKey.transparency = {9};
    const Case cases[] = {
        {"rgb", fixture(PNG_COLOR_TYPE_RGB, 8, 2, {1, 2, 3, 4, 5, 6}), PIXEL_RGB8, {1, 2, 3, 4, 5, 6}},
        {"rgba", fixture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 1, {1, 2, 3, 4}), PIXEL_RGBA8, {1, 2, 3, 4}},
        {"grey", fixture(PNG_COLOR_TYPE_GRAY, 8, 2, {0, 200}), PIXEL_I8, {0, 200}},
        {"grey 1 bit", fixture(PNG_COLOR_TYPE_GRAY, 1, 3, {0xA0}), PIXEL_I8, {255, 0, 255}},
        {"grey 16 bits", fixture(PNG_COLOR_TYPE_GRAY, 16, 1, {0x12, 0x34}), PIXEL_I8, {0x12}},
        {"rgb 16 bits", fixture(PNG_COLOR_TYPE_RGB, 16, 1, {1, 0xFF, 2, 0xFF, 3, 0xFF}), PIXEL_RGB8, {1, 2, 3}},
        {"palette", palette, PIXEL_RGB8, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"palette with tRNS", paletteAlpha, PIXEL_RGBA8, {10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 255}},
        {"grey with alpha", fixture(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, {80, 128}), PIXEL_RGBA8, {80, 80, 80, 128}},
        {"grey with a tRNS key", greyKey, PIXEL_RGBA8, {7, 7, 7, 255, 9, 9, 9, 0}},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(png(c.fixture));
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.format, c.format) << c.what;
        EXPECT_EQ(d.pixels, c.pixels) << c.what;
    }
}

// An index past the palette has no colour: the file is refused (libpng would make it black
// and only warn), at every bit depth and also when interlaced.
TEST(PngReader, IndicesPastThePaletteAreRefused)
{
    struct Case {
        const char* what;
        int depth;
        int width;
        Bytes samples;
        int entries;
        bool interlaced;
        bool accepted;
    };
    const Case cases[] = {
        {"8 bits, indices 0 and 1 of 2", 8, 2, {0, 1}, 2, false, true},
        {"8 bits, index 200 of 2", 8, 2, {1, 200}, 2, false, false},
        {"8 bits, index 2 of 2", 8, 2, {2, 0}, 2, false, false},
        {"8 bits, index 255 of 256", 8, 2, {255, 0}, 256, false, true},
        {"4 bits, index 3 of 3", 4, 2, {0x13}, 3, false, false},
        {"2 bits, index 3 of 3, interlaced", 2, 4, {0x1B}, 3, true, false},
        {"1 bit, index 1 of 1", 1, 8, {0x01}, 1, false, false},
        {"1 bit, index 1 of 2", 1, 8, {0x01}, 2, false, true},
    };
    for (const Case& c : cases) {
        PngPicture s;
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.depth = c.depth;
        s.width = c.width;
        s.samples = c.samples;
        s.interlaced = c.interlaced;
        s.palette = pattern(static_cast<size_t>(c.entries) * 3, 4);
        const Decoded d = decode(png(s));
        EXPECT_EQ(d.ok, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(d.pixels.empty()) << c.what;
        }
    }
}

TEST(PngReader, BlueFirstOnRequestAndInterlacedFiles)
{
    PngPicture s;
    s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    s.width = 1;
    s.samples = {1, 2, 3, 4};
    EXPECT_EQ(decode(png(s), false).pixels, (Bytes{3, 2, 1, 4}));

    PngPicture big;
    big.width = 13;
    big.height = 11;
    big.samples = pattern(13 * 11 * 3);
    PngPicture interlaced = big;
    interlaced.interlaced = true;
    const Decoded d = decode(png(interlaced));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, big.samples);
}

TEST(PngReader, BackgroundChunkCompositesAlpha)
{
    PngPicture s;
    s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    s.width = 3;
    s.samples = {255, 0, 0, 0, /* */ 255, 0, 0, 255, /* */ 255, 0, 0, 128};
    s.hasBackground = true;
    s.background.blue = 255;
    const Decoded d = decode(png(s));
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.format, PIXEL_RGB8);
    ASSERT_EQ(d.pixels.size(), 9u);
    EXPECT_EQ(Bytes(d.pixels.begin(), d.pixels.begin() + 6), (Bytes{0, 0, 255, 255, 0, 0}));
    EXPECT_NEAR(d.pixels[6], 128, 2);
    EXPECT_NEAR(d.pixels[8], 127, 2);

    // Grey with alpha and a background stays grey.
    PngPicture grey;
    grey.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    grey.width = 1;
    grey.samples = {200, 0};
    grey.hasBackground = true;
    grey.background.gray = 60;
    const Decoded g = decode(png(grey));
    EXPECT_EQ(g.format, PIXEL_I8);
    EXPECT_EQ(g.pixels, (Bytes{60}));
}

TEST(PngReader, GammaIsCorrectedForTheScreen)
{
    // A linear file (gamma 1.0) shown on a 2.2 screen: 128 becomes 255 * (128/255)^(1/2.2).
    PngPicture s;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.width = 3;
    s.samples = {0, 128, 255};
    s.gamma = 1.0;
    const Decoded d = decode(png(s));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels[0], 0);
    EXPECT_NEAR(d.pixels[1], 186, 1);
    EXPECT_EQ(d.pixels[2], 255);

    // The usual 1/2.2 file gamma leaves the samples as they are.
    s.gamma = 1 / 2.2;
    EXPECT_EQ(decode(png(s)).pixels, s.samples);
}

TEST(PngReader, BrokenFilesAreRefused)
{
    PngPicture s;
    s.width = 4;
    s.height = 3;
    s.samples = pattern(36);
    const Bytes good = png(s);
    ASSERT_TRUE(decode(good).ok);
    for (size_t n = 0; n < good.size(); ++n) {
        ImageData image;
        EXPECT_FALSE(image.decodePNG(good.data(), n, true, true)) << "length " << n;
        EXPECT_EQ(image.pixels, nullptr);
    }

    struct Case {
        const char* what;
        size_t at;
        int value;  // -1: the byte is inverted
    };
    const Case cases[] = {
        {"signature", 1, 'Q'},  {"header checksum", 29, -1},
        {"width 0", 19, 0},  // bytes 16-19 hold the width; its checksum is fixed below
        {"bit depth 3", 24, 3}, {"compressed data", 50, -1},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        bad[c.at] = static_cast<uint8_t>(c.value < 0 ? ~bad[c.at] : c.value);
        if (c.at >= 16 && c.at < 29) {  // keep the header's checksum right: only the value is wrong
            putBE32(bad, 29, pngCrc(bad.data() + 12, 17));
        }
        ImageData image;
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodePNG(bad.data(), bad.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
    }

    // Wider than the limit: refused before any pixel buffer is made.
    PngPicture wide;
    wide.width = 16385;
    wide.colourType = PNG_COLOR_TYPE_GRAY;
    wide.samples = Bytes(16385, 0);
    EXPECT_FALSE(decode(png(wide)).ok);
}

// A file too small to hold its picture even at deflate's best ratio (1032 to 1) is refused
// before the picture is allocated; the most compressible picture there is still reads.
TEST(PngReader, OnlyFilesThatCanHoldTheirPictureAreRead)
{
    PngPicture zeros;
    zeros.width = zeros.height = 4096;
    zeros.colourType = PNG_COLOR_TYPE_GRAY;
    zeros.samples.assign(4096u * 4096u, 0);
    zeros.compressionLevel = 9;
    const Bytes file = png(zeros);
    ASSERT_LT(file.size() * 900, zeros.samples.size()) << "the fixture is not near deflate's limit";
    const Decoded read = decode(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.pixels, zeros.samples);

    // The same header claiming a 16384 x 16384 RGBA picture over the few bytes of a small one.
    PngPicture small;
    small.width = small.height = 16;
    small.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    small.samples.assign(16 * 16 * 4, 7);
    Bytes claim = png(small);
    putBE32(claim, 16, 16384);  // IHDR width
    putBE32(claim, 20, 16384);  // IHDR height
    putBE32(claim, 29, pngCrc(claim.data() + 12, 17));
    EXPECT_FALSE(decode(claim).ok);
}
