// Cross-checks with ImageMagick 6 (/usr/bin/convert): files it writes in every layout we
// read decode to the pixels it decodes, and files we write decode in ImageMagick to the
// pixels we wrote. Skipped when ImageMagick is not installed.
#include "tests/image/image_test_util.h"
#include "tests/support/test_support.h"

using namespace imagetest;
using testsupport::ScratchDir;

namespace {
constexpr int W = 15, H = 9;  // odd sides: row padding, padded PCX lines, partial DXT blocks

// Pixels drawn from 40 colours, so palette files hold them exactly; alpha varies freely.
Bytes fewColours(int channels, uint32_t seed)
{
    const Bytes colours = pattern(40 * 3, seed);
    const Bytes picks = pattern(W * H * 2, seed + 1);
    Bytes out;
    for (int i = 0; i < W * H; ++i) {
        const uint8_t* c = &colours[3 * (picks[2 * i] % 40)];
        out.insert(out.end(), c, c + 3);
        if (channels == 4)
            out.push_back(picks[2 * i + 1]);
    }
    return out;
}

const char* mapFor(int format)
{
    switch (getChannelCount(format)) {
    case 1: return "gray";
    case 3: return "rgb";
    default: return "rgba";
    }
}

class ImageMagick : public testing::Test {
protected:
    void SetUp() override { REQUIRE_IMAGEMAGICK(); }
    ScratchDir dir;
};
}  // namespace

TEST_F(ImageMagick, OurReadersDecodeItsFilesAsItDoes)
{
    struct Case {
        const char* file;
        int sourceChannels;
        const char* options;  // for writing, before the output name
        int format;           // what our reader gives
        Bytes tolerance;      // per channel; empty = exact
    };
    const std::string noBackground = "-define png:exclude-chunk=bKGD ";
    const Case cases[] = {
        {"plain.tga", 3, "", PIXEL_RGB8, {}},
        {"rle.tga", 3, "-compress RLE", PIXEL_RGB8, {}},
        {"topleft.tga", 3, "-orient TopLeft", PIXEL_RGB8, {}},
        {"alpha.tga", 4, "", PIXEL_RGBA8, {}},
        {"rlealpha.tga", 4, "-compress RLE", PIXEL_RGBA8, {}},
        {"mapped.tga", 3, "-type Palette", PIXEL_RGB8, {}},
        {"BMP3:palette.bmp", 3, "-type Palette -compress None", PIXEL_RGB8, {}},
        {"BMP3:colour.bmp", 3, "", PIXEL_RGB8, {}},
        {"v5.bmp", 3, "", PIXEL_RGB8, {}},
        {"alpha.bmp", 4, "", PIXEL_RGBA8, {}},
        {"palette.pcx", 3, "-type Palette", PIXEL_RGB8, {}},
        {"colour.pcx", 3, "", PIXEL_RGB8, {}},
        {"grey.png", 3, "-colorspace Gray", PIXEL_I8, {}},
        {"PNG24:colour.png", 3, "", PIXEL_RGB8, {}},
        {"PNG32:alpha.png", 4, "-define png:exclude-chunk=bKGD", PIXEL_RGBA8, {}},
        {"PNG8:palette.png", 4, "-channel A -threshold 50% +channel -define png:exclude-chunk=bKGD", PIXEL_RGBA8, {}},
        {"PNG48:deep.png", 3, "-depth 16", PIXEL_RGB8, {}},
        {"greyalpha.png",
         4,
         "-colorspace Gray -define png:color-type=4 -define png:exclude-chunk=bKGD",
         PIXEL_RGBA8,
         {}},
        {"photo.jpg", 3, "-quality 90", PIXEL_RGB8, {}},
        // Adobe's inverted inks, as ImageMagick writes them.
        {"cmyk.jpg", 3, "-colorspace CMYK -quality 90", PIXEL_RGB8, {}},
        {"plain.dds", 4, "-define dds:compression=none -define dds:mipmaps=0", PIXEL_RGBA8, {}},
        // Our 5-6-5 expansion shifts without copying the high bits into the low ones, so red
        // and blue may be up to 7 below ImageMagick's, green up to 3.
        {"dxt1.dds", 3, "-define dds:compression=dxt1 -define dds:mipmaps=0", PIXEL_DXT1, {7, 3, 7}},
        {"dxt5.dds", 4, "-define dds:compression=dxt5 -define dds:mipmaps=0", PIXEL_DXT5, {7, 3, 7, 0}},
    };
    for (const Case& c : cases) {
        const std::string target = c.file;
        const size_t colon = target.find(':');
        const std::string name = colon == std::string::npos ? target : target.substr(colon + 1);
        const std::string prefix = colon == std::string::npos ? "" : target.substr(0, colon + 1);
        const std::string path = dir.file(name);
        ASSERT_TRUE(magickWrite(dir.file("source.raw"), fewColours(c.sourceChannels, 11), W, H,
                                c.sourceChannels == 4 ? "rgba" : "rgb", c.options, prefix + path))
            << name;

        ImageData image;
        ASSERT_TRUE(image.readImageFile(path.c_str(), true, 0)) << name;
        EXPECT_EQ(image.format, c.format) << name;
        ASSERT_EQ(image.width, W) << name;
        ASSERT_EQ(image.height, H) << name;
        ASSERT_TRUE(image.decompress());
        // TGA files carry their origin as orientation, which ImageMagick applies on request.
        const Bytes theirs = magickPixels(path, mapFor(image.format), "-auto-orient");
        const Bytes ours = levelBytes(image, 0);
        ASSERT_EQ(ours.size(), theirs.size()) << name;
        const int channels = getChannelCount(image.format);
        for (size_t i = 0; i < ours.size(); ++i) {
            const int limit = c.tolerance.empty() ? 0 : c.tolerance[i % channels];
            ASSERT_LE(std::abs(ours[i] - theirs[i]), limit) << name << " byte " << i;
        }
    }
}

TEST_F(ImageMagick, ItDecodesOurFilesAsWeWroteThem)
{
    struct Case {
        const char* file;
        int format;
        int fileChannels;  // what the file keeps
    };
    const Case cases[] = {
        {"grey.tga", PIXEL_I8, 1},     {"colour.tga", PIXEL_RGB8, 3}, {"alpha.tga", PIXEL_RGBA8, 4},
        {"grey.bmp", PIXEL_I8, 1},     {"colour.bmp", PIXEL_RGB8, 3}, {"alpha.bmp", PIXEL_RGBA8, 4},
        {"grey.pcx", PIXEL_I8, 1},     {"colour.pcx", PIXEL_RGB8, 3}, {"alpha.pcx", PIXEL_RGBA8, 3},
        {"grey.png", PIXEL_I8, 1},     {"colour.png", PIXEL_RGB8, 3}, {"alpha.png", PIXEL_RGBA8, 4},
        {"colour.dds", PIXEL_RGB8, 3}, {"alpha.dds", PIXEL_RGBA8, 4},
    };
    for (const Case& c : cases) {
        for (bool rgbOrder : {true, false}) {
            const int channels = getChannelCount(c.format);
            Bytes pixels = channels == 1 ? pattern(W * H, 13) : fewColours(channels, 17);
            ImageData image;
            setImage(image, W, H, c.format, rgbOrder || channels == 1 ? pixels : swapped(pixels, channels));
            const std::string path = dir.file(c.file);
            ASSERT_TRUE(image.writeImageFile(path.c_str(), rgbOrder, 75)) << c.file;
            const char* map = c.fileChannels == 1 ? "gray" : c.fileChannels == 3 ? "rgb" : "rgba";
            Bytes expected;
            for (int i = 0; i < W * H; ++i)
                for (int k = 0; k < c.fileChannels; ++k)
                    expected.push_back(pixels[i * channels + k]);
            EXPECT_EQ(magickPixels(path, map, "-auto-orient"), expected) << c.file << (rgbOrder ? "" : " blue first");
        }
    }

    // JPEG is lossy: ImageMagick's decoding matches ours exactly, and both stay near the source.
    for (int format : {PIXEL_I8, PIXEL_RGB8}) {
        const int channels = getChannelCount(format);
        Bytes smooth;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int k = 0; k < channels; ++k)
                    smooth.push_back(static_cast<uint8_t>(40 + 6 * x + 5 * y + 25 * k));
        ImageData image;
        setImage(image, W, H, format, smooth);
        const std::string path = dir.file("photo.jpg");
        ASSERT_TRUE(image.writeImageFile(path.c_str(), true, 95));
        ImageData back;
        ASSERT_TRUE(back.readImageFile(path.c_str(), true, 0));
        EXPECT_EQ(magickPixels(path, mapFor(format)), levelBytes(back, 0));
        EXPECT_LE(maxDifference(levelBytes(back, 0), smooth), 6);
    }

    // A DDS with its mip chain: ImageMagick reads level 0 of it.
    ImageData chain;
    setImage(chain, 8, 8, PIXEL_RGBA8, fewColours(4, 19));
    ASSERT_TRUE(chain.buildMipChain());
    const std::string path = dir.file("chain.dds");
    ASSERT_TRUE(chain.writeImageFile(path.c_str(), true, 75));
    EXPECT_EQ(magickPixels(path + "[0]", "rgba"), levelBytes(chain, 0));
}
