// The generator's desktop icon: every size has a transparent surround, an opaque face with
// the cyan fog sphere over red light, and soft (partly covered) corners; the files land in
// the icon theme's layout.
#include <gtest/gtest.h>

#include <string>

#include "image/image_data.h"
#include "tests/support/test_support.h"
#include "tools/assetgen/icon_builder.h"

namespace {

const uint8_t* pixelAt(const RgbaImage& icon, double u, double v)
{
    const int x = static_cast<int>(u * (icon.width - 1) + 0.5), y = static_cast<int>(v * (icon.height - 1) + 0.5);
    return &icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4];
}

}  // namespace

TEST(Icon, ASphereOfFogOverRedLightOnATransparentSurround)
{
    for (const int size : ICON_SIZES) {
        SCOPED_TRACE(size);
        const RgbaImage icon = buildIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.rgba.size(), static_cast<size_t>(size) * size * 4);
        EXPECT_EQ(pixelAt(icon, 0, 0)[3], 0);  // outside the rounded square
        EXPECT_EQ(pixelAt(icon, 1, 1)[3], 0);
        const uint8_t* sphere = pixelAt(icon, 0.5, 0.44);
        EXPECT_EQ(sphere[3], 255);
        EXPECT_GT(sphere[1], sphere[0] + 40);  // cyan
        EXPECT_GT(sphere[2], sphere[0]);
        const uint8_t* light = pixelAt(icon, 0.5, 0.85);
        EXPECT_EQ(light[3], 255);
        EXPECT_GT(light[0], 2 * light[2]);  // red to orange
        int partial = 0;
        for (size_t i = 3; i < icon.rgba.size(); i += 4)
            partial += icon.rgba[i] > 0 && icon.rgba[i] < 255;
        EXPECT_GT(partial, size / 2);  // the edges are smoothed
    }
}

TEST(Icon, WrittenAsPngFilesInTheIconThemesLayout)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(writeIcons(dir.path()));
    for (const int size : ICON_SIZES) {
        const std::string n = std::to_string(size);
        ImageData image;
        ASSERT_TRUE(image.readImageFile((dir.path() + "/" + n + "x" + n + "/apps/fogdemo.png").c_str(), true, 0)) << n;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.format, PIXEL_RGBA8);
    }
}
