// The generator's DXT1 DDS files: a header the program's reader takes (magic, sizes, mip
// count, fourCC), every level present, colours that survive compression, and no file for
// pictures that cannot have a full chain.
#include <gtest/gtest.h>

#include "image/image_data.h"
#include "tests/support/test_support.h"
#include "tools/assetgen/dds_writer.h"

namespace {

RgbImage solid(int size, uint8_t r, uint8_t g, uint8_t b)
{
    RgbImage img;
    img.width = img.height = size;
    for (int i = 0; i < size * size; ++i)
        img.rgb.insert(img.rgb.end(), {r, g, b});
    return img;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(Dxt1DdsWriter, WritesAHeaderAndEveryLevelTheReaderExpects)
{
    testsupport::ScratchDir dir;
    std::string path = dir.file("red.dds");
    ASSERT_TRUE(writeDxt1Dds(solid(16, 200, 40, 10), path));
    std::vector<uint8_t> bytes = testsupport::readFile(path);
    ASSERT_EQ(bytes.size(), 128u + 16 * 8 + 4 * 8 + 8 + 8 + 8);  // 16, 8, 4, 2, 1
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "DDS ");
    EXPECT_EQ(le32(bytes, 4), 124u);
    EXPECT_EQ(le32(bytes, 12), 16u);
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(le32(bytes, 20), 16u * 8);  // linear size of level 0
    EXPECT_EQ(le32(bytes, 28), 5u);
    EXPECT_EQ(le32(bytes, 76), 32u);
    EXPECT_EQ(std::string(bytes.begin() + 84, bytes.begin() + 88), "DXT1");

    ImageData img;
    ASSERT_TRUE(img.readImageFile(path.c_str(), true, 2));
    EXPECT_EQ(img.levelCount, 5);
    ASSERT_TRUE(img.decompress());
    // Every level keeps the colour (5-6-5 precision).
    for (int level = 0; level < img.levelCount; ++level) {
        const uint8_t* p = img.getPixels(level);
        EXPECT_NEAR(p[0], 200, 5) << level;
        EXPECT_NEAR(p[1], 40, 5) << level;
        EXPECT_NEAR(p[2], 10, 5) << level;
    }
}

TEST(Dxt1DdsWriter, RefusesPicturesWithoutAFullSquareChain)
{
    testsupport::ScratchDir dir;
    RgbImage wide = solid(8, 1, 2, 3);
    wide.width = 16;
    wide.height = 4;
    for (const RgbImage& img : {solid(12, 1, 2, 3), wide, RgbImage()}) {
        EXPECT_TRUE(encodeDxt1Dds(img).empty());
        EXPECT_FALSE(writeDxt1Dds(img, dir.file("bad.dds")));
        EXPECT_FALSE(testsupport::fileExists(dir.file("bad.dds")));
    }
}
