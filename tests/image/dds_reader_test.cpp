// The DDS reader: block and uncompressed formats, the channel swap, the levels a file
// announces and holds, and a table of malformed files that must be refused.
#include "testing/dds_file.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;
using fixtures::ddsHeader;

namespace {
// Joins a header from ddsHeader with raw data bytes to make a DDS file in memory, which decodeDDS
// then reads into an ImageData. The header takes the width, height, announced level count, a
// fourCC name for block formats or a null name for uncompressed ones, and the bits per pixel. The
// last two arguments of decodeDDS ask for red-first order and for room for the full mip chain. The
// tests compare the stored levels with the input bytes, or check that a refused file leaves the
// image empty.
Bytes withData(Bytes header, const Bytes& data)
{
    header.insert(header.end(), data.begin(), data.end());
    return header;
}
}  // namespace

TEST(DdsReader, UncompressedFormatsAndTheChannelSwap)
{
    struct Case {
        uint32_t bits;
        int format;
        Bytes stored;
        Bytes redFirst;
    };
    const Case cases[] = {
        {32, PIXEL_RGBA8, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 4, 7, 6, 5, 8}},
        {24, PIXEL_RGB8, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
        {16, PIXEL_RGB565, {1, 2, 3, 4}, {1, 2, 3, 4}},  // 5-6-5 words are never swapped
    };
    for (const Case& c : cases) {
        const Bytes file = withData(ddsHeader(2, 1, 0, nullptr, c.bits), c.stored);
        ImageData image;
        ASSERT_TRUE(image.decodeDDS(file.data(), file.size(), true, false)) << c.bits;
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.levelCount, 1);
        // Red first exchanges bytes 0 and 2 of each pixel and leaves alpha in place: 1, 2, 3, 4
        // becomes 3, 2, 1, 4.
        EXPECT_EQ(levelBytes(image, 0), c.redFirst);
        // Decoding into the same image again must replace the first result, including its channel
        // order.
        ASSERT_TRUE(image.decodeDDS(file.data(), file.size(), false, false));
        EXPECT_EQ(levelBytes(image, 0), c.stored);
    }
}

TEST(DdsReader, BlockFormatsByFourCC)
{
    for (auto [name, format] :
         {std::pair<const char*, int>{"DXT1", PIXEL_DXT1}, {"DXT3", PIXEL_DXT3}, {"DXT5", PIXEL_DXT5}}) {
        // A width of 8 is two blocks and a height of 3 rounds up to one, so the level takes 16
        // bytes in DXT1 and 32 in the other two.
        const Bytes blocks = pattern(2 * getBytesPerBlock(format));
        const Bytes file = withData(ddsHeader(8, 3, 0, name, 0), blocks);
        ImageData image;
        ASSERT_TRUE(image.decodeDDS(file.data(), file.size(), true, true)) << name;
        EXPECT_EQ(image.format, format);
        EXPECT_EQ(image.width, 8);
        EXPECT_EQ(image.height, 3);
        // Red-first order was requested, yet block data has to come through byte for byte.
        EXPECT_EQ(levelBytes(image, 0), blocks);
    }
}

TEST(DdsReader, KeepsTheLevelsTheFileHolds)
{
    // 256x256 DXT5: the full chain is 9 levels, 5463 blocks.
    const Bytes chain = pattern(5463 * 16);
    struct Case {
        uint32_t announced;
        bool reserveChain;
        size_t dataBytes;
        int levels;
    };
    // The level count is limited by the announcement, the picture's full chain, the reserved room
    // and the data. In the sixth case level 3 needs 64 blocks but 40 are left, so the three
    // complete levels are kept and the partial one is dropped. An announcement of 0 still yields
    // level 0.
    const Case cases[] = {
        {9, true, chain.size(), 9},
        {9, false, chain.size(), 1},  // without room for the chain only level 0 is taken
        {0, true, chain.size(), 1},
        {4, true, chain.size(), 4},                   // fewer announced than the full chain
        {12, true, chain.size(), 9},                  // more announced than a 256x256 picture has
        {9, true, (4096 + 1024 + 256 + 40) * 16, 3},  // the data ends inside level 3
        {9, true, 4096 * 16, 1},
    };
    for (const Case& c : cases) {
        const Bytes file = withData(ddsHeader(256, 256, c.announced, "DXT5", 0),
                                    Bytes(chain.begin(), chain.begin() + c.dataBytes));
        ImageData image;
        ASSERT_TRUE(image.decodeDDS(file.data(), file.size(), true, c.reserveChain)) << c.announced;
        EXPECT_EQ(image.levelCount, c.levels) << c.announced << " announced, " << c.dataBytes << " bytes";
        // The kept levels must be an exact prefix of the chain; three levels are 5376 blocks, or
        // 86016 bytes.
        EXPECT_EQ(allPixels(image), Bytes(chain.begin(), chain.begin() + image.getSize(0, c.levels)));
    }
}

TEST(DdsReader, ReservesTheChainForEightBitPictures)
{
    const Bytes file = withData(ddsHeader(4, 4, 0, nullptr, 32), pattern(64));
    ImageData image;
    ASSERT_TRUE(image.decodeDDS(file.data(), file.size(), false, true));
    ASSERT_EQ(image.levelCount, 1);
    uint8_t* before = image.pixels;
    // The buffer already has room for the 2x2 and 1x1 levels: filling them keeps it.
    image.levelCount = 3;
    ASSERT_TRUE(image.buildMipChain());
    // An unchanged pointer shows that the levels were written into the reserved space: 16 + 4 + 1
    // pixels at 4 bytes each, 84 bytes in all.
    EXPECT_EQ(image.pixels, before);
}

TEST(DdsReader, MalformedFilesAreRefused)
{
    Bytes badMagic = withData(ddsHeader(2, 2, 0, "DXT1", 0), Bytes(8));
    badMagic[3] = 'X';
    struct Case {
        const char* what;
        Bytes file;
    };
    // The too wide case carries all of its 2 * 16385 data bytes, so the width alone is at fault.
    // In the overflow case 0xFFFFFFFF squared wraps to 1 in 32 bits, and 4 bytes per pixel would
    // then seem to fit in the 64 supplied. The two short cases lack a single byte: 7 of 8 for the
    // block, 26 of 27 for the 3x3 picture.
    const Case cases[] = {
        {"bad magic", badMagic},
        {"zero width", withData(ddsHeader(0, 2, 0, "DXT1", 0), Bytes(8))},
        {"zero height", withData(ddsHeader(2, 0, 0, "DXT1", 0), Bytes(8))},
        {"too wide", withData(ddsHeader(16385, 1, 0, nullptr, 16), Bytes(2 * 16385))},
        {"sizes that overflow", withData(ddsHeader(0xFFFFFFFF, 0xFFFFFFFF, 0, nullptr, 32), Bytes(64))},
        {"over a gigabyte", withData(ddsHeader(16384, 16384, 0, nullptr, 32), Bytes(64))},
        {"8 bits per pixel", withData(ddsHeader(2, 2, 0, nullptr, 8), Bytes(4))},
        {"unknown fourCC", withData(ddsHeader(4, 4, 0, "ATI2", 0), Bytes(16))},
        {"level 0 short", withData(ddsHeader(4, 4, 3, "DXT1", 0), Bytes(7))},
        {"uncompressed level 0 short", withData(ddsHeader(3, 3, 0, nullptr, 24), Bytes(26))},
    };
    for (const Case& c : cases) {
        ImageData image;
        // The earlier picture makes the checks below prove that a refusal clears the image.
        image.setPixels(new uint8_t[3], 1, 1, PIXEL_RGB8, true, false);
        EXPECT_FALSE(image.decodeDDS(c.file.data(), c.file.size(), true, true)) << c.what;
        EXPECT_EQ(image.pixels, nullptr) << c.what;
        EXPECT_EQ(image.levelCount, 0) << c.what;
    }
    const Bytes good = withData(ddsHeader(4, 4, 0, "DXT1", 0), Bytes(8, 1));
    // Stops one byte short of the complete file, so the lengths cover cuts in the header as well
    // as in the single 8-byte block.
    for (size_t n = 0; n < good.size(); ++n) {
        ImageData image;
        EXPECT_FALSE(image.decodeDDS(good.data(), n, true, false)) << "length " << n;
    }
}
