// readImageFile and writeImageFile: the reader chosen by the extension, the empty image
// after a failed read, and the mip modes with their rounding to powers of two.
#include <sys/stat.h>

#include "testing/dds_file.h"
#include "tests/image/image_test_util.h"
#include "tests/support/test_support.h"

using namespace imagetest;
using testsupport::readFile;
using testsupport::ScratchDir;
using testsupport::writeFile;

namespace {
void makeImage(ImageData& image, int w, int h, int format, uint32_t seed = 5)
{
    setPatternImage(image, w, h, format, seed);
}

Bytes ddsFile(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCC, const Bytes& data)
{
    Bytes file = fixtures::ddsHeader(width, height, mipCount, fourCC, 0);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}
}  // namespace

TEST(ImageFile, TheExtensionChoosesTheReader)
{
    ScratchDir dir;
    ImageData source;
    makeImage(source, 3, 2, PIXEL_RGB8);
    ASSERT_TRUE(source.writeImageFile(dir.file("upper.DDS").c_str(), true, 75));
    ASSERT_TRUE(source.writeImageFile(dir.file("sky.old.png").c_str(), true, 75));
    ASSERT_TRUE(source.writeImageFile(dir.file("photo.JPEG").c_str(), true, 75));
    for (const char* name : {"upper.DDS", "sky.old.png", "photo.JPEG"}) {
        ImageData image;
        ASSERT_TRUE(image.readImageFile(dir.file(name).c_str(), true, 0)) << name;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.levelCount, 1);
    }

    // Failures leave the image empty, whatever it held before.
    ASSERT_TRUE(writeFile(dir.file("png.tga"), readFile(dir.file("sky.old.png"))));
    ASSERT_TRUE(writeFile(dir.file("noextension"), readFile(dir.file("sky.old.png"))));
    // Neither a folder nor a pipe is read (a pipe must not leave the reader waiting).
    ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    for (const char* name :
         {"noextension", "image.gif", "missing.png", "png.tga", "sky.old", "folder.png", "pipe.png"}) {
        ImageData image;
        makeImage(image, 2, 2, PIXEL_RGBA8);
        EXPECT_FALSE(image.readImageFile(dir.file(name).c_str(), true, 2)) << name;
        EXPECT_EQ(image.pixels, nullptr) << name;
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.levelCount, 0);
        EXPECT_EQ(image.format, PIXEL_NONE);
        EXPECT_TRUE(image.ownsPixels);
    }
    ImageData image;
    EXPECT_FALSE(image.readImageFile(nullptr, true, 0));
}

TEST(ImageFile, CutFilesAreRefusedFromDisk)
{
    // The readers take files in large pieces straight from disk; a file that ends early must
    // fail there as it does in memory.
    ScratchDir dir;
    struct Case {
        const char* name;
        int format;
        int width;
    };
    const Case cases[] = {{"a.tga", PIXEL_RGB8, 64}, {"b.tga", PIXEL_I8, 5},    {"c.bmp", PIXEL_RGBA8, 16},
                          {"d.bmp", PIXEL_RGB8, 4},  {"e.bmp", PIXEL_I8, 8},    {"f.pcx", PIXEL_RGB8, 9},
                          {"g.pcx", PIXEL_I8, 9},    {"h.dds", PIXEL_RGBA8, 8}, {"i.png", PIXEL_RGB8, 9},
                          {"j.jpg", PIXEL_RGB8, 16}};
    for (const Case& c : cases) {
        ImageData image;
        makeImage(image, c.width, 6, c.format);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(image.writeImageFile(path.c_str(), true, 90)) << c.name;
        const Bytes whole = readFile(path);
        ImageData back;
        ASSERT_TRUE(back.readImageFile(path.c_str(), true, 0)) << c.name;
        // 8-bit PCX files keep their palette at the end: a cut there only shifts the palette.
        // (The BMP rows here need no padding, which a last row may lack.)
        const size_t last = c.format == PIXEL_I8 && std::string(c.name).find(".pcx") != std::string::npos
                                ? whole.size() - 769
                                : whole.size();
        for (size_t n : {size_t(0), size_t(10), whole.size() / 2, last - 1}) {
            ASSERT_TRUE(writeFile(path, Bytes(whole.begin(), whole.begin() + n)));
            EXPECT_FALSE(back.readImageFile(path.c_str(), true, 2)) << c.name << " cut to " << n;
            EXPECT_EQ(back.pixels, nullptr);
        }
    }
}

TEST(ImageFile, SidesRoundToTheNearestPowerOfTwo)
{
    ScratchDir dir;
    const std::pair<int, int> sides[] = {{1, 1}, {2, 2}, {3, 4}, {5, 4}, {6, 8}, {300, 256}, {640, 512}, {768, 1024}};
    for (auto [side, rounded] : sides) {
        ImageData row;
        makeImage(row, side, 4, PIXEL_RGB8);
        const std::string path = dir.file("side.tga");
        ASSERT_TRUE(row.writeImageFile(path.c_str(), true, 75));
        ImageData image;
        ASSERT_TRUE(image.readImageFile(path.c_str(), true, 1));
        EXPECT_EQ(image.width, rounded) << side;
        EXPECT_EQ(image.height, 4) << side;
        // A resampled picture has one level; one read as it is has room for its chain.
        EXPECT_EQ(image.levelCount, side == rounded ? ImageData::getFullChainCount(side, 4) : 1) << side;
    }
    ImageData column;
    makeImage(column, 2, 3, PIXEL_I8);
    ASSERT_TRUE(column.writeImageFile(dir.file("column.bmp").c_str(), true, 75));
    ImageData image;
    ASSERT_TRUE(image.readImageFile(dir.file("column.bmp").c_str(), true, 2));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 4);
    EXPECT_EQ(image.levelCount, 3);
}

TEST(ImageFile, MipModesOfAJpegPhoto)
{
    ScratchDir dir;
    ImageData photo;
    makeImage(photo, 640, 480, PIXEL_RGB8);
    const std::string path = dir.file("photo.jpg");
    ASSERT_TRUE(photo.writeImageFile(path.c_str(), true, 75));

    ImageData flat;
    ASSERT_TRUE(flat.readImageFile(path.c_str(), true, 0));
    EXPECT_EQ(flat.width, 640);
    EXPECT_EQ(flat.height, 480);
    EXPECT_EQ(flat.levelCount, 1);

    ImageData mipped;
    ASSERT_TRUE(mipped.readImageFile(path.c_str(), true, 2));
    EXPECT_EQ(mipped.width, 512);
    EXPECT_EQ(mipped.height, 512);
    EXPECT_EQ(mipped.levelCount, 10);
    ASSERT_NE(mipped.getPixels(9), nullptr);
    // Level 9 is the average of the whole picture, near the photo's mean.
    unsigned long long sum = 0;
    for (int i = 0; i < 640 * 480 * 3; i += 3)
        sum += photo.pixels[i];
    EXPECT_NEAR(mipped.getPixels(9)[0], static_cast<double>(sum) / (640 * 480), 6.0);
}

TEST(ImageFile, ModeOneReservesTheChainAndModeTwoFillsIt)
{
    ScratchDir dir;
    ImageData source;
    makeImage(source, 8, 4, PIXEL_RGBA8);
    const std::string path = dir.file("tex.png");
    ASSERT_TRUE(source.writeImageFile(path.c_str(), true, 75));

    ImageData reserved;
    ASSERT_TRUE(reserved.readImageFile(path.c_str(), true, 1));
    EXPECT_EQ(reserved.levelCount, 4);
    EXPECT_EQ(levelBytes(reserved, 0), levelBytes(source, 0));
    uint8_t* buffer = reserved.pixels;
    ASSERT_TRUE(reserved.buildMipChain());
    EXPECT_EQ(reserved.pixels, buffer);  // built in the room the reader left

    ImageData built;
    ASSERT_TRUE(built.readImageFile(path.c_str(), true, 2));
    ASSERT_TRUE(source.buildMipChain());
    EXPECT_EQ(allPixels(built), allPixels(source));
}

TEST(ImageFile, BlockFilesKeepTheirOwnLevels)
{
    ScratchDir dir;
    const Bytes chain = pattern(5463 * 16);  // 256x256 DXT5, 9 levels
    ASSERT_TRUE(writeFile(dir.file("nine.dds"), ddsFile(256, 256, 9, "DXT5", chain)));
    ASSERT_TRUE(writeFile(dir.file("one.dds"), ddsFile(256, 256, 0, "DXT5", chain)));
    // 12x12 is no power of two, but blocks cannot be resampled: it stays as it is.
    ASSERT_TRUE(
        writeFile(dir.file("odd.dds"), ddsFile(12, 12, 0, "DXT5", Bytes(chain.begin(), chain.begin() + 9 * 16))));
    struct Case {
        const char* name;
        int mipMode;
        int width;
        int levels;
    };
    const Case cases[] = {
        {"nine.dds", 2, 256, 9}, {"nine.dds", 0, 256, 1}, {"one.dds", 2, 256, 1}, {"odd.dds", 2, 12, 1}};
    for (const Case& c : cases) {
        ImageData image;
        ASSERT_TRUE(image.readImageFile(dir.file(c.name).c_str(), true, c.mipMode)) << c.name;
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.format, PIXEL_DXT5);
        EXPECT_EQ(image.levelCount, c.levels) << c.name << " mode " << c.mipMode;
        EXPECT_EQ(allPixels(image), Bytes(chain.begin(), chain.begin() + image.getSize(0, c.levels))) << c.name;
    }

    // An uncompressed DDS of an odd size is resampled and gets a built chain.
    ImageData odd;
    makeImage(odd, 6, 6, PIXEL_RGB8);
    ASSERT_TRUE(odd.writeImageFile(dir.file("rgb.dds").c_str(), true, 75));
    ImageData image;
    ASSERT_TRUE(image.readImageFile(dir.file("rgb.dds").c_str(), true, 2));
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.levelCount, 4);
}

// readImageFileInfo answers from the header what readImageFile would make of a file, for
// every type, layout and mip mode, without decoding: a PNG whose compressed pixels are
// garbage is still described, though it cannot be read.
TEST(ImageFile, TheHeaderTellsWhatTheReaderMakesOfAFile)
{
    ScratchDir dir;
    const struct {
        const char* name;
        int width;
        int height;
        int format;
    } written[] = {
        {"rgb.dds", 6, 3, PIXEL_RGB8},   {"rgba.dds", 8, 8, PIXEL_RGBA8}, {"rgb.jpg", 6, 3, PIXEL_RGB8},
        {"grey.jpg", 5, 5, PIXEL_I8},    {"rgb.png", 6, 3, PIXEL_RGB8},   {"rgba.png", 3, 7, PIXEL_RGBA8},
        {"grey.png", 9, 2, PIXEL_I8},    {"rgb.tga", 6, 3, PIXEL_RGB8},   {"grey.tga", 4, 4, PIXEL_I8},
        {"rgba.bmp", 6, 3, PIXEL_RGBA8}, {"grey.bmp", 3, 3, PIXEL_I8},    {"rgb.pcx", 7, 5, PIXEL_RGB8},
    };
    std::vector<std::string> names;
    for (const auto& w : written) {
        ImageData image;
        makeImage(image, w.width, w.height, w.format);
        ASSERT_TRUE(image.writeImageFile(dir.file(w.name).c_str(), true, 90)) << w.name;
        names.push_back(w.name);
    }
    const Bytes chain = pattern(5463 * 16);
    ASSERT_TRUE(writeFile(dir.file("nine.dds"), ddsFile(256, 256, 9, "DXT5", chain)));
    ASSERT_TRUE(writeFile(dir.file("one.dds"), ddsFile(256, 256, 0, "DXT5", chain)));
    ASSERT_TRUE(writeFile(dir.file("odd.dds"), ddsFile(12, 12, 0, "DXT1", Bytes(chain.begin(), chain.begin() + 72))));
    names.insert(names.end(), {"nine.dds", "one.dds", "odd.dds"});

    for (const std::string& name : names) {
        const std::string path = dir.file(name);
        ImageFileInfo info;
        ASSERT_TRUE(readImageFileInfo(path.c_str(), &info)) << name;
        for (int mipMode : {0, 1, 2}) {
            ImageData image;
            ASSERT_TRUE(image.readImageFile(path.c_str(), true, mipMode)) << name;
            const ImageFileInfo loaded = info.afterLoading(mipMode);
            EXPECT_EQ(loaded.width, image.width) << name << " mode " << mipMode;
            EXPECT_EQ(loaded.height, image.height) << name << " mode " << mipMode;
            EXPECT_EQ(loaded.format, image.format) << name << " mode " << mipMode;
            EXPECT_EQ(loaded.levelCount, image.levelCount) << name << " mode " << mipMode;
            EXPECT_EQ(loaded.bytes(), image.getSize(0, image.levelCount)) << name << " mode " << mipMode;
        }
    }

    // The chunk after the header holds garbage instead of compressed pixels.
    Bytes png = readFile(dir.file("rgb.png"));
    for (size_t i = 8 + 25 + 8; i + 12 < png.size(); ++i)
        png[i] = 0xA5;
    ASSERT_TRUE(writeFile(dir.file("garbage.png"), png));
    ImageFileInfo info;
    EXPECT_TRUE(readImageFileInfo(dir.file("garbage.png").c_str(), &info));
    EXPECT_EQ(info.width, 6);
    ImageData image;
    EXPECT_FALSE(image.readImageFile(dir.file("garbage.png").c_str(), true, 0));

    // What the readers refuse by name or header is refused here too, leaving info empty.
    ASSERT_TRUE(writeFile(dir.file("short.bmp"), std::string("BM not really")));
    ASSERT_EQ(mkfifo(dir.file("pipe.tga").c_str(), 0600), 0);
    for (const char* name : {"short.bmp", "pipe.tga", "missing.png", "picture.gif"}) {
        EXPECT_FALSE(readImageFileInfo(dir.file(name).c_str(), &info)) << name;
        EXPECT_EQ(info.width, 0) << name;
        EXPECT_EQ(info.format, PIXEL_NONE) << name;
    }
}
