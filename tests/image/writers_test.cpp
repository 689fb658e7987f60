// The writers: exact DDS, TGA, BMP and PCX headers and layouts, run-length packets,
// formats each writer refuses (creating no file), write failures that keep the old file,
// and round trips through every writer and its reader.
#include <sys/stat.h>

#include "tests/image/image_test_util.h"
#include "tests/support/test_support.h"

using namespace imagetest;
using testsupport::fileExists;
using testsupport::readFile;
using testsupport::ScratchDir;

namespace {
void makeImage(ImageData& image, int w, int h, int format, uint32_t seed = 3)
{
    setPatternImage(image, w, h, format, seed);
}
}  // namespace

TEST(DdsWriter, HeaderAndBlueFirstLevels)
{
    ScratchDir dir;
    ImageData image;
    makeImage(image, 64, 64, PIXEL_RGB8);
    const Bytes before = levelBytes(image, 0);
    ASSERT_TRUE(image.writeDDS(dir.file("a.dds").c_str(), true));
    EXPECT_EQ(levelBytes(image, 0), before);  // the swap for writing is not left behind
    const Bytes file = readFile(dir.file("a.dds"));
    ASSERT_EQ(file.size(), 128u + 12288u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'D', 'D', 'S', ' '}));
    const std::pair<size_t, uint32_t> fields[] = {
        {4, 124},         {8, 0x000A1007}, {12, 64},          {16, 64},          {20, 12288}, {24, 0},
        {28, 0},          {76, 32},        {80, 0x40},        {84, 0},           {88, 24},    {92, 0x00FF0000},
        {96, 0x0000FF00}, {100, 0xFF},     {104, 0xFF000000}, {108, 0x00401008}, {112, 0},    {124, 0}};
    for (auto [at, value] : fields)
        EXPECT_EQ(le32(file, at), value) << "offset " << at;
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), swapped(before, 3));

    // RGBA with its chain: the level count, the alpha flag for other readers, all levels.
    ImageData rgba;
    makeImage(rgba, 4, 2, PIXEL_RGBA8);
    ASSERT_TRUE(rgba.buildMipChain());
    ASSERT_TRUE(rgba.writeDDS(dir.file("b.dds").c_str(), false));
    const Bytes chain = readFile(dir.file("b.dds"));
    EXPECT_EQ(le32(chain, 20), 32u);
    EXPECT_EQ(le32(chain, 28), 3u);
    EXPECT_EQ(le32(chain, 80), 0x41u);
    EXPECT_EQ(le32(chain, 88), 32u);
    EXPECT_EQ(Bytes(chain.begin() + 128, chain.end()), allPixels(rgba));
}

TEST(TgaWriter, HeadersColourMapAndBottomUpRows)
{
    ScratchDir dir;
    ImageData rgb;
    setImage(rgb, 2, 2, PIXEL_RGB8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(rgb.writeTGA(dir.file("c.tga").c_str(), true));
    EXPECT_EQ(readFile(dir.file("c.tga")),
              (Bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));

    ImageData grey;
    setImage(grey, 3, 1, PIXEL_I8, {0, 128, 255});
    ASSERT_TRUE(grey.writeTGA(dir.file("g.tga").c_str(), true));
    const Bytes g = readFile(dir.file("g.tga"));
    ASSERT_EQ(g.size(), 18u + 768u + 3u);
    EXPECT_EQ(Bytes(g.begin(), g.begin() + 18), (Bytes{0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0}));
    EXPECT_EQ(Bytes(g.begin() + 18 + 3 * 200, g.begin() + 18 + 3 * 201), (Bytes{200, 200, 200}));
    EXPECT_EQ(Bytes(g.end() - 3, g.end()), (Bytes{0, 128, 255}));

    ImageData rgba;
    setImage(rgba, 1, 1, PIXEL_RGBA8, {1, 2, 3, 4});
    ASSERT_TRUE(rgba.writeTGA(dir.file("a.tga").c_str(), false));
    const Bytes a = readFile(dir.file("a.tga"));
    EXPECT_EQ(a[16], 32);
    EXPECT_EQ(a[17], 0);  // bottom-left origin
    EXPECT_EQ(Bytes(a.begin() + 18, a.end()), (Bytes{1, 2, 3, 4}));
}

TEST(BmpWriter, RowPaddingSizesAndGreyPalette)
{
    ScratchDir dir;
    for (int width : {4, 3}) {
        ImageData image;
        makeImage(image, width, 2, PIXEL_RGB8);
        const std::string path = dir.file("w" + std::to_string(width) + ".bmp");
        ASSERT_TRUE(image.writeBMP(path.c_str(), true));
        const Bytes file = readFile(path);
        ASSERT_EQ(file.size(), 78u) << width;
        EXPECT_EQ(le32(file, 2), 78u);
        EXPECT_EQ(le32(file, 10), 54u);
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(le32(file, 18), static_cast<uint32_t>(width));
        EXPECT_EQ(le32(file, 22), 2u);
        EXPECT_EQ(le16(file, 26), 1u);
        EXPECT_EQ(le16(file, 28), 24u);
        EXPECT_EQ(le32(file, 30), 0u);
        EXPECT_EQ(le32(file, 34), 24u);
        EXPECT_EQ(le32(file, 38), 2835u);
        EXPECT_EQ(le32(file, 42), 2835u);
        // The bottom row comes first, blue first, then zero padding up to 12 bytes.
        const Bytes bottom = swapped(Bytes(image.pixels + 3 * width, image.pixels + 6 * width), 3);
        EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 54 + 3 * width), bottom);
        EXPECT_EQ(Bytes(file.begin() + 54 + 3 * width, file.begin() + 66), Bytes(12 - 3 * width, 0));
    }

    ImageData grey;
    makeImage(grey, 2, 1, PIXEL_I8);
    ASSERT_TRUE(grey.writeBMP(dir.file("g.bmp").c_str(), true));
    const Bytes g = readFile(dir.file("g.bmp"));
    EXPECT_EQ(le32(g, 10), 1078u);
    EXPECT_EQ(le16(g, 28), 8u);
    EXPECT_EQ(g.size(), 1078u + 4u);
    EXPECT_EQ(Bytes(g.begin() + 54 + 4 * 77, g.begin() + 54 + 4 * 78), (Bytes{77, 77, 77, 77}));
}

TEST(PcxWriter, HeaderAndRunLengthPackets)
{
    ScratchDir dir;
    ImageData run;
    setImage(run, 70, 1, PIXEL_I8, Bytes(70, 5));
    ASSERT_TRUE(run.writePCX(dir.file("run.pcx").c_str()));
    const Bytes file = readFile(dir.file("run.pcx"));
    const Bytes header(file.begin(), file.begin() + 16);
    EXPECT_EQ(header, (Bytes{0x0A, 5, 1, 8, 0, 0, 0, 0, 69, 0, 0, 0, 72, 0, 72, 0}));
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(Bytes(file.begin() + 16 + 3 * k, file.begin() + 19 + 3 * k), Bytes(3, static_cast<uint8_t>(15 - k)));
    EXPECT_EQ(file[64], 0);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(le16(file, 66), 70u);
    EXPECT_EQ(le16(file, 68), 1u);
    EXPECT_EQ(Bytes(file.begin() + 70, file.begin() + 128), Bytes(58, 0));
    // 70 equal bytes: a packet of 63 and one of 7; then the marker and the grey palette.
    EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 132), (Bytes{0xFF, 5, 0xC7, 5}));
    ASSERT_EQ(file.size(), 132u + 769u);
    EXPECT_EQ(file[132], 0x0C);
    EXPECT_EQ(Bytes(file.begin() + 133 + 3 * 9, file.begin() + 136 + 3 * 9), (Bytes{9, 9, 9}));

    // Single bytes: 0xC5 needs a packet of one, 0x20 stands for itself; an odd width gets a
    // padding byte so that lines hold an even number of bytes.
    ImageData single;
    setImage(single, 3, 1, PIXEL_I8, {0xC5, 0x20, 0x21});
    ASSERT_TRUE(single.writePCX(dir.file("single.pcx").c_str()));
    const Bytes s = readFile(dir.file("single.pcx"));
    EXPECT_EQ(le16(s, 66), 4u);
    EXPECT_EQ(Bytes(s.begin() + 128, s.begin() + 133), (Bytes{0xC1, 0xC5, 0x20, 0x21, 0x00}));
}

TEST(PcxWriter, ColourGoesIntoThreePlanesAndAlphaIsDropped)
{
    ScratchDir dir;
    ImageData rgba;
    setImage(rgba, 2, 1, PIXEL_RGBA8, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(rgba.writePCX(dir.file("a.pcx").c_str(), true));
    const Bytes file = readFile(dir.file("a.pcx"));
    EXPECT_EQ(file[65], 3);
    EXPECT_EQ(Bytes(file.begin() + 128, file.end()), (Bytes{1, 5, 2, 6, 3, 7}));

    // A blue-first image puts its channel 2 in the red plane.
    ASSERT_TRUE(rgba.writePCX(dir.file("b.pcx").c_str(), false));
    const Bytes b = readFile(dir.file("b.pcx"));
    EXPECT_EQ(Bytes(b.begin() + 128, b.end()), (Bytes{3, 7, 2, 6, 1, 5}));
}

TEST(Writers, RefusedFormatsAndNamesCreateNoFile)
{
    ScratchDir dir;
    struct Case {
        int format;
        const char* name;
    };
    const Case cases[] = {
        {PIXEL_RGBA8, "a.jpg"},  {PIXEL_RGBA8, "a.jpeg"}, {PIXEL_I8, "a.dds"},         {PIXEL_RGB565, "a.dds"},
        {PIXEL_DXT1, "a.dds"},   {PIXEL_DXT5, "a.png"},   {PIXEL_RGB565, "a.tga"},     {PIXEL_I32F, "a.bmp"},
        {PIXEL_RGB32F, "a.pcx"}, {PIXEL_RGB8, "a.gif"},   {PIXEL_RGB8, "noextension"}, {PIXEL_RGB8, "a."},
    };
    for (const Case& c : cases) {
        ImageData image;
        image.setPixels(new uint8_t[256](), 4, 4, c.format, true, false);
        const std::string path = dir.file(c.name);
        EXPECT_FALSE(image.writeImageFile(path.c_str(), true, 75)) << c.name << " " << c.format;
        EXPECT_FALSE(isWritableFormat(path.c_str(), c.format));
        EXPECT_FALSE(fileExists(path)) << c.name;
    }
    ImageData empty;
    EXPECT_FALSE(empty.writeImageFile(dir.file("e.png").c_str(), true, 75));
    EXPECT_FALSE(fileExists(dir.file("e.png")));

    ImageData image;
    makeImage(image, 2, 2, PIXEL_RGB8);
    EXPECT_FALSE(image.writeImageFile(dir.file("missing/folder.png").c_str(), true, 75));
}

TEST(Writers, AFailedWriteReportsFalse)
{
    // /dev/full accepts the open and fails every write; it must not be removed either.
    struct stat info;
    if (stat("/dev/full", &info) != 0)
        GTEST_SKIP() << "no /dev/full";
    ImageData image;
    makeImage(image, 300, 200, PIXEL_RGB8);
    EXPECT_FALSE(image.writeTGA("/dev/full", true));
    EXPECT_FALSE(image.writeBMP("/dev/full", true));
    EXPECT_FALSE(image.writeDDS("/dev/full", true));
    EXPECT_FALSE(image.writePCX("/dev/full", true));
    EXPECT_FALSE(image.writePNG("/dev/full", true));
    EXPECT_FALSE(image.writeJPEG("/dev/full", true, 75));
    EXPECT_EQ(stat("/dev/full", &info), 0);
}

// A full disk (the file-size limit stands in for it) in the middle of a save: whatever held
// the name before is still there, whole, and nothing else is left in the folder. The old
// file is also what a conversion of a file onto itself reads from.
TEST(Writers, AFailedWriteKeepsTheFileItWouldHaveReplaced)
{
    ImageData image;
    makeImage(image, 300, 200, PIXEL_RGB8);
    const std::string old = "an earlier picture of this name";
    for (const char* name : {"a.dds", "a.jpg", "a.png", "a.tga", "a.bmp", "a.pcx"}) {
        ScratchDir dir;
        const std::string path = dir.file(name);
        ASSERT_TRUE(testsupport::writeFile(path, old));
        EXPECT_EQ(testsupport::runWithFileSizeLimit(4096, [&] { return image.writeImageFile(path.c_str(), true, 75); }),
                  0)
            << name;
        EXPECT_EQ(testsupport::readText(path), old) << name;
        EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{name}) << name;
        // Without the limit the same save replaces it.
        EXPECT_TRUE(image.writeImageFile(path.c_str(), true, 75)) << name;
        EXPECT_GT(readFile(path).size(), 4096u) << name;
    }
}

TEST(Writers, RoundTripThroughEveryReader)
{
    ScratchDir dir;
    struct Case {
        const char* extension;
        int format;
        int readFormat;  // what the reader gives back
        int tolerance;
    };
    const Case cases[] = {
        {"dds", PIXEL_RGB8, PIXEL_RGB8, 0}, {"dds", PIXEL_RGBA8, PIXEL_RGBA8, 0}, {"png", PIXEL_I8, PIXEL_I8, 0},
        {"png", PIXEL_RGB8, PIXEL_RGB8, 0}, {"png", PIXEL_RGBA8, PIXEL_RGBA8, 0}, {"tga", PIXEL_I8, PIXEL_RGB8, 0},
        {"tga", PIXEL_RGB8, PIXEL_RGB8, 0}, {"tga", PIXEL_RGBA8, PIXEL_RGBA8, 0}, {"bmp", PIXEL_I8, PIXEL_RGB8, 0},
        {"bmp", PIXEL_RGB8, PIXEL_RGB8, 0}, {"bmp", PIXEL_RGBA8, PIXEL_RGBA8, 0}, {"pcx", PIXEL_I8, PIXEL_RGB8, 0},
        {"pcx", PIXEL_RGB8, PIXEL_RGB8, 0}, {"pcx", PIXEL_RGBA8, PIXEL_RGB8, 0},  {"jpg", PIXEL_I8, PIXEL_I8, 3},
        {"jpg", PIXEL_RGB8, PIXEL_RGB8, 6},
    };
    for (const Case& c : cases) {
        for (bool rgbOrder : {true, false}) {
            // Odd sides: row padding in BMP, a padding byte in PCX, partial JPEG blocks.
            const int w = 13, h = 7, channels = getChannelCount(c.format);
            Bytes pixels;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < channels; ++k)  // smooth enough for JPEG, distinct per channel
                        pixels.push_back(static_cast<uint8_t>(30 + 9 * x + 5 * y + 40 * k));
            if (c.tolerance == 0)
                pixels = pattern(pixels.size(), 7);
            ImageData image;
            setImage(image, w, h, c.format, pixels);
            const std::string path = dir.file(std::string("round.") + c.extension);
            ASSERT_TRUE(image.writeImageFile(path.c_str(), rgbOrder, 95)) << path;
            EXPECT_EQ(levelBytes(image, 0), pixels);

            ImageData back;
            ASSERT_TRUE(back.readImageFile(path.c_str(), rgbOrder, 0)) << path;
            EXPECT_EQ(back.format, c.readFormat) << path;
            ASSERT_EQ(back.width, w);
            ASSERT_EQ(back.height, h);
            // What the reader should give: grey spread to RGB, alpha dropped where the file has none.
            Bytes expected;
            const int outChannels = getChannelCount(c.readFormat);
            for (int i = 0; i < w * h; ++i)
                for (int k = 0; k < outChannels; ++k)
                    expected.push_back(pixels[i * channels + (channels == 1 ? 0 : k)]);
            EXPECT_LE(maxDifference(levelBytes(back, 0), expected), c.tolerance)
                << path << (rgbOrder ? " red first" : " blue first");
        }
    }
}
