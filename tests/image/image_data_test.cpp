// The image containers: pixel-format tables, level sizes and addresses, adopting buffers,
// and the 3D mip chain.
#include <climits>

#include "image/image_data.h"
#include "image/volume_image.h"
#include "tests/image/image_test_util.h"

using namespace imagetest;

// Pins the arithmetic and ownership rules of ImageData and VolumeImage with small hand-computed
// cases. Sizes follow from width, height and format alone, levels lie back to back in one buffer,
// and a level's address is the buffer plus the sizes before it. The setters hand over a buffer
// with two flags: whether the container must free it, and whether it has room for the full chain.
// The mip tests then check that building a chain keeps level 0 and leaves a borrowed buffer
// untouched.
TEST(PixelFormat, ChannelsAndSizesFollowTheCodes)
{
    struct Row {
        int format, channels, pixelBytes, blockBytes;
    };
    // Plain formats have no block size and block formats no pixel size, so a zero tells callers
    // which unit applies. The last two rows lie just outside the codes on either side and must
    // give zeros.
    const Row rows[] = {
        {PIXEL_NONE, 0, 0, 0}, {PIXEL_I8, 1, 1, 0},      {PIXEL_RGB8, 3, 3, 0},     {PIXEL_RGBA8, 4, 4, 0},
        {PIXEL_I32F, 1, 4, 0}, {PIXEL_RGB32F, 3, 12, 0}, {PIXEL_RGBA32F, 4, 16, 0}, {PIXEL_RGB565, 3, 2, 0},
        {PIXEL_DXT1, 3, 0, 8}, {PIXEL_DXT3, 4, 0, 16},   {PIXEL_DXT5, 4, 0, 16},    {11, 0, 0, 0},
        {-1, 0, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(getChannelCount(r.format), r.channels) << r.format;
        EXPECT_EQ(getBytesPerPixel(r.format), r.pixelBytes) << r.format;
        EXPECT_EQ(getBytesPerBlock(r.format), r.blockBytes) << r.format;
    }
    // Fixes the highest code, which makes 11 in the table the first invalid one.
    EXPECT_EQ(PIXEL_DXT5, 10);
    EXPECT_STREQ(getPixelFormatName(PIXEL_RGB565), "PIXEL_RGB565");
}

TEST(ImageData, StartsEmptyAndOwning)
{
    ImageData image;
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.levelCount, 0);
    EXPECT_EQ(image.format, PIXEL_NONE);
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_EQ(image.getPixels(0), nullptr);
    EXPECT_EQ(image.getSize(0, INT_MAX), 0u);
}

// No buffer is set here: getSize needs only the sides and the format, so it can be asked before
// allocating. A count of INT_MAX stops after the 1x1 level.
TEST(ImageData, GetSizeSumsLevelsDownToOnePixel)
{
    ImageData image;
    image.width = image.height = 256;
    image.format = PIXEL_RGB8;
    EXPECT_EQ(image.getSize(0, INT_MAX), 3u * 87381u);
    EXPECT_EQ(image.getSize(0, 1), 3u * 65536u);
    EXPECT_EQ(image.getSize(8, INT_MAX), 3u);  // the 1x1 level alone
    EXPECT_EQ(image.getSize(1, 2), 3u * (16384u + 4096u));
    EXPECT_EQ(image.getSize(0, 0), 0u);
    // The third argument replaces the image's own format for this one calculation.
    EXPECT_EQ(image.getSize(0, INT_MAX, PIXEL_RGBA32F), 16u * 87381u);

    image.width = image.height = 64;
    image.format = PIXEL_DXT1;
    // 256 + 64 + 16 + 4 + 1 + 1 + 1 blocks: the 2x2 and 1x1 levels still take a block.
    EXPECT_EQ(image.getSize(0, INT_MAX), 343u * 8u);
    EXPECT_EQ(image.getSize(0, INT_MAX, PIXEL_DXT5), 343u * 16u);

    image.width = 5;  // 2 x 16 blocks; width 2 and 1 later
    image.height = 64;
    EXPECT_EQ(image.getSize(0, 1), 2u * 16u * 8u);
}

TEST(ImageData, FullChainLevelsAndAddresses)
{
    ImageData image;
    // Each side halves on its own and stays at 1 once there, so 8x2 is followed by 4x1, 2x1 and
    // 1x1.
    const size_t bytes = 3 * (256 * 64 + 128 * 32 + 64 * 16 + 32 * 8 + 16 * 4 + 8 * 2 + 4 + 2 + 1);
    uint8_t* buffer = new uint8_t[bytes];
    // The image owns the buffer from here on, so the test doesn't delete it.
    image.setPixels(buffer, 256, 64, PIXEL_RGB8, true, true);
    EXPECT_EQ(image.levelCount, 9);
    EXPECT_EQ(image.getSize(0, INT_MAX), bytes);
    EXPECT_EQ(image.getPixels(0), buffer);
    EXPECT_EQ(image.getPixels(1), buffer + 3 * 256 * 64);
    EXPECT_EQ(image.getPixels(8), buffer + bytes - 3);
    EXPECT_EQ(image.getPixels(9), nullptr);
    EXPECT_EQ(image.getPixels(-1), nullptr);
    EXPECT_EQ(image.getWidth(8), 1);
    EXPECT_EQ(image.getHeight(8), 1);
    EXPECT_EQ(image.getWidth(2), 64);
    EXPECT_EQ(image.getHeight(6), 1);

    image.setPixels(new uint8_t[3 * 256 * 64], 256, 64, PIXEL_RGB8, true, false);
    EXPECT_EQ(image.levelCount, 1);
    EXPECT_EQ(ImageData::getFullChainCount(1, 1), 1);
    // 640 halves, rounding down, through 320, 160, 80, 40, 20, 10, 5 and 2 to 1: ten levels, set
    // by the longer side.
    EXPECT_EQ(ImageData::getFullChainCount(640, 480), 10);
}

TEST(ImageData, SetPixelsFreesOnlyOwnedBuffers)
{
    // Under AddressSanitizer a wrong delete or a use after free shows here.
    uint8_t callerBuffer[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    {
        ImageData image;
        image.setPixels(new uint8_t[12], 2, 2, PIXEL_RGB8, true, false);
        // Must free the heap buffer above, then merely borrow the stack array.
        image.setPixels(callerBuffer, 2, 2, PIXEL_RGB8, false, false);
        EXPECT_FALSE(image.ownsPixels);
        image.setPixels(callerBuffer, 2, 2, PIXEL_RGB8, false, false);  // the same buffer again
    }
    EXPECT_EQ(callerBuffer[11], 12);

    ImageData image;
    image.setPixels(callerBuffer, 2, 2, PIXEL_RGB8, false, false);
    image.clear();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_TRUE(image.ownsPixels);
    EXPECT_EQ(callerBuffer[0], 1);
}

TEST(VolumeImage, LevelsAndSizes)
{
    VolumeImage volume;
    EXPECT_EQ(volume.voxels, nullptr);
    EXPECT_TRUE(volume.ownsVoxels);
    // 64 + 8 + 2 + 1 = 75 voxels of two channels, 150 bytes; depth halves like the other sides and
    // stops at 1.
    const size_t bytes = 2 * (8 * 4 * 2 + 4 * 2 * 1 + 2 * 1 * 1 + 1);
    uint8_t* buffer = new uint8_t[bytes];
    volume.setVoxels(buffer, 8, 4, 2, 2, true, true);
    EXPECT_EQ(volume.levelCount, 4);
    EXPECT_EQ(volume.getSize(0, INT_MAX), bytes);
    EXPECT_EQ(volume.getPixels(1), buffer + 2 * 64);
    EXPECT_EQ(volume.getPixels(3), buffer + bytes - 2);
    EXPECT_EQ(volume.getPixels(4), nullptr);
    EXPECT_EQ(volume.getDepth(1), 1);
    EXPECT_EQ(volume.getWidth(3), 1);
}

TEST(VolumeImage, MipChainAveragesEightVoxelsWithRounding)
{
    // 2x2x2 single-channel volume: sum 1+2+...+8 = 36, (36 + 4) >> 3 = 5.
    uint8_t* voxels = new uint8_t[8]{1, 2, 3, 4, 5, 6, 7, 8};
    VolumeImage volume;
    volume.setVoxels(voxels, 2, 2, 2, 1, true, false);
    ASSERT_TRUE(volume.buildMipChain());
    ASSERT_EQ(volume.levelCount, 2);
    EXPECT_EQ(volume.getPixels(0)[7], 8);  // level 0 kept
    EXPECT_EQ(volume.getPixels(1)[0], 5);

    // A depth of 1 takes its slice twice: 4x2x1 with two channels.
    uint8_t flat[16] = {10, 0, 20, 0, 30, 100, 40, 100, 50, 1, 60, 1, 70, 2, 80, 3};
    VolumeImage slab;
    slab.setVoxels(flat, 4, 2, 1, 2, false, false);
    ASSERT_TRUE(slab.buildMipChain());
    EXPECT_TRUE(slab.ownsVoxels);  // a new buffer for the chain
    ASSERT_EQ(slab.levelCount, 3);
    const uint8_t* l1 = slab.getPixels(1);
    // With one slice, each of the four voxels counts twice to fill the eight: (2 * 140 + 4) >> 3 =
    // 35. Channels are interleaved, so the first voxel's second channel is l1[1].
    EXPECT_EQ(l1[0], (2 * (10 + 20 + 50 + 60) + 4) >> 3);
    EXPECT_EQ(l1[1], (2 * (0 + 0 + 1 + 1) + 4) >> 3);
    EXPECT_EQ(l1[2], (2 * (30 + 40 + 70 + 80) + 4) >> 3);
    EXPECT_EQ(l1[3], (2 * (100 + 100 + 2 + 3) + 4) >> 3);
    const uint8_t* l2 = slab.getPixels(2);
    // Level 1 is 2x1x1, so both height and depth repeat and each voxel counts four times: (4 * 35
    // + 4 * 55 + 4) >> 3 = 45.
    EXPECT_EQ(l2[0], (4 * l1[0] + 4 * l1[2] + 4) >> 3);
    EXPECT_EQ(flat[0], 10);  // the caller's buffer is left alone
}
