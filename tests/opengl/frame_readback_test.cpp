// Frame-buffer read-back: one read with a pack alignment of 1, rows turned top row first for
// every height (one row, an even and an odd number), and sizes that cannot be read.
#include <gtest/gtest.h>

#include <vector>

#include "image/image_data.h"
#include "opengl/frame_readback.h"
#include "tests/opengl/recording_gl.h"

namespace {

// GL's rows bottom first: every byte of read-back row r is r, the column in the second byte.
void fillFramebuffer(int width, int height)
{
    recording::reset();
    recording::log().framebufferWidth = width;
    std::vector<uint8_t>& fb = recording::log().framebuffer;
    fb.resize(static_cast<size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &fb[(static_cast<size_t>(row) * width + x) * 3];
            p[0] = p[2] = static_cast<uint8_t>(row);
            p[1] = static_cast<uint8_t>(x);
        }
}

TEST(FrameReadBack, RowsComeTopRowFirstAtEveryHeight)
{
    for (int height : {1, 2, 5, 6}) {
        SCOPED_TRACE(height);
        const int width = 3;
        fillFramebuffer(width, height);
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 0xEE);
        ASSERT_TRUE(readFramebufferRGB(recording::table(), width, height, rgb.data()));
        EXPECT_EQ(recording::take(), (std::vector<std::string>{
                                         recording::call("glPixelStorei", GL_PACK_ALIGNMENT, 1),
                                         recording::call("glReadPixels", 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE),
                                     }));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rgb[(static_cast<size_t>(row) * width + x) * 3];
                EXPECT_EQ(p[0], height - 1 - row) << "row " << row;
                EXPECT_EQ(p[1], x) << "row " << row;
                EXPECT_EQ(p[2], height - 1 - row) << "row " << row;
            }
    }
}

TEST(FrameReadBack, SizesThatCannotBeReadReadNothing)
{
    struct Case {
        int width, height;
    } cases[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -2}, {MAX_IMAGE_SIDE + 1, 1}, {1, MAX_IMAGE_SIDE + 1}};
    uint8_t rgb[12] = {};
    for (const Case& c : cases) {
        recording::reset();
        EXPECT_FALSE(isReadableFrameSize(c.width, c.height)) << c.width << " × " << c.height;
        EXPECT_FALSE(readFramebufferRGB(recording::table(), c.width, c.height, rgb)) << c.width << " × " << c.height;
        EXPECT_TRUE(recording::take().empty());
    }
    EXPECT_TRUE(isReadableFrameSize(MAX_IMAGE_SIDE, 1));
    EXPECT_FALSE(readFramebufferRGB(recording::table(), 2, 2, nullptr));
}

}  // namespace
